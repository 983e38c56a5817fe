// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "errors.h"
#include "facts.h"
#include "path.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kalumo {
namespace {

std::size_t at(Kind kind) {
    return static_cast<std::size_t>(kindNumber(kind));
}

std::size_t at(int line) {
    return static_cast<std::size_t>(line);
}

Fact times(int a, int b) {
    return {Kind::Times, factIndex(a, b)};
}

constexpr long long kDay = 20000;

// The stage table: how many facts each stage holds, and which.
TEST(PathStages, HoldEveryMultiplicationOnceInTheGermanOrder) {
    std::map<int, int> count;
    for (int line = 0; line < kFacts; ++line)
        ++count[stageOf({Kind::Times, line})];
    EXPECT_EQ(count, (std::map<int, int>{{1, 51}, {2, 13}, {3, 6}, {4, 28}, {5, 2}}));
    struct Row {
        int a, b, stage;
    } rows[] = {{1, 1, 1},  {10, 10, 1}, {2, 9, 1}, {7, 10, 1}, {5, 5, 2}, {5, 3, 2},
                {9, 5, 2},  {3, 3, 3},   {9, 9, 3}, {6, 6, 3},  {3, 4, 4}, {9, 8, 4},
                {6, 7, 4},  {4, 9, 4},   {7, 8, 5}, {8, 7, 5},  {7, 7, 3}, {8, 8, 3}};
    for (const auto& r : rows)
        EXPECT_EQ(stageOf(times(r.a, r.b)), r.stage) << r.a << " · " << r.b;
    // A division by its multiplication, every fact with 0 in Stufe 2.
    EXPECT_EQ(stageOf({Kind::Division, factIndex(7, 8)}), 5);
    EXPECT_EQ(stageOf({Kind::Division, factIndex(2, 6)}), 1);
    for (int line = 0; line < kZeroFacts; ++line)
        EXPECT_EQ(stageOf({Kind::Zero, line}), 2);
    EXPECT_EQ(kStageNames[1], "Mit 5 und mit 0");
}

TEST(PathStages, SayWhereTheChildIsAndGreetANewStageWithoutAColonHeard) {
    EXPECT_EQ(whereOnPath(2).shown, "Stufe 2 von 5. Mit 5 und mit 0.");
    EXPECT_EQ(whereOnPath(1).spoken, "Stufe 1 von 5. Mit 1, 2 und 10.");
    EXPECT_EQ(stageNews(2, {}).shown, "Neu: die Fünferaufgaben und die Aufgaben mit 0!");
    EXPECT_EQ(stageNews(2, {true, false}).shown, "Neu: die Fünferaufgaben!");
    for (int stage = 1; stage <= kStages; ++stage)
        for (const auto& text : {whereOnPath(stage).spoken, stageNews(stage, {}).spoken})
            EXPECT_EQ(text.find_first_of(":;/()-"), std::string::npos) << text;
    EXPECT_EQ(stageNews(5, {}).spoken, "Neu sind die letzten zwei, 7 mal 8 und 8 mal 7!");
    EXPECT_EQ(stagesOverview().shown,
              "Stufe 1 mit 1, 2 und 10, Stufe 2 mit 5 und mit 0, Stufe 3 Quadratzahlen, "
              "Stufe 4 Nachbaraufgaben, Stufe 5 die letzten: 7 · 8 und 8 · 7.");
    EXPECT_EQ(stagesOverview().spoken,
              "Stufe 1 mit 1, 2 und 10, Stufe 2 mit 5 und mit 0, Stufe 3 Quadratzahlen, "
              "Stufe 4 Nachbaraufgaben, Stufe 5 die letzten, 7 mal 8 und 8 mal 7.");
}

// Marks as the answer log would give them.
struct Child {
    PathMarks marks{};
    void know(const Fact& f) {
        marks[at(f.kind)].known[at(f.line)] = true;
        marks[at(f.kind)].everRight[at(f.line)] = true;
    }
    void forget(const Fact& f) { marks[at(f.kind)].known[at(f.line)] = false; }
    void right(const Fact& f) { marks[at(f.kind)].everRight[at(f.line)] = true; }
    // The first `n` multiplications of a stage known, in line order.
    void knowOfStage(int stage, int n, Kind kind = Kind::Times) {
        for (int line = 0; line < factCount(kind) && n > 0; ++line)
            if (stageOf({kind, line}) == stage && !marks[at(kind)].known[at(line)]) {
                know({kind, line});
                --n;
            }
    }
};

const PathKinds kTimesOnly{false, false};
const PathKinds kAllKinds{true, true};

// Stufe 1 holds 51 facts: 80 % of them are 40.8, so 41 open Stufe 2 and 40 do not.
TEST(PathOpening, ThresholdIsEightyPercentOfTheOpenFactsToTheFact) {
    struct Row {
        PathKinds kinds;
        int knownStage1, knownZero, knownStage2;
        int reached;
    } rows[] = {
        {kTimesOnly, 40, 0, 0, 1},
        {kTimesOnly, 41, 0, 0, 2},
        // Stufe 1 and 2: 64 open, 52 (51.2) needed.
        {kTimesOnly, 51, 0, 0, 2},
        {kTimesOnly, 51, 0, 1, 3},
        // Stufe 3 then holds 70: 56 needed, so 55 stay in Stufe 3 ...
        {kTimesOnly, 51, 0, 4, 3},
        // ... and 56 open Stufe 4 in the same step, where 79 of 98 are needed.
        {kTimesOnly, 51, 0, 5, 4},
        {kTimesOnly, 51, 0, 13, 4},
        // With the facts with 0, Stufe 2 holds 44: 95 open, 76 needed.
        {PathKinds{false, true}, 51, 24, 0, 2},
        {PathKinds{false, true}, 51, 25, 0, 3},
    };
    for (const auto& r : rows) {
        Child child;
        child.knowOfStage(1, r.knownStage1);
        child.knowOfStage(2, r.knownStage2);
        child.knowOfStage(2, r.knownZero, Kind::Zero);
        const PathRecord path = raisePath(startingPath(), child.marks, r.kinds, kDay);
        EXPECT_EQ(path.stagesReached(), r.reached)
            << r.knownStage1 << " " << r.knownZero << " " << r.knownStage2;
        EXPECT_EQ(path.reached, std::vector<long long>(at(r.reached), kDay));
    }
}

TEST(PathOpening, ADivisionOpensWithItsMultiplicationAndCountsAgainstTheNextStage) {
    Child child;
    child.knowOfStage(1, 50);
    PathRecord path = raisePath(startingPath(), child.marks, kAllKinds, kDay);
    // 50 of 51: Stufe 2 opens, and with it the divisions of the 50 known.
    EXPECT_EQ(path.stagesReached(), 2);
    int divisions = 0;
    for (int line = 0; line < kFacts; ++line) {
        const bool known = child.marks[at(Kind::Times)].known[at(line)];
        EXPECT_EQ(path.divisions[at(line)], known) << line;
        divisions += path.divisions[at(line)];
        if (stageOf({Kind::Times, line}) > 1) {
            EXPECT_FALSE(known);
        }
    }
    EXPECT_EQ(divisions, 50);
    // Now they count: 51 + 50 + 13 + 31 = 145 open, 116 needed; 50 known.
    EXPECT_EQ(stillToKnow(path, child.marks, kAllKinds), 66);
    // Known as a multiplication beyond the stages open: its division waits.
    child.know(times(7, 8));
    path = raisePath(path, child.marks, kAllKinds, kDay);
    EXPECT_FALSE(path.divisions[at(factIndex(7, 8))]);
    // The 51st opens its division at the next look, not Stufe 3.
    child.knowOfStage(1, 1);
    path = raisePath(path, child.marks, kAllKinds, kDay + 1);
    for (int line = 0; line < kFacts; ++line)
        EXPECT_EQ(path.divisions[at(line)], stageOf({Kind::Times, line}) == 1) << line;
    EXPECT_EQ(path.reached, (std::vector<long long>{kDay, kDay}));
    EXPECT_EQ(openCount(openFacts(path, kAllKinds)), 51 + 51 + 13 + 31);
    // 117 of those 146 known opens Stufe 3.
    child.knowOfStage(1, 51, Kind::Division);
    child.knowOfStage(2, 13);
    child.knowOfStage(2, 2, Kind::Zero);
    path = raisePath(path, child.marks, kAllKinds, kDay + 2);
    EXPECT_EQ(path.reached, (std::vector<long long>{kDay, kDay, kDay + 2}));
}

TEST(PathOpening, NothingClosesWhenAFactFallsBack) {
    Child child;
    child.knowOfStage(1, 51);
    PathRecord path = raisePath(startingPath(), child.marks, kAllKinds, kDay);
    child.knowOfStage(1, 51, Kind::Division);
    path = raisePath(path, child.marks, kAllKinds, kDay + 1);
    ASSERT_EQ(path.stagesReached(), 2);
    Child fallen;
    fallen.know(times(2, 3)); // everything else fell back
    const PathRecord again = raisePath(path, fallen.marks, kAllKinds, kDay + 2);
    EXPECT_EQ(again.reached, path.reached);
    EXPECT_EQ(again.divisions, path.divisions);
}

TEST(PathOpening, AKindLeftOutIsNeitherOpenedNorCounted) {
    Child child;
    child.knowOfStage(1, 51);
    // Divisions left out: nothing opens of them, and Stufe 1 alone counts.
    PathRecord path = raisePath(startingPath(), child.marks, kTimesOnly, kDay);
    EXPECT_EQ(path.stagesReached(), 2);
    EXPECT_EQ(path.divisions, (std::array<bool, kFacts>{}));
    const OpenFacts open = openFacts(path, kTimesOnly);
    EXPECT_EQ(openCount(open), 64);
    for (int line = 0; line < kFacts; ++line)
        EXPECT_FALSE(open[at(Kind::Division)][at(line)]);
    // The facts with 0 left out: Stufe 2 holds the 13 with a factor 5 only.
    for (int line = 0; line < kZeroFacts; ++line)
        EXPECT_FALSE(open[at(Kind::Zero)][at(line)]);
}

TEST(PathOpening, StartAndLastStageBoundWhatOpens) {
    Child everything;
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line)
            everything.know({kind, line});
    struct Row {
        int start, last;
        const PathMarks* marks;
        int reached;
    } rows[] = {
        {1, 5, &everything.marks, 5},
        {1, 3, &everything.marks, 3},
        {2, 2, &everything.marks, 2},
        {2, 5, nullptr, 2}, // "ab Stufe 2": open before anything is known
        {4, 5, nullptr, 4},
        {1, 5, nullptr, 1},
    };
    for (const auto& r : rows) {
        const PathMarks none{};
        const PathRecord path =
            raisePath(startingPath(r.start, r.last), r.marks ? *r.marks : none, kAllKinds, kDay);
        EXPECT_EQ(path.stagesReached(), r.reached) << r.start << " bis " << r.last;
    }
    // A last stage lowered below what was reached closes nothing.
    PathRecord path = raisePath(startingPath(), everything.marks, kAllKinds, kDay);
    path.last = 2;
    EXPECT_EQ(raisePath(path, {}, kAllKinds, kDay + 1).stagesReached(), 5);
    EXPECT_EQ(stillToKnow(path, {}, kAllKinds), 0);
}

