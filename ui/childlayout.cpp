// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childlayout.h"

#include "factgrid.h"

#include <algorithm>
#include <cmath>

namespace kalumo::ui {

namespace {

// The column is drawn for a work area 1000 wide and 744 high (a 768-pixel
// screen less a title bar) and scales from there, with the height, so that
// 1024 × 768 and 1366 × 768 look alike.
constexpr double kUnitWidth = 1000;
constexpr double kUnitHeight = 744;
// Above this the column stops growing and stays centred.
constexpr QSize kLargest(1920, 1080);
constexpr int kMargin = 24;
constexpr int kColumn = 920;
constexpr int kGridGap = 32;

} // namespace

bool fitsColumn(QSize client) {
    return client.width() >= 760 && client.height() >= 560;
}

ChildLayout layOutChild(QSize client) {
    ChildLayout l{};
    const int cw = std::min(client.width(), kLargest.width());
    const int ch = std::min(client.height(), kLargest.height());
    l.content = QRect((client.width() - cw) / 2, (client.height() - ch) / 2, cw, ch);
    const double u = std::min(ch / kUnitHeight, cw / kUnitWidth);
    const auto px = [u](double design) { return static_cast<int>(std::lround(design * u)); };
    const int margin = px(kMargin);
    const int width = std::min(cw - 2 * margin, px(kColumn));
    const int left = l.content.x() + (cw - width) / 2;
    const int top = l.content.y();
    const auto row = [&](int y, int h) { return QRect(left, top + px(y), width, px(h)); };

    l.status = row(24, 76);
    l.statusPx = px(50);
    l.reminder = row(112, 64);
    l.reminderPx = px(40);

    // Factor, sign, factor, "=", answer, centred as one line.
    const int lineTop = top + px(192);
    const int lineHeight = px(128);
    l.problemPx = px(96);
    const int factor = px(140), sign = px(80), gap = px(8), field = px(220);
    int x = left + (width - (2 * factor + 2 * sign + 3 * gap + px(16) + field)) / 2;
    const auto next = [&](int w, int after) {
        const QRect r(x, lineTop, w, lineHeight);
        x += w + after;
        return r;
    };
    l.first = next(factor, gap);
    l.sign = next(sign, gap);
    l.second = next(factor, gap);
    l.equals = next(sign, px(16));
    l.answer = next(field, 0);

    l.slip = row(336, 56);
    l.slipPx = px(30);
    const QRect hint = row(408, 232);
    l.dots = QRect(hint.topLeft(), QSize(hint.height(), hint.height()));
    l.hintBesideDots = hint.adjusted(hint.height() + px(12), 0, 0, 0);
    l.hintAlone = hint;
    l.hintPx = px(28);

    const int buttonGap = px(16);
    const int button = (width - 2 * buttonGap) / 3;
    const int buttonTop = top + px(116), buttonHeight = px(72);
    l.start = QRect(left, buttonTop, button, buttonHeight);
    l.quit = QRect(left + button + buttonGap, buttonTop, button, buttonHeight);
    l.settings = QRect(left + 2 * (button + buttonGap), buttonTop, button, buttonHeight);
    l.buttonPx = px(30);

    l.captionPx = px(24);
    l.captionHeight = px(60);
    l.gridsTop = top + px(268);
    l.gridGap = px(kGridGap);
    // Two square grids and the wider block of the facts with 0 between them.
    const double zeroWidth = FactGrid::sizeBeside(Kind::Zero, 1000).width() / 1000.0;
    l.gridSide = std::min(
        px(360), static_cast<int>((cw - 2 * margin - 2 * l.gridGap - 2) / (2 + zeroWidth)));

    l.lastGame = QRect(left, top + px(640), width, px(36));
    for (std::size_t i = 0; i < l.counters.size(); ++i)
        l.counters[i] = QPoint(left + static_cast<int>(i) * width / 4, top + px(680));
    l.counterPx = px(28);

    l.result = l.content.adjusted(margin, margin, -margin, -margin);
    l.resultScale = 1.5 * u;
    return l;
}

std::array<int, 3> gridLefts(const ChildLayout& layout, const std::array<bool, 3>& shown) {
    constexpr std::array<Kind, 3> kinds{Kind::Division, Kind::Zero, Kind::Times};
    int group = -layout.gridGap;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (shown[i])
            group += FactGrid::sizeBeside(kinds[i], layout.gridSide).width() + layout.gridGap;
    int x = layout.content.x() + (layout.content.width() - std::max(0, group)) / 2;
    std::array<int, 3> lefts{};
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        lefts[i] = x;
        if (shown[i]) x += FactGrid::sizeBeside(kinds[i], layout.gridSide).width() + layout.gridGap;
    }
    return lefts;
}

} // namespace kalumo::ui
