// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace kalumo::ui {

// Where a window of outer size `outer` goes: at `designed` when it lies
// wholly inside the screen's `available` area, otherwise centred in it, and
// never above or left of it when it is too big to fit.
QPoint placeOnScreen(const QRect& available, const QSize& outer, const QPoint& designed);

} // namespace kalumo::ui
