// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "errors.h"
#include "kindchoice.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kalumo {
namespace {

RowFlags rowsOf(std::initializer_list<int> list) {
    RowFlags rows;
    for (int row : list)
        rows.set(row, true);
    return rows;
}

const RowFlags kAllRows = rowsOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});

KindsChosen chosen(bool times, bool division, bool zero) {
    KindsChosen k;
    k.times = times;
    k.division = division;
    k.zero = zero;
    return k;
}

// Every kind's lines at `score`.
KindScores scoresAt(int times, int division, int zero) {
    KindScores s{};
    const int at[] = {times, division, zero};
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line)
            s[static_cast<std::size_t>(kindNumber(kind))][static_cast<std::size_t>(line)] =
                at[kindNumber(kind)];
    return s;
}

int& scoreOf(KindScores& s, const Fact& f) {
    return *s[static_cast<std::size_t>(kindNumber(f.kind))][static_cast<std::size_t>(f.line)];
}

// A game where every answer is right: the score goes up and the choice
// scans again, as after a right answer.
std::vector<Fact> playRight(KindChoice& choice, KindScores& scores, int problems,
                            std::uint32_t seed) {
    Random random(seed);
    choice.scan(scores);
    std::vector<Fact> asked;
    for (int i = 0; i < problems; ++i) {
        const Fact f = choice.next(scores, random);
        asked.push_back(f);
        ++scoreOf(scores, f);
        choice.answered(f, true, scores);
    }
    return asked;
}

std::map<Kind, int> countKinds(const std::vector<Fact>& facts) {
    std::map<Kind, int> n;
    for (const Fact& f : facts)
        ++n[f.kind];
    return n;
}

std::string words(const std::vector<Kind>& kinds) {
    std::string text;
    for (Kind kind : kinds)
        text += (text.empty() ? "" : " ") + std::string(kindWord(kind));
    return text;
}

TEST(KindChoiceTest, KindsTakeTurnsInAFixedRound) {
    const struct {
        KindsChosen kinds;
        RowFlags rows;
        const char* turns;
    } cases[] = {
        {chosen(true, false, false), kAllRows, "mal mal"},
        {chosen(true, true, true), kAllRows, "mal geteilt mal geteilt null"},
        {chosen(true, true, false), kAllRows, "mal geteilt mal geteilt"},
        {chosen(true, false, true), kAllRows, "mal mal null"},
        {chosen(false, true, true), kAllRows, "geteilt geteilt null"},
        {chosen(false, false, true), RowFlags{}, "null"},
        // A kind without a fact to ask takes no turn.
        {chosen(true, true, true), RowFlags{}, "null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(words(kindTurns(c.kinds, c.rows)), c.turns);
    KindsChosen ownRows = chosen(true, true, false);
    ownRows.divisionRows = rowsOf({7});
    EXPECT_EQ(words(kindTurns(ownRows, RowFlags{})), "geteilt geteilt");

    for (const KindsChosen& k : {chosen(true, false, false), chosen(true, true, false)}) {
        EXPECT_THROW(KindChoice(k, RowFlags{}), Error);
        try {
            KindChoice(k, RowFlags{});
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), kNothingToAsk);
        }
    }
}

