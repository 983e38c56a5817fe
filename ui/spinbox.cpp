// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "spinbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLocale>

#include <algorithm>

namespace kalumo::ui {

// Lets a number be typed freely and corrected late: validate refuses only impossible characters,
// and fixup clamps what is left.
void SpinBox::focusInEvent(QFocusEvent* event) {
    QSpinBox::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason) selectAll();
}

QValidator::State SpinBox::validate(QString& input, int& /*pos*/) const {
    const QChar separator = locale().decimalPoint().at(0);
    for (const QChar c : input) {
        if (!c.isDigit() && c != u'+' && c != u'-' && c != separator) {
            QApplication::beep();
            return QValidator::Invalid;
        }
    }
    bool ok = false;
    const int v = input.toInt(&ok);
    // Out of range stays Intermediate, so typing can go on: with a minimum of 10, the 2 of 25 must
    // pass.
    return ok && v >= minimum() && v <= maximum() ? QValidator::Acceptable
                                                  : QValidator::Intermediate;
}

void SpinBox::fixup(QString& input) const {
    bool ok = false;
    // Parsed wider than int, so 3000000000 still ends at the maximum; text that is no number stays
    // unchanged.
    const qlonglong v = input.toLongLong(&ok);
    if (ok) input = QString::number(std::clamp<qlonglong>(v, minimum(), maximum()));
}

} // namespace kalumo::ui
