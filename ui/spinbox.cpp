#include "spinbox.h"

#include <QApplication>
#include <QLocale>

namespace kalumo::ui {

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
    return ok && v >= minimum() && v <= maximum() ? QValidator::Acceptable
                                                  : QValidator::Intermediate;
}

} // namespace kalumo::ui
