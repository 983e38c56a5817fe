// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "datafiles.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kalumo {
class ChildFolder;
}

namespace kalumo::report {

// A game as the comparison after it sees it.
struct PlayedGame {
    int length = 0; // seconds
    int right = 0;
    bool calm = false;
};

// What a comparison needs of the games before one: the newest of each mode,
// and of each mode and length, so that logs of any length take the same
// room (a game's length is one of at most kGameLengthRange.max).
class EarlierGames {
public:
    void add(const PlayedGame& game); // oldest first
    bool any() const { return last_[0] || last_[1]; }
    const std::optional<PlayedGame>& last(bool calm) const { return last_[calm]; }
    std::optional<PlayedGame> last(bool calm, int length) const;

    long long skippedResults = 0; // damaged lines of the results log left out
    long long skippedRecords = 0; // and of the game log
    bool resultsCut = false;      // only the results log's newest part was read
    bool recordsCut = false;      // only the game log's newest part was read

private:
    std::array<std::optional<PlayedGame>, 2> last_;
    std::array<std::map<int, int>, 2> rightOfLength_; // the newest game's right answers
};

// What a comparison with fewer right answers ends in, so that it reproaches nothing.
inline constexpr std::string_view kAnyway = " Jedes Spiel ist anders.";

// How the game just played compares, in whole right answers, with the one
// before of the same mode and length; where there is none, per minute in
// whole numbers with the one before of the same mode. A calm game is never
// set beside a timed one. Fewer gets no reproach.
std::string comparison(const EarlierGames& earlier, const PlayedGame& game);

// The games before `game` (the results log's newest part that
// kResultsLogBound allows), each as its line in the game log says it was
// played; a results line without one (written before that log) is a timed
// game of its length, and a game log line without a results line (a
// results log begun anew) a game of its own, in the order of their times.
// The last game read is `game` itself when saving it worked: the same
// counts and, where `game` names them, the same date and time as written.
EarlierGames gamesBefore(const ChildFolder& folder, const ResultsEntry& game);

// What "sicher" means, as a child reads it: the grid's description, and
// said with a window's first result.
inline constexpr std::string_view kSureRule =
    "Eine Aufgabe zählt als sicher, wenn du sie an zwei verschiedenen Tagen schnell und richtig "
    "gelöst hast.";

} // namespace kalumo::report
