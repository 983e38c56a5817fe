// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "datafiles.h"
#include "kindsfile.h"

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
    // The other kinds, each apart, by line of its score file (see
    // engine/kinds.h). A child who never practised division sees no grid of it.
    bool divisionPractised = false;
    std::array<bool, 100> divisionKnown{};
    std::array<bool, 100> divisionOnTheWay{};
    std::vector<int> newlyKnownDivision;
    bool zeroPractised = false;
    std::array<bool, kZeroFacts> zeroKnown{};
    std::array<bool, kZeroFacts> zeroOnTheWay{};
    std::vector<int> newlyKnownZero;
    // The child's choice (aufgaben.txt), read before any game too; the
    // Malaufgaben alone where it is missing or damaged, as a game plays it.
    KindsChosen chosen;
    bool timesPractised = false;
    long long skipped = 0;     // damaged or forged lines of the log left out
    bool olderLeftOut = false; // only the log's newest part was read
    // German, for whoever looks after the child: what of the log could not
    // be read or was left out; "" when all of it was read.
    std::string problem;

    int knownCount() const;
    int onTheWayCount() const;
    int divisionKnownCount() const;
    int divisionOnTheWayCount() const;

    // Each kind by line of its score file, as above.
    bool knownAt(Kind kind, int line) const;
    bool onTheWayAt(Kind kind, int line) const;
    int knownCount(Kind kind) const;
    int onTheWayCount(Kind kind) const;
    const std::vector<int>& newly(Kind kind) const;
    // Whether a child's window shows the kind's grid: chosen, or practised
    // before (answers in the log, or its score file kept), and always where
    // a fact of it is newly known. The Malaufgaben also while nothing else
    // is shown, as before there was a choice.
    bool shows(Kind kind) const;
};

// Reads the newest part of the answer log that kAnswerLogBound allows. The
// lines that begin at or after the byte offset `answersFrom` are the game
// just played, as its save appended them; without it (no game, or its
// answers could not be appended) no fact is newly known. An answer dated
// after the day after `today` is forged and left out.
Progress readProgress(const ChildFolder& folder, const std::tm& today,
                      std::optional<std::uint64_t> answersFrom = std::nullopt);

// What the end of a game shows: the progress, with this game's answers
// where they were appended (see readProgress), the comparison (see
// comparison.h), and what of the logs was left out, in German ("" when nothing).
struct AfterGame {
    Progress progress;
    std::string comparison;
    std::string problem;
};
// `calm` tells how `game` was played.
AfterGame readAfterGame(const ChildFolder& folder, const ResultsEntry& game, bool calm,
                        std::optional<std::uint64_t> answersFrom, const std::tm& today);

} // namespace kalumo::report
