// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "datafiles.h"

#include <array>
#include <cstddef>
#include <optional>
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

    int knownCount() const;
    int onTheWayCount() const;
};

// Reads the answer log; `recent` of its last lines are the game just played.
Progress readProgress(const ChildFolder& folder, std::size_t recent = 0);

// Right answers per minute, as games of different lengths compare.
double perMinute(const ResultsEntry& game);
// "4,5"
std::string germanRate(double perMinute);

// What a comparison needs of the games before one: the one right before
// and the best, so that a results log of any length takes the same room.
struct EarlierGames {
    std::optional<ResultsEntry> previous;
    double best = 0;                    // right answers per minute
    void add(const ResultsEntry& game); // oldest first
};

// How the game just played compares with the one before and the best one
// before, said kindly: a change of less than half an answer per minute (or
// a tenth) is "about as many", a weaker game gets no reproach and is not
// held against the best, and the best gets no fanfare.
std::string comparison(const EarlierGames& earlier, const ResultsEntry& game);

// The games of the results log before `game`, damaged lines left out. The
// log's last game is `game` itself when saving it worked.
EarlierGames gamesBefore(const ChildFolder& folder, const ResultsEntry& game);

// What the end of a game shows: the progress, with this game's answers as
// the log's last lines (one per judged or late answer), and the comparison.
struct AfterGame {
    Progress progress;
    std::string comparison;
};
AfterGame readAfterGame(const ChildFolder& folder, const ResultsEntry& game);

} // namespace kalumo::report
