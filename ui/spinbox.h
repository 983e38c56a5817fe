// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <QSpinBox>

namespace kalumo::ui {

// A spin edit that lets the teacher type any number, in range or not, and
// puts an out-of-range number at the nearest bound on leaving the field.
// Characters a number cannot hold are refused with a beep.
class SpinBox : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

protected:
    // Reached by the keyboard, the whole value is selected, so typing replaces it.
    void focusInEvent(QFocusEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    // Called on leaving the field with a number outside the range.
    void fixup(QString& input) const override;
};

} // namespace kalumo::ui
