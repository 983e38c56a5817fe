// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace kalumo::ui {

// The design's font, with a metric-compatible family from Debian's
// fonts-liberation2 behind it. `pixels` is the character height.
QFont designFont(const QString& family, int pixels, QFont::Weight weight = QFont::Normal);

// The program's teal background.
void paintTeal(QWidget* widget);

} // namespace kalumo::ui
