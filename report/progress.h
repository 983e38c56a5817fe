// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "datafiles.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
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
    // Facts known by heart after the game just played that were not before it.
    std::vector<int> newlyKnown;
    long long skipped = 0;     // damaged or forged lines of the log left out
    bool olderLeftOut = false; // only the log's newest part was read
    // German, for whoever looks after the child: what of the log could not
    // be read or was left out; "" when all of it was read.
    std::string problem;

    int knownCount() const;
    int onTheWayCount() const;
};

// Reads the newest part of the answer log that kAnswerLogBound allows. The
// lines that begin at or after the byte offset `answersFrom` are the game
// just played, as its save appended them; without it (no game, or its
// answers could not be appended) no fact is newly known. An answer dated
// after the day after `today` is forged and left out.
Progress readProgress(const ChildFolder& folder, const std::tm& today,
                      std::optional<std::uint64_t> answersFrom = std::nullopt);

// Right answers per minute, as games of different lengths compare.
double perMinute(const ResultsEntry& game);
// "4,5"
std::string germanRate(double perMinute);

// What a comparison needs of the games before one: the one right before
// and the best, so that a results log of any length takes the same room.
struct EarlierGames {
    std::optional<ResultsEntry> previous;
    double best = 0;                    // right answers per minute
    long long skipped = 0;              // damaged lines of the results log left out
    bool olderLeftOut = false;          // only the log's newest part was read
    void add(const ResultsEntry& game); // oldest first
};

// How the game just played compares with the one before and the best one
// before, said kindly: a change of less than half an answer per minute (or
// a tenth) is "about as many", a weaker game gets no reproach and is not
// held against the best, and the best gets no fanfare.
std::string comparison(const EarlierGames& earlier, const ResultsEntry& game);

// The games of the newest part of the results log (see kResultsLogBound)
// before `game`, damaged lines left out. The log's last game is `game`
// itself when saving it worked: the same counts and, where `game` names
// them, the same date and time as written.
EarlierGames gamesBefore(const ChildFolder& folder, const ResultsEntry& game);

// What the end of a game shows: the progress, with this game's answers
// where they were appended (see readProgress), the comparison, and what of
// the two logs was left out, in German ("" when nothing).
struct AfterGame {
    Progress progress;
    std::string comparison;
    std::string problem;
};
AfterGame readAfterGame(const ChildFolder& folder, const ResultsEntry& game,
                        std::optional<std::uint64_t> answersFrom, const std::tm& today);

} // namespace kalumo::report
