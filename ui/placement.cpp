// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "placement.h"

#include <algorithm>

namespace kalumo::ui {

QPoint placeOnScreen(const QRect& available, const QSize& outer, const QPoint& designed) {
    if (available.contains(QRect(designed, outer))) return designed;
    // Half the spare width goes on the left: 1920 available and 800 outer give 560. An outer width
    // of 2000 would give -40, which becomes 0.
    const int x = available.x() + std::max(0, (available.width() - outer.width()) / 2);
    const int y = available.y() + std::max(0, (available.height() - outer.height()) / 2);
    return {x, y};
}

} // namespace kalumo::ui
