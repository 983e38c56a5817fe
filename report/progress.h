// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "datafiles.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kalumo {
class ChildFolder;
}

namespace kalumo::report {

// What a child's own window shows of the child's learning, by the rules of
// the report.
struct Progress {
    std::array<bool, 100> known{};    // known by heart (FactTempo::known)
    std::array<bool, 100> onTheWay{}; // right and quick, not yet on two days
    // Facts known by heart now that were not before the log's last `recent` lines.
    std::vector<int> newlyKnown;
    std::string problem; // German, when the log could not be read
};

// Reads the answer log; `recent` of its last lines are the game just played.
Progress readProgress(const ChildFolder& folder, std::size_t recent = 0);

// Right answers per minute, as games of different lengths compare.
double perMinute(const ResultsEntry& game);
// "4,5"
std::string germanRate(double perMinute);

// How the game just played compares with the one before and the best one
// before, said kindly: a change of less than half an answer per minute (or
// a tenth) is "about as many", a weaker game gets no reproach and is not
// held against the best, and the best gets no fanfare. `earlier` is oldest
// first.
std::string comparison(const std::vector<ResultsEntry>& earlier, const ResultsEntry& game);

// The results log's games, oldest first; damaged lines are left out.
std::vector<ResultsEntry> readGames(const ChildFolder& folder);

} // namespace kalumo::report