// Kinds just chosen start at 0 everywhere; the weakest of all would ask
// nothing else. Their share is the round's, whatever the scores.
TEST(KindChoiceTest, EachKindGetsItsShareWhateverItsScores) {
    const struct {
        KindsChosen kinds;
        int times, division, zero; // of 1000 problems
    } cases[] = {
        {chosen(true, true, true), 400, 400, 200}, {chosen(true, true, false), 500, 500, 0},
        {chosen(true, false, true), 667, 0, 333},  {chosen(false, true, true), 0, 667, 333},
        {chosen(true, false, false), 1000, 0, 0},  {chosen(false, false, true), 0, 0, 1000},
    };
    for (const auto& c : cases) {
        KindChoice choice(c.kinds, kAllRows);
        KindScores scores = scoresAt(40, 0, 0); // long practised, and new
        const auto n = countKinds(playRight(choice, scores, 1000, 20261219));
        EXPECT_EQ(n.count(Kind::Times) ? n.at(Kind::Times) : 0, c.times);
        EXPECT_EQ(n.count(Kind::Division) ? n.at(Kind::Division) : 0, c.division);
        EXPECT_EQ(n.count(Kind::Zero) ? n.at(Kind::Zero) : 0, c.zero);
    }
    // And within any five problems in a row, each kind has its turns.
    KindChoice choice(chosen(true, true, true), kAllRows);
    KindScores scores = scoresAt(0, 0, 0);
    const auto asked = playRight(choice, scores, 50, 7);
    for (std::size_t from = 0; from + 5 <= asked.size(); ++from) {
        const auto n = countKinds(
            {asked.begin() + static_cast<long>(from), asked.begin() + static_cast<long>(from) + 5});
        EXPECT_EQ(n.at(Kind::Times), 2);
        EXPECT_EQ(n.at(Kind::Division), 2);
        EXPECT_EQ(n.at(Kind::Zero), 1);
    }
}

// Within a kind, today's rule: the facts below its own lowest score + 2,
// as the last scan found it.
TEST(KindChoiceTest, TheWeakestOfEachKindComeFirst) {
    KindChoice choice(chosen(true, true, true), kAllRows);
    KindScores scores = scoresAt(0, 5, 9);
    const Fact weak{Kind::Division, 67}, weaker{Kind::Division, 42}, notYet{Kind::Division, 13};
    scoreOf(scores, weak) = 2;
    scoreOf(scores, weaker) = 1;
    scoreOf(scores, notYet) = 3;
    const Fact zeroWeak{Kind::Zero, 30};
    scoreOf(scores, zeroWeak) = 8;
    choice.scan(scores);
    Random random(99);
    std::set<int> division, zero, times;
    for (int i = 0; i < 2500; ++i) {
        const Fact f = choice.next(scores, random);
        auto& seen = f.kind == Kind::Times ? times : f.kind == Kind::Division ? division : zero;
        seen.insert(f.line);
    }
    EXPECT_EQ(division, (std::set<int>{42, 67})) << "below 1 + 2 only";
    EXPECT_EQ(zero.size(), 31u) << "8 and 9 are both below 8 + 2";
    EXPECT_EQ(times.size(), 100u) << "the multiplication's own lowest, 0, lets all through";

    // A score lowered since the last scan widens the draw until a right
    // answer scans again.
    scoreOf(scores, weaker) = 0;
    FactSet pool = choice.pool(Kind::Division, scores);
    EXPECT_TRUE(pool[42] && pool[67]);
    EXPECT_FALSE(pool[13]);
    choice.answered({Kind::Times, 5}, true, scores);
    pool = choice.pool(Kind::Division, scores);
    EXPECT_TRUE(pool[42]);
    EXPECT_FALSE(pool[67]) << "2 is not below 0 + 2";
    // A wrong answer does not scan.
    scoreOf(scores, {Kind::Division, 0}) = 0;
    scoreOf(scores, weaker) = 4;
    choice.answered(weaker, false, scores);
    pool = choice.pool(Kind::Division, scores);
    EXPECT_FALSE(pool[42] || pool[67]);
    EXPECT_TRUE(pool[0]);
}

// The choice only draws: the missed fact asked again is the game's (see
// KindGameTest.AMissedFactComesBackAcrossKindsInTheTurnItTakes).
TEST(KindChoiceTest, AMissDoesNotChangeTheRound) {
    KindChoice choice(chosen(true, true, true), kAllRows);
    KindScores scores = scoresAt(0, 0, 0);
    choice.scan(scores);
    Random random(4);
    std::vector<Fact> asked;
    for (int i = 0; i < 5; ++i)
        asked.push_back(choice.next(scores, random)); // mal geteilt mal geteilt null
    ASSERT_EQ(asked.back().kind, Kind::Zero);
    choice.answered(asked.back(), false, scores);
    const Fact right = choice.next(scores, random);
    EXPECT_EQ(right.kind, Kind::Times) << "the next problem is drawn as always";
    choice.answered(right, true, scores);
    EXPECT_EQ(choice.next(scores, random).kind, Kind::Division);
}

