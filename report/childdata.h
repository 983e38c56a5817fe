// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "datafiles.h"
#include "dates.h"
#include "kindsfile.h"
#include "pace.h"
#include "pathfile.h"
#include "tempo.h"
#include "timings.h"

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo::report {

// One line of the results log.
using Game = ResultsEntry;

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

// The results log as the report shows it: totals and the chart's bars,
// however long the log.
struct GameHistory {
    long long games = 0;
    long long seconds = 0;
    long long right = 0;
    long long wrong = 0;
    long long slow = 0;
    std::string lastGame; // date of the last game, "" when none
    std::vector<HistoryBar> bars;
};

// Builds the history from the games in the order played, `expected` of
// them: runs of nearly equal length, at most `maxBars`, dated as `dates`
// reads the log's dates. Games beyond the expected number (a log that grew
// while it was read) join the last run.
class HistoryBuilder {
public:
    explicit HistoryBuilder(long long expected, DateOrder dates = {},
                            std::size_t maxBars = kMaxBars);
    void add(const Game& game);
    GameHistory finish();

private:
    DateOrder dates_;
    long long expected_;
    long long bars_;
    long long nextBoundary_ = 0;
    GameHistory h_;
};

// What a child's folder tells, read without writing anything. What could not
// be read is missing here and told in `problems`, in German.
struct ChildData {
    std::string name; // UTF-8
    std::string folder;
    std::array<std::optional<int>, 100> scores{};
    // The other kinds' score files, by their lines (see engine/kinds.h);
    // a missing file is a kind never practised, and no problem.
    bool divisionPresent = false;
    std::array<std::optional<int>, 100> divisionScores{};
    bool zeroPresent = false;
    std::array<std::optional<int>, kZeroFacts> zeroScores{};
    RowFlags rowEnabled;
    bool rowsKnown = false;
    // The kinds the next game asks (aufgaben.txt); a missing or damaged
    // file is the Malaufgaben alone, as a child's window plays it.
    KindsChosen kinds;
    // The rows division is asked from: its own, or `rowEnabled`; none while
    // division is not chosen.
    RowFlags divisionRows;
    GameHistory games;
    AnswerHistory answers;
    // lernweg.txt; none for a child by rows (or a damaged file, until a
    // child's window mends it).
    std::optional<PathRecord> path;
    // The child's extra time (see pace.h); none without a file or for a damaged one.
    std::optional<Pace> pace;
    // How each game was played (spiele.csv).
    Timings timings;
    std::vector<std::string> problems;
    // The child's folder is there, but cannot be opened: nothing of it is
    // known, not even whether the child played.
    bool unreadableFolder = false;
};

// Reads the folder's score files, settings file, results log and answer log
// (of each log its newest part within its bound, see logread.h). `name` is
// the name to show; see profiles::childName. An answer dated after the day
// after `today` is forged and left out.
ChildData readChild(const std::string& folder, const std::string& name, const std::tm& today);

} // namespace kalumo::report
