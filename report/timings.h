// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "gamelog.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kalumo {
class ChildFolder;
}

namespace kalumo::report {

// How a child's games were played, from the game log: games in a row with
// the same length, mode, extra time and kinds make one run, so that a
// teacher sees when the timings changed (a pupil who sets their own in
// their own folder, say).
struct TimingRun {
    std::string first; // the first game's date and time, as the log writes it
    std::string last;  // the last game's
    long long games = 0;
    int seconds = 0;
    bool calm = false;
    long long extraMs = 0;
    std::string kinds = "mal";
};

// The newest runs, oldest first; older ones are only counted, so that a log
// of games that each changed their timings takes the same room.
inline constexpr std::size_t kShownTimingRuns = 8;
struct Timings {
    std::vector<TimingRun> runs;
    long long olderRuns = 0;   // runs before the ones kept
    long long skipped = 0;     // lines that are no game's record
    bool olderLeftOut = false; // the log's newest part alone was read
    bool present = false;      // the log is there
};

// Adds one game, oldest first.
void addGame(Timings& timings, const GameRecord& game);

// The game log's newest part within kGameLogBound.
Timings readTimings(const ChildFolder& folder);

// "Malaufgaben + Geteiltaufgaben" for "mal+geteilt".
std::string kindsText(const std::string& kinds);

} // namespace kalumo::report