TEST(KindChoiceTest, DivisionIsDrawnFromItsOwnRows) {
    const struct {
        std::optional<RowFlags> own;
        RowFlags times;
        std::set<int> divisors;
    } cases[] = {
        {std::nullopt, rowsOf({3}), {3}},   {std::nullopt, rowsOf({2, 5, 10}), {2, 5, 10}},
        {rowsOf({7}), rowsOf({3}), {7}},    {rowsOf({7}), RowFlags{}, {7}},
        {rowsOf({1, 9}), kAllRows, {1, 9}},
    };
    for (const auto& c : cases) {
        KindsChosen k = chosen(false, true, false);
        k.divisionRows = c.own;
        KindChoice choice(k, c.times);
        KindScores scores = scoresAt(0, 0, 0);
        std::set<int> divisors, lines;
        for (const Fact& f : playRight(choice, scores, 600, 3)) {
            ASSERT_EQ(f.kind, Kind::Division);
            divisors.insert(operationOf(f).right);
            lines.insert(f.line);
        }
        EXPECT_EQ(divisors, c.divisors);
        EXPECT_EQ(lines.size(), 10 * c.divisors.size()) << "every fact of the rows";
    }
}

TEST(KindChoiceTest, TheFactsWithNoughtOnOffAndAlone) {
    const struct {
        KindsChosen kinds;
        RowFlags rows;
        bool zero;
    } cases[] = {
        {chosen(true, true, false), kAllRows, false},
        {chosen(true, true, true), rowsOf({4}), true},
        {chosen(false, false, true), RowFlags{}, true},
    };
    for (const auto& c : cases) {
        KindChoice choice(c.kinds, c.rows);
        KindScores scores = scoresAt(0, 0, 0);
        std::set<int> zeroLines;
        for (const Fact& f : playRight(choice, scores, 1000, 11)) {
            const Operation o = operationOf(f);
            ASSERT_FALSE(o.op == Operation::Op::Divided && o.right == 0) << "never : 0";
            if (f.kind == Kind::Zero) zeroLines.insert(f.line);
            if (!c.kinds.times) {
                EXPECT_EQ(f.kind, Kind::Zero);
            }
        }
        EXPECT_EQ(zeroLines.size(), c.zero ? 31u : 0u);
    }
}

// A kind whose every score is unknown cannot be drawn from; today's draw
// would spin for ever.
TEST(KindChoiceTest, AKindWithoutAReadableScoreIsRefused) {
    KindChoice choice(chosen(true, true, false), kAllRows);
    KindScores scores = scoresAt(0, 0, 0);
    for (auto& score : scores[static_cast<std::size_t>(kindNumber(Kind::Division))])
        score.reset();
    choice.scan(scores);
    Random random(1);
    EXPECT_EQ(choice.next(scores, random).kind, Kind::Times);
    EXPECT_THROW(choice.next(scores, random), Error);
}

TEST(KindChoiceTest, AKindNeverPlayedStartsAtNought) {
    for (Kind kind : kKinds) {
        const ScoreTable fresh = scoreTableOf(kind, std::nullopt);
        for (int line = 0; line < kFacts; ++line)
            EXPECT_EQ(fresh[static_cast<std::size_t>(line)],
                      line < factCount(kind) ? std::optional<int>(0) : std::nullopt)
                << kindWord(kind) << " " << line;
    }
    std::string bytes = "7\r\nx\r\n-3\n";
    for (int line = 3; line < 40; ++line)
        bytes += std::to_string(line) + "\r\n";
    const ScoreTable zero = scoreTableOf(Kind::Zero, bytes);
    EXPECT_EQ(zero[0], 7);
    EXPECT_EQ(zero[1], std::nullopt) << "no number, no score";
    EXPECT_EQ(zero[2], -3);
    EXPECT_EQ(zero[30], 30);
    EXPECT_EQ(zero[31], std::nullopt) << "past the 31 facts";
    EXPECT_EQ(scoreTableOf(Kind::Division, "5\r\n")[1], std::nullopt) << "a line missing";
}

} // namespace
} // namespace kalumo
