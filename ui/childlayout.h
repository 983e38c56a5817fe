// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <QRect>
#include <QSize>

#include <array>

namespace kalumo::ui {

// Where a child's window puts its parts on a school's screen: one centred
// column of the status, the problem and the plates, the counters at its
// foot, and the grids side by side between games. Pure geometry, in the
// window's logical pixels, so that a test measures it at any size.
struct ChildLayout {
    // The column's room: the window, but no larger than on a 1920 × 1080
    // screen, centred.
    QRect content;
    // Greeting or verdict, the second plate, the slip: all of one width.
    QRect status, reminder, slip;
    int statusPx, reminderPx, slipPx;
    // The problem's line: factor, sign, factor, "=", answer; one height,
    // so the sign and "=" stand on the digits' line.
    QRect first, sign, second, equals, answer;
    int problemPx;
    // A hint: its picture and its sentence, together as wide as a plate.
    QRect dots, hintBesideDots, hintAlone;
    int hintPx;
    // Between games: the three buttons in a row.
    QRect start, quit, settings;
    int buttonPx;
    // The grids from the left: division, the facts with 0, the Malaufgaben;
    // each with its caption over it. `gridSide` is a square grid's side.
    int gridSide;
    int gridGap;
    int captionPx;
    int captionHeight;
    int gridsTop;
    // "Letztes Spiel" and the four counters' places at the foot.
    QRect lastGame;
    std::array<QPoint, 4> counters;
    int counterPx;
    // The result page, over the column.
    QRect result;
    double resultScale;
};

// Whether the window is large enough for the column; a smaller one keeps
// the design's own arrangement, scaled.
bool fitsColumn(QSize client);

ChildLayout layOutChild(QSize client);

// The left edges of the grids in the order division, facts with 0,
// Malaufgaben, of which those `shown` stand centred as a group.
std::array<int, 3> gridLefts(const ChildLayout& layout, const std::array<bool, 3>& shown);

} // namespace kalumo::ui
