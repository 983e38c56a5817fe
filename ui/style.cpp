// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "style.h"

#include "terms.h"

#include <QColor>
#include <QLabel>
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

QString framedButtonStyle(const QString& selector, int vertical, int horizontal) {
    // The frame takes its 2 extra pixels from the padding: the text stays put.
    return QStringLiteral("%1 { background: #ffffff; color: #00302f; border: 2px solid #004040;"
                          " border-radius: 8px; padding: %2px %3px; }"
                          "%1:focus { border: 4px solid #000000; padding: %4px %5px; }"
                          "%1:disabled { background: #d8d8d8; color: #4a4a4a; }")
        .arg(selector)
        .arg(vertical)
        .arg(horizontal)
        .arg(vertical - 2)
        .arg(horizontal - 2);
}

void paintTeal(QWidget* widget) {
    QPalette teal = widget->palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    widget->setPalette(teal);
    widget->setAutoFillBackground(true);
}

void setLabelText(QLabel* label, const std::string& utf8, bool growsToTheRight) {
    const QString text = QString::fromStdString(utf8);
    if (label->text() == text) return;
    label->setText(text);
    if (growsToTheRight) label->adjustSize();
}

QString termsTogether(const QString& text) {
    return QString::fromStdString(keepTermsTogether(text.toStdString()));
}

} // namespace kalumo::ui
