// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "style.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace kalumo::ui {

QFont designFont(const QString& family, int pixels, QFont::Weight weight) {
    QFont font;
    font.setFamilies({family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

void paintTeal(QWidget* widget) {
    QPalette teal = widget->palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    widget->setPalette(teal);
    widget->setAutoFillBackground(true);
}

} // namespace kalumo::ui
