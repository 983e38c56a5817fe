// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <QFont>
#include <QString>

#include <string>

class QLabel;
class QWidget;

namespace kalumo::ui {

// The design's font, with a metric-compatible family from Debian's
// fonts-liberation2 behind it. `pixels` is the character height.
QFont designFont(const QString& family, int pixels, QFont::Weight weight = QFont::Normal);

// Large white buttons whose focus is a 4-pixel black frame: against the
// white button and the teal window both well above a contrast of 3 : 1,
// unlike Qt's faint default. `selector` picks the buttons; the padding
// inside their 2-pixel border is `vertical` by `horizontal` pixels.
QString framedButtonStyle(const QString& selector, int vertical, int horizontal);

// The program's teal background.
void paintTeal(QWidget* widget);

// Shows `utf8` in `label`, touching it only when the text changed; a label
// that `growsToTheRight` takes the width of its new text.
void setLabelText(QLabel* label, const std::string& utf8, bool growsToTheRight = false);

// A text as a label shows it: its terms never broken across lines.
QString termsTogether(const QString& text);

} // namespace kalumo::ui
