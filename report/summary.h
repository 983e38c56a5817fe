// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childdata.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kalumo::report {

// The numbers a child's page shows, derived from what could be read.
struct Summary {
    int games = 0;
    long long seconds = 0;
    long long right = 0;
    long long wrong = 0;
    long long slow = 0;
    std::string lastGame; // date of the last game, "" when none
    std::array<bool, 100> enabled{};
    // The facts the next game draws from: enabled, with a score below the
    // lowest enabled score + 2.
    std::array<bool, 100> next{};
    // The weakest enabled facts with a known score, weakest first (ties in
    // the order of the table: first factor, then second), at most 10.
    std::vector<int> weakest;
};

Summary summarise(const ChildData& child);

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

} // namespace kalumo::report
