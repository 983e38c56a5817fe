// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <QObject>

namespace kalumo::ui {

// Swallows the auto-repeat of a held Enter everywhere in the program: a key
// held a moment too long must not judge an empty answer, dismiss the next
// message or start the next game. A deliberate press passes as always.
class HeldEnterFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Installs one filter on the running application, once.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kalumo::ui