TEST(PathOpening, SaysHowManyAreStillToKnowAndWhich) {
    Child child;
    child.knowOfStage(1, 37);
    const PathRecord path = raisePath(startingPath(), child.marks, kTimesOnly, kDay);
    EXPECT_EQ(stillToKnow(path, child.marks, kTimesOnly), 4); // 41 of 51
    const auto left = openNotKnown(openFacts(path, kTimesOnly), child.marks);
    ASSERT_EQ(left.size(), 14u);
    for (const Fact& f : left)
        EXPECT_FALSE(child.marks[at(f.kind)].known[at(f.line)]);
}

KindScores scoresAt(int score) {
    KindScores s{};
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line)
            s[at(kind)][at(line)] = score;
    return s;
}

TEST(PathChoiceTest, AFirstGameAsksOnlyTheFirstFourOfStufe1) {
    const OpenFacts open = openFacts(startingPath(), kAllKinds);
    PathChoice choice(open, {});
    // Lowest stage first, then by line: 10 · 10, 10 · 1, 10 · 2, 10 · 3.
    EXPECT_EQ(choice.newFacts(), (std::vector<Fact>{times(10, 10), times(10, 1), times(10, 2),
                                                    times(10, 3)}));
    KindScores scores = scoresAt(0);
    choice.scan(scores);
    std::set<int> asked;
    Random random(7);
    for (int i = 0; i < 60; ++i) {
        const Fact f = choice.next(scores, random);
        asked.insert(f.line);
        ++*scores[at(f.kind)][at(f.line)];
        choice.answered(f, true, scores);
    }
    EXPECT_EQ(asked, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(choice.played(), "mal");
}

TEST(PathChoiceTest, OneProblemInFourIsNewTheOthersWeakestOfThoseRightBefore) {
    Child child;
    for (int line = 0; line < kFacts; ++line)
        if (stageOf({Kind::Times, line}) == 1 && line % 2 == 0) child.right({Kind::Times, line});
    const OpenFacts open = openFacts(startingPath(), kTimesOnly);
    PathChoice choice(open, child.marks);
    ASSERT_EQ(choice.newFacts().size(), 4u);
    for (const Fact& f : choice.newFacts())
        EXPECT_EQ(f.line % 2, 1);
    KindScores scores = scoresAt(5);
    // The weakest of those right before: 2 · 4 alone at the lowest score.
    *scores[at(Kind::Times)][at(factIndex(2, 4))] = 0;
    choice.scan(scores);
    Random random(99);
    int fresh = 0;
    for (int i = 0; i < 40; ++i) {
        const Fact f = choice.next(scores, random);
        const bool isNew = f.line % 2 == 1;
        EXPECT_EQ(isNew, i % kNewEvery == 0) << i;
        if (!isNew) {
            EXPECT_EQ(f, times(2, 4)) << i;
        }
        fresh += isNew;
        choice.answered(f, true, scores); // scores unchanged: 2 · 4 stays weakest
    }
    EXPECT_EQ(fresh, 10);
}

TEST(PathChoiceTest, KindsAreOneSetWeakestFirstWithoutTurns) {
    Child child;
    child.right(times(2, 3));
    child.right({Kind::Zero, 4});
    PathRecord path = startingPath();
    path.reached = {kDay, kDay};
    PathChoice choice(openFacts(path, kAllKinds), child.marks);
    KindScores scores = scoresAt(9);
    *scores[at(Kind::Zero)][4] = 0; // weakest of all, another kind
    choice.scan(scores);
    Random random(3);
    const Fact first = choice.next(scores, random); // a new one
    EXPECT_EQ(first.kind, Kind::Times);
    EXPECT_EQ(stageOf(first), 1);
    // The three draws after it are of those right before: the fact with 0
    // each time, as long as it stays the weakest, however the kinds would take turns.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(choice.next(scores, random), (Fact{Kind::Zero, 4})) << i;
    *scores[at(Kind::Zero)][4] = 9;
    *scores[at(Kind::Times)][at(factIndex(2, 3))] = 3;
    choice.answered({Kind::Zero, 4}, true, scores);
    choice.next(scores, random); // a new one
    EXPECT_EQ(choice.next(scores, random), times(2, 3)) << "scanned again after a right answer";
}

TEST(PathChoiceTest, NothingOpenIsNothingToAsk) {
    EXPECT_THROW(PathChoice(OpenFacts{}, {}), Error);
}

} // namespace
} // namespace kalumo
