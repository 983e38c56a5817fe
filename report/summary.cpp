// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "summary.h"

#include "facts.h"

#include <algorithm>

namespace kalumo::report {

int tableOrder(int index) {
    const auto [a, b] = factors(index);
    return a * 100 + b;
}

Summary summarise(const ChildData& child) {
    Summary s;
    for (const auto& g : child.games) {
        ++s.games;
        s.seconds += g.length;
        s.right += g.right;
        s.wrong += g.wrong;
        s.slow += g.slow;
    }
    if (!child.games.empty()) s.lastGame = child.games.back().date;

    std::optional<int> lowest;
    for (int i = 0; i < 100; ++i) {
        const auto [a, b] = factors(i);
        s.enabled[i] = enabled(child.rowEnabled, a, b);
        if (s.enabled[i] && child.scores[i] && (!lowest || *child.scores[i] < *lowest))
            lowest = child.scores[i];
    }
    std::vector<int> candidates;
    for (int i = 0; i < 100; ++i) {
        if (!s.enabled[i] || !child.scores[i]) continue;
        // As the game compares: below the lowest + 2, without overflowing.
        s.next[i] = static_cast<long long>(*child.scores[i]) < static_cast<long long>(*lowest) + 2;
        candidates.push_back(i);
    }
    std::sort(candidates.begin(), candidates.end(), [&](int x, int y) {
        return *child.scores[x] != *child.scores[y] ? *child.scores[x] < *child.scores[y]
                                                    : tableOrder(x) < tableOrder(y);
    });
    candidates.resize(std::min<std::size_t>(candidates.size(), 10));
    s.weakest = std::move(candidates);
    return s;
}

std::vector<HistoryBar> history(const std::vector<Game>& games, std::size_t maxBars) {
    std::vector<HistoryBar> bars;
    if (games.empty() || maxBars == 0) return bars;
    const std::size_t count = std::min(games.size(), maxBars);
    for (std::size_t bar = 0; bar < count; ++bar) {
        // Runs of nearly equal length, in the order the games were played.
        const std::size_t first = bar * games.size() / count;
        const std::size_t last = (bar + 1) * games.size() / count;
        HistoryBar h{games[first].date, games[last - 1].date, static_cast<int>(last - first)};
        for (std::size_t i = first; i < last; ++i) {
            h.right += games[i].right;
            h.wrong += games[i].wrong;
            h.slow += games[i].slow;
        }
        h.right /= h.games;
        h.wrong /= h.games;
        h.slow /= h.games;
        bars.push_back(std::move(h));
    }
    return bars;
}

} // namespace kalumo::report
