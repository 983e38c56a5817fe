// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "choice.h"
#include "convert.h"
#include "driver.h"
#include "facts.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace kalumo {
namespace {

using test::crlf;
using test::GameDriver;
using test::panelGame;
using test::row3;
using test::settingsLines;
using Lines = std::vector<std::string>;

const Lines kAllRows = panelGame({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});

// Scores that make `index` the only fact to ask: 0 there, 5 everywhere else.
Lines onlyFact(int index) {
    Lines scores(100, "5");
    scores[static_cast<std::size_t>(index)] = "0";
    return scores;
}

std::string indexText(int index) {
    const auto [a, b] = factors(index);
    return std::to_string(a) + " x " + std::to_string(b);
}

TEST(GameStartTest, ShowsTheFirstProblemAndStartsTheClock) {
    GameDriver g(kAllRows);
    ASSERT_EQ(g.start(), "");
    const auto& w = g.window;
    // The first choice is seeded with 10:15:07.000 UTC: its first draw is 41, 4 x 1.
    EXPECT_EQ(g.game.state.factIndex, 41);
    EXPECT_EQ(w.lfa1.text, "4");
    EXPECT_EQ(w.lfa2.text, "1");
    EXPECT_EQ(g.product(), 4);
    EXPECT_FALSE(g.game.state.gameOver);
    EXPECT_TRUE(w.Edit1.enabled);
    EXPECT_EQ(w.Edit1.text, "");
    EXPECT_FALSE(w.Button1.enabled || w.Button2.enabled || w.Button4.enabled);
    EXPECT_EQ(w.Label4.text, "0");
    EXPECT_EQ(w.events, (Lines{"timer on", "focus Edit1"}));
    EXPECT_EQ(w.ListBox1.count(), 100) << "the list holds the scores";
}

TEST(GameStartTest, RedrawsWithoutReseeding) {
    // Row 3 only: the first draw (4 x 1) is disabled, the second of the same seed is 38.
    GameDriver g(panelGame({3}));
    ASSERT_EQ(g.start(), "");
    EXPECT_EQ(indexText(g.game.state.factIndex), "3 x 8");
}

TEST(GameStartTest, ClampsHandEditedSettingsIntoTheirRanges) {
    GameDriver g({"900", "0", "9", "1", "true", "false", "false", "false", "false", "false",
                  "false", "false", "false", "false"});
    ASSERT_EQ(g.start(), "");
    const auto& s = g.game.state;
    EXPECT_EQ(s.gameLength, 600);
    EXPECT_EQ(s.answerTime, 1);
    EXPECT_EQ(s.feedbackTime, 5);
    EXPECT_EQ(s.correctionTime, 2);
}

// What the choice may draw for a given score file and rows.
struct ChoiceCase {
    const char* name;
    std::vector<int> rows;
    std::function<std::string(int)> score; // by index
    std::function<bool(int, int)> allowed; // by factors
    int expectedMinScore;
    int expectedDistinct; // how many facts qualify
};

TEST(QuestionChoiceTest, DrawsOnlyQualifyingEnabledFactsAndReachesThemAll) {
    const ChoiceCase cases[] = {
        {"rows 2 and 5, scores 0",
         {2, 5},
         [](int) { return "0"; },
         [](int a, int b) { return a == 2 || b == 2 || a == 5 || b == 5; },
         0,
         36},
        {"only 3 x 4 at the lowest",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         [](int i) { return i == 34 ? "0" : "5"; },
         [](int a, int b) { return a == 3 && b == 4; },
         0,
         1},
        {"6 x 6 one below the rest",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         [](int i) { return i == 66 ? "3" : "4"; },
         [](int, int) { return true; },
         3,
         100},
        {"a disabled fact lowest of all",
         {7},
         [](int i) { return i == 55   ? "-4"
                            : i == 77 ? "2"
                                      : "3"; },
         [](int a, int b) { return a == 7 || b == 7; },
         2,
         19},
        {"two levels, only the lower two qualify",
         {9},
         [](int i) { return i == 99 ? "1"
                            : i % 2 ? "2"
                                    : "3"; },
         [](int a, int b) { return (a == 9 || b == 9) && factIndex(a, b) % 2 == 1; },
         1,
         14},
        {"every enabled score beyond the scan: all enabled",
         {2},
         [](int i) { return i == 22 ? "2147483647" : i % 3 ? "10002" : "40000"; },
         [](int a, int b) { return a == 2 || b == 2; },
         10000,
         19},
        {"10001 still qualifies beyond the scan",
         {4},
         [](int i) { return i == 44 || i == 14 ? "10001" : i == 41 ? "10000" : "10002"; },
         [](int a, int b) { return factIndex(a, b) == 44 || factIndex(a, b) == 14 ||
                                   factIndex(a, b) == 41; },
         10000,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lines scores;
        for (int i = 0; i < 100; ++i)
            scores.push_back(c.score(i));
        GameDriver g(settingsLines(120, 5, 2, 2, c.rows), scores);
        std::set<int> seen;
        for (int round = 0; round < 600; ++round) {
            ASSERT_EQ(g.start(), "");
            const auto& s = g.game.state;
            ASSERT_TRUE(c.allowed(s.factorA, s.factorB)) << s.factorA << " x " << s.factorB;
            ASSERT_EQ(s.product, s.factorA * s.factorB);
            ASSERT_EQ(s.factScore, std::stoi(c.score(s.factIndex)));
            seen.insert(s.factIndex);
        }
        EXPECT_EQ(g.game.state.minScore, c.expectedMinScore);
        EXPECT_EQ(static_cast<int>(seen.size()), c.expectedDistinct);
        // The rule a report tells in advance is the one the game draws by.
        ScoreTable table;
        for (int i = 0; i < 100; ++i)
            table[static_cast<std::size_t>(i)] = std::stoi(c.score(i));
        RowFlags rows;
        for (int r : c.rows)
            rows.set(r, true);
        const FactSet pool = nextDraw(table, rows);
        std::set<int> told;
        for (int i = 0; i < 100; ++i)
            if (pool[static_cast<std::size_t>(i)]) told.insert(i);
        EXPECT_EQ(told, seen);
    }
}

// A report may not know every score; what it cannot read takes no part,
// neither as the lowest nor as a candidate.
TEST(QuestionChoiceTest, UnknownScoresTakeNoPartInTheRule) {
    RowFlags rows;
    rows.set(3, true);
    ScoreTable scores;
    scores.fill(4);
    scores[34] = std::nullopt; // unreadable
    scores[35] = 3;
    scores[36] = std::nullopt;
    const FactSet pool = nextDraw(scores, rows);
    std::vector<int> in;
    for (int i = 0; i < 100; ++i)
        if (pool[static_cast<std::size_t>(i)]) in.push_back(i);
    EXPECT_EQ(lowestEnabledScore(scores, rows), 3);
    EXPECT_EQ(in.size(), 17u) << "the 19 facts of row 3 less the two unknown ones";
    EXPECT_FALSE(pool[34] || pool[36]);
    scores.fill(std::nullopt);
    EXPECT_EQ(nextDraw(scores, rows), FactSet{}) << "nothing known, nothing to draw";
}

TEST(QuestionChoiceTest, ScoresBeyondTheScanStillYieldAProblem) {
    // The scan finds nothing below 10000; 2 x 2 at 10001 still qualifies.
    Lines scores(100, "20000");
    scores[22] = "10001";
    GameDriver g(settingsLines(120, 5, 1, 2, {2}), scores);
    ASSERT_EQ(g.start(), "");
    EXPECT_EQ(g.game.state.minScore, 10000);
    EXPECT_EQ(g.game.state.factIndex, 22);
    // Raised to 10002 nothing qualifies any more; the next choice must not hang.
    ASSERT_EQ(g.answer("4"), "");
    g.tick();
    EXPECT_TRUE(g.window.Edit1.enabled);
    EXPECT_TRUE(g.game.state.factorA == 2 || g.game.state.factorB == 2);
}

TEST(AnswerTest, RightAnswerShowsTheVerdictUntilFeedbackTime) {
    GameDriver g(panelGame({3}), onlyFact(34));
    ASSERT_EQ(g.start(), "");
    const auto& w = g.window;
    ASSERT_EQ(g.answer("12"), "");
    EXPECT_EQ(w.Label12.text, "RICHTIG");
    EXPECT_TRUE(w.Label12.visible);
    EXPECT_EQ(w.Label6.text, "1");
    EXPECT_FALSE(w.Edit1.enabled);
    EXPECT_EQ(w.Edit1.text, "12") << "keeps the typed number";
    EXPECT_EQ(w.ListBox1.line(34), "1");
    EXPECT_EQ(g.game.state.minScore, 1) << "rescanned after the raise";

    g.tick();
    EXPECT_EQ(w.Label12.text, "RICHTIG");
    EXPECT_TRUE(w.Label12.visible);
    EXPECT_EQ(w.Label4.text, "1 s");
    g.tick();
    EXPECT_FALSE(w.Label12.visible);
    EXPECT_TRUE(w.Edit1.enabled);
    EXPECT_EQ(w.Edit1.text, "");
    EXPECT_EQ(w.events.back(), "focus Edit1");
}

TEST(AnswerTest, AcceptedAnswerForms) {
    const std::pair<const char*, const char*> cases[] = {
        {"12", "RICHTIG"}, {"  12", "RICHTIG"}, {"+12", "RICHTIG"},
        {"$C", "RICHTIG"}, {"0xc", "RICHTIG"},  {"X0C", "RICHTIG"},
        {"13", "FALSCH"},  {"-12", "FALSCH"},   {"$FFFFFFFF", "FALSCH"}};
    for (const auto& [text, verdict] : cases) {
        GameDriver g(panelGame({3}), onlyFact(34));
        ASSERT_EQ(g.start(), "");
        EXPECT_EQ(g.answer(text), "") << text;
        EXPECT_EQ(g.window.Label12.text, verdict) << text;
    }
}

TEST(AnswerTest, WrongAnswerShowsTheProductAndLowersTheScoreWhenTheCorrectionEnds) {
    for (const auto& [before, after] :
         {std::pair{"3", "2"}, {"0", "0"}, {"00", "0"}, {"-3", "-3"}}) {
        SCOPED_TRACE(before);
        Lines scores(100, "7");
        scores[34] = before; // the only fact of row 3 to qualify
        GameDriver g(panelGame({3}), scores);
        ASSERT_EQ(g.start(), "");
        ASSERT_EQ(g.game.state.factIndex, 34);
        const auto& w = g.window;

        ASSERT_EQ(g.answer("21"), "");
        EXPECT_EQ(w.Label12.text, "FALSCH");
        EXPECT_TRUE(w.Label12.visible);
        EXPECT_TRUE(w.Label11.visible);
        EXPECT_EQ(w.Edit1.text, "12");
        EXPECT_FALSE(w.Edit1.enabled);
        EXPECT_EQ(w.Label8.text, "1");
        EXPECT_EQ(w.ListBox1.line(34), before) << "not lowered yet";

        g.tick();
        EXPECT_TRUE(w.Label11.visible);
        EXPECT_EQ(w.Edit1.text, "12");
        g.tick();
        EXPECT_EQ(w.ListBox1.line(34), after);
        EXPECT_FALSE(w.Label11.visible);
        EXPECT_FALSE(w.Label12.visible);
        EXPECT_TRUE(w.Edit1.enabled);
        EXPECT_EQ(w.Edit1.text, "");
        EXPECT_EQ(g.game.state.missedIndex, 34);
    }
}

TEST(AnswerTest, NoAnswerInTimeIsTooSlow) {
    Lines scores(100, "9");
    scores[34] = "3"; // the only fact of row 3 to qualify
    GameDriver g(settingsLines(120, 3, 2, 4, {3}), scores);
    ASSERT_EQ(g.start(), "");
    const auto& w = g.window;
    g.tick(2);
    EXPECT_TRUE(w.Edit1.enabled);
    g.tick();
    EXPECT_EQ(w.Label12.text, "ZU LANGSAM");
    EXPECT_TRUE(w.Label12.visible);
    EXPECT_TRUE(w.Label11.visible);
    EXPECT_EQ(w.Label10.text, "1");
    EXPECT_EQ(w.Edit1.text, "12");
    EXPECT_FALSE(w.Edit1.enabled);
    g.tick(3);
    EXPECT_EQ(w.ListBox1.line(34), "3");
    EXPECT_FALSE(w.Edit1.enabled);
    g.tick();
    EXPECT_TRUE(w.Edit1.enabled) << "next problem after correctionTime";
    EXPECT_EQ(w.ListBox1.line(34), "2");
    EXPECT_EQ(g.game.state.missedIndex, 34);
}

TEST(AnswerTest, RejectedTextLeavesTheProblemOpenAndRestartsItsTime) {
    GameDriver g(panelGame({3}), onlyFact(34));
    ASSERT_EQ(g.start(), "");
    const auto& w = g.window;
    g.tick(3);
    for (const char* bad : {"12a", "", "12 ", "1.0"}) {
        EXPECT_EQ(g.answer(bad), std::string("'") + bad + "' is not a valid integer value");
        EXPECT_TRUE(w.Edit1.enabled);
        EXPECT_EQ(w.Edit1.text, bad);
        EXPECT_FALSE(w.Label12.visible);
    }
    g.tick(4);
    EXPECT_TRUE(w.Edit1.enabled) << "the last Enter restarted the problem's time";
    EXPECT_EQ(w.Label4.text, "7 s");
    g.tick();
    EXPECT_EQ(w.Label12.text, "ZU LANGSAM");
}

TEST(AnswerTest, OnlyEnterJudgesAndOnlyWhileAnAnswerIsAwaited) {
    GameDriver g(panelGame({3}), onlyFact(34));
    ASSERT_EQ(g.start(), "");
    g.window.Edit1.text = "12";
    g.game.Edit1KeyDown('A');
    g.game.Edit1KeyDown(9);
    EXPECT_TRUE(g.window.Edit1.enabled);
    g.game.Edit1KeyDown(kEnter);
    EXPECT_EQ(g.window.Label6.text, "1");
    g.game.Edit1KeyDown(kEnter);
    EXPECT_EQ(g.window.Label6.text, "1") << "a second Enter on the verdict counts nothing";
}

// The repeat of a missed fact, step by step: each row is what happens to the
// problem at hand, the repeat counter after its verdict or correction has
// ended, and which problem comes next.
TEST(RepeatTest, MissedFactComesBackAfterTheNextRightAnswer) {
    enum Event { Right, Wrong, Late };
    struct Step {
        Event event;
        const char* name; // a name for the problem at hand, to recognise it later
        int counterAfter;
        const char* next; // the named problem asked again, or "" for a drawn one
    };
    const Step trace[] = {
        {Right, "", 101, ""}, {Wrong, "F", 1, ""}, {Right, "G", 10, "F"}, {Right, "", 11, ""},
        {Late, "H", 1, ""},   {Wrong, "J", 1, ""}, {Right, "K", 10, "J"},
    };
    GameDriver g(settingsLines(600, 3, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(g.start(), "");
    ASSERT_EQ(g.game.state.repeatCounter, 100);
    std::map<std::string, int> named;
    for (const auto& step : trace) {
        SCOPED_TRACE(step.name);
        named[step.name] = g.game.state.factIndex;
        switch (step.event) {
        case Right:
            ASSERT_EQ(g.answerRight(), "");
            g.tick(1); // feedbackTime
            break;
        case Wrong:
            ASSERT_EQ(g.answerWrong(), "");
            g.tick(2); // correctionTime
            break;
        case Late:
            g.tick(3 + 2); // answerTime, then correctionTime
            break;
        }
        EXPECT_EQ(g.game.state.repeatCounter, step.counterAfter);
        if (*step.next) {
            EXPECT_EQ(g.game.state.factIndex, named.at(step.next));
        }
        const auto [a, b] = factors(g.game.state.factIndex);
        EXPECT_EQ(g.window.lfa1.text, std::to_string(a));
        EXPECT_EQ(g.window.lfa2.text, std::to_string(b));
        EXPECT_EQ(g.product(), a * b);
        EXPECT_TRUE(g.window.Edit1.enabled);
    }
    EXPECT_EQ(g.window.Label6.text, "4");
    EXPECT_EQ(g.window.Label8.text, "2");
    EXPECT_EQ(g.window.Label10.text, "1");
}

TEST(GameEndTest, ThirtySecondGameEndsOnTheThirtiethTick) {
    // 3 x 4 is the only fact to ask: right at once, late at tick 21, asked
    // again at 23 and still open when the game ends.
    GameDriver g(row3(), onlyFact(34));
    ASSERT_EQ(g.start(), "");
    const auto& w = g.window;
    ASSERT_EQ(g.answer("12"), "");
    g.tick(29);
    ASSERT_TRUE(w.timerOn());
    EXPECT_EQ(w.Label4.text, "29 s");
    EXPECT_TRUE(w.Edit1.enabled);
    g.window.events.clear();

    g.tick();
    EXPECT_EQ(w.events, (Lines{"timer off", "message: Die Übungsszeit ist abgelaufen"}));
    EXPECT_EQ(w.Label4.text, "30 s");
    EXPECT_TRUE(g.game.state.gameOver);
    EXPECT_EQ(g.game.state.elapsedSeconds, 0);
    EXPECT_EQ(w.lfa1.text + w.lfa2.text + w.Edit1.text, "");
    EXPECT_FALSE(w.Edit1.enabled);
    EXPECT_FALSE(w.Label12.visible);
    EXPECT_TRUE(w.Button1.enabled && w.Button2.enabled && w.Button4.enabled);
    EXPECT_EQ(g.game.state.correctionSeconds, 100);
    EXPECT_EQ(g.game.state.feedbackSeconds, 1000);
    EXPECT_EQ(g.game.state.repeatCounter, 100);

    Lines scores = onlyFact(34);
    EXPECT_EQ(g.fileLines(kScoreFile), scores) << "raised once, lowered once";
    EXPECT_EQ(g.fileLines(kResultsFile),
              Lines{"24.06.2004 10:15:07 Uhr: Zeit: 30  //  Richtig: 1  //   Falsch: 0 // zu "
                    "langsam: 1"});
    EXPECT_EQ(g.dir.read(kScoreFile), crlf(scores));

    ASSERT_EQ(g.start(), "");
    EXPECT_EQ(w.Label4.text, "0");
    EXPECT_EQ(w.Label6.text, "0") << "the counts of the last game are reset";
    EXPECT_EQ(w.Label10.text, "0");
    g.tick(30);
    EXPECT_EQ(g.fileLines(kResultsFile).size(), 2u) << "the log grows by one line a game";
}

TEST(GameEndTest, TheGameIsStoredBeforeTheMessageWaits) {
    GameDriver g(settingsLines(30, 20, 1, 10, {3}), onlyFact(34));
    ASSERT_EQ(g.start(), "");
    ASSERT_EQ(g.answer("12"), ""); // late at tick 21, still in correction at the end
    Lines scoresAtMessage;
    Lines resultsAtMessage;
    g.window.whileMessageShown = [&] {
        scoresAtMessage = g.fileLines(kScoreFile);
        resultsAtMessage = g.fileLines(kResultsFile);
        g.clock.time += std::chrono::minutes(5); // the child takes a while to close it
    };
    g.tick(30);
    ASSERT_EQ(scoresAtMessage.size(), 100u);
    EXPECT_EQ(scoresAtMessage[34], "1");
    EXPECT_EQ(resultsAtMessage,
              Lines{"24.06.2004 10:15:07 Uhr: Zeit: 30  //  Richtig: 1  //   Falsch: 0 // zu "
                    "langsam: 1"})
        << "the line carries the time the game ended";
    EXPECT_EQ(g.fileLines(kResultsFile), resultsAtMessage) << "nothing is written after it";
}

TEST(GameEndTest, AFactStillInCorrectionKeepsItsScore) {
    Lines scores(100, "9");
    scores[34] = "3";
    GameDriver g(settingsLines(30, 20, 1, 10, {3}), scores);
    ASSERT_EQ(g.start(), "");
    const auto& w = g.window;
    g.tick(20); // late; its correction would end at tick 30
    ASSERT_EQ(w.Label12.text, "ZU LANGSAM");
    g.tick(10);
    EXPECT_FALSE(w.timerOn());
    EXPECT_EQ(g.fileLines(kScoreFile)[34], "3");
    EXPECT_TRUE(w.Label11.visible) << "the memo stays up after the end";

    ASSERT_EQ(g.start(), "");
    EXPECT_TRUE(w.Label11.visible) << "and through the next start";
    ASSERT_EQ(g.answer("12"), "");
    EXPECT_TRUE(w.Label11.visible) << "a right answer does not hide it";
    g.tick();
    EXPECT_FALSE(w.Label11.visible) << "the first verdict's end does";
}

TEST(GameEndTest, AProblemRunningOutInTheLastSecondIsNotLate) {
    GameDriver g(settingsLines(30, 10, 1, 2, {3}), onlyFact(34));
    ASSERT_EQ(g.start(), "");
    g.tick(19);
    ASSERT_EQ(g.window.Label10.text, "1"); // late at tick 10, asked again at 12
    ASSERT_EQ(g.answer("12"), "");
    g.tick(); // tick 20: the next problem, due at tick 30
    g.tick(10);
    EXPECT_FALSE(g.window.timerOn());
    EXPECT_EQ(g.game.state.slowCount, 1);
}

TEST(GameEndTest, ScoreLinesBeyondTheHundredthAreCarriedAlong) {
    Lines scores = onlyFact(34);
    scores.push_back("Notiz");
    scores.push_back(" 7");
    GameDriver g(row3(), scores);
    ASSERT_EQ(g.start(), "");
    ASSERT_EQ(g.answer("12"), "");
    g.tick(30);
    Lines expected = scores; // 3 x 4 raised, then lowered after running late at tick 21
    expected[34] = "0";
    EXPECT_EQ(g.fileLines(kScoreFile), expected);
}

} // namespace
} // namespace kalumo
