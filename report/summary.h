// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childdata.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kalumo::report {

// Facts in the order they most need practice, as far as anything tells them
// apart. Where the list would have to pick some of a run of facts that
// nothing tells apart, it stops and `tie` says how many there are instead.
struct Ranking {
    struct Tie {
        int facts = 0;
        int score = 0;
    };
    std::vector<int> facts;
    std::optional<Tie> tie;
};

// The numbers a child's page shows, derived from what could be read.
struct Summary {
    int games = 0;
    long long seconds = 0;
    long long right = 0;
    long long wrong = 0;
    long long slow = 0;
    std::string lastGame; // date of the last game, "" when none
    std::array<bool, 100> enabled{};
    // The facts the next game draws from, as the game decides.
    std::array<bool, 100> next{};
    int nextCount = 0;
    // Facts of `next`: the lowest score first, then the most misses among
    // the last three answers, then the slowest (no time counting as 3 s).
    Ranking practise;  // at most 10
    Ranking weakFive;  // the same, at most 5, for the class overview
    int knownAll = 0;      // facts known by heart
    int knownEnabled = 0;  // ... among the enabled ones
    // Facts answered right, the slowest (by median) first, at most 10.
    std::vector<int> slowest;
};

Summary summarise(const ChildData& child);

// The median of the children's median times of a fact, and of how many
// children; `children` is 0 where none has answered the fact right.
struct ClassTempo {
    int medianMs = 0;
    int children = 0;
};
std::array<ClassTempo, 100> classMedians(const std::vector<ChildData>& children);

// One bar of the chart over time: one game, or a run of consecutive games
// whose counts are averaged, so that thousands of games stay readable.
struct HistoryBar {
    std::string from; // date of its first game
    std::string to;   // date of its last game
    int games = 0;
    double right = 0;
    double wrong = 0;
    double slow = 0;
};

inline constexpr std::size_t kMaxBars = 60;
std::vector<HistoryBar> history(const std::vector<Game>& games, std::size_t maxBars = kMaxBars);

// A fact's place in the table: first factor down, second across, 1..10.
int tableOrder(int index);

// Labels along an axis, each `widths[i]` wide and centred on `centres[i]`
// (ascending): which of them can be drawn without any two touching, with
// `gap` between them. The first and the last are always among them.
std::vector<bool> labelsThatFit(const std::vector<double>& centres,
                                const std::vector<double>& widths, double gap);

} // namespace kalumo::report
