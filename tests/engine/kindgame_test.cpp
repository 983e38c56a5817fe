// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A child's game over the kinds a teacher chose: the share of kinds by
// turn, the rows of division, the facts with 0 alone, the missed fact
// asked again across kinds, each kind's score file, the answer log's
// operation and the game log's kinds; and a choice of the Malaufgaben
// alone playing exactly as a folder without a choice.

#include "convert.h"
#include "driver.h"
#include "gamereads.h"
#include "hint.h"
#include "kinds.h"
#include "linefile.h"

#include <gtest/gtest.h>

#include <map>

namespace kalumo {
namespace {

using test::GameDriver;
using test::settingsLines;
using Lines = std::vector<std::string>;

using test::factOfAnswer;
using test::loggedAnswers;

// Each kind's file after the game: every answer one step from where the
// file stood, up for a right one, down (never below 0) for any other.
void expectScores(const GameDriver& g, const std::vector<AnswerRecord>& answers, int timesStart) {
    std::map<std::pair<int, int>, int> scores;
    for (const auto& r : answers) {
        const Fact fact = factOfAnswer(r);
        auto [it, fresh] = scores.try_emplace({kindNumber(fact.kind), fact.line},
                                              fact.kind == Kind::Times ? timesStart : 0);
        it->second += r.verdict == AnswerRecord::Verdict::Right ? 1 : it->second > 0 ? -1 : 0;
    }
    for (Kind kind : kKinds) {
        if (!g.dir.exists(scoreRule(kind).name)) continue;
        const Lines lines = g.fileLines(scoreRule(kind).name);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(factCount(kind))) << kindWord(kind);
        for (int line = 0; line < factCount(kind); ++line) {
            const auto it = scores.find({kindNumber(kind), line});
            EXPECT_EQ(lineToInt(lines[static_cast<std::size_t>(line)]),
                      it != scores.end()    ? it->second
                      : kind == Kind::Times ? timesStart
                                            : 0)
                << kindWord(kind) << " line " << line + 1;
        }
    }
}

// Plays `turns` problems right, one feedback tick each, then ends the game.
void playRight(GameDriver& g, int turns) {
    for (int i = 0; i < turns; ++i) {
        ASSERT_EQ(g.answerRight(), "");
        g.tick(1);
    }
    g.tick(200);
    ASSERT_FALSE(g.window.timerOn());
}

TEST(KindGameTest, AMixedGameTakesTheKindsInTurnAndKeepsEachKindsScores) {
    GameDriver g(settingsLines(30, 20, 1, 2, {7}), Lines(100, "3"), true);
    g.dir.write(kKindsFile, "mal\r\ngeteilt\r\nnull\r\n");
    ASSERT_EQ(g.start(), "");
    playRight(g, 20);
    EXPECT_TRUE(g.errors.empty());

    const auto answers = loggedAnswers(g);
    ASSERT_EQ(answers.size(), 20u);
    const Kind round[] = {Kind::Times, Kind::Division, Kind::Times, Kind::Division, Kind::Zero};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const AnswerRecord& r = answers[i];
        const Fact fact = factOfAnswer(r);
        EXPECT_EQ(fact.kind, round[i % 5]) << i;
        if (fact.kind == Kind::Times) {
            EXPECT_TRUE(r.a == 7 || r.b == 7) << r.a << " · " << r.b;
        }
        if (fact.kind == Kind::Division) {
            EXPECT_EQ(r.b, 7) << "a division belongs to the row of its divisor";
            EXPECT_EQ(r.a % 7, 0);
        }
        if (r.op == AnswerRecord::Op::Divided) {
            EXPECT_NE(r.b, 0) << "never : 0";
        }
    }
    ASSERT_TRUE(g.dir.exists(kDivisionScoreFile) && g.dir.exists(kZeroScoreFile));
    expectScores(g, answers, 3);
    const Lines records = readLines(g.dir.file(kGameLogFile));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[1].ends_with(";mal+geteilt+null")) << records[1];
    EXPECT_EQ(parseGameRecordLine(records[1])->kinds, "mal+geteilt+null");
}

// The window's problem line reads what the answer log says: "42 : 7" as
// 42 and 7, the result typed as the product is.
TEST(KindGameTest, TheWindowShowsTheDividendFirstAndTheResultIsTheAnswer) {
    GameDriver g(settingsLines(60, 20, 1, 2, {}), Lines(100, "0"), true);
    g.dir.write(kKindsFile, "geteilt 9\r\n");
    ASSERT_EQ(g.start(), "") << "division's own rows need no multiplication row";
    for (int i = 0; i < 6; ++i) {
        const int dividend = textToInt(g.window.lfa1.text);
        EXPECT_EQ(g.window.lfa2.text, "9");
        EXPECT_EQ(dividend % 9, 0);
        EXPECT_EQ(g.product(), dividend / 9);
        ASSERT_EQ(g.answerRight(), "");
        g.tick(1);
    }
    g.tick(200);
    for (const auto& r : loggedAnswers(g)) {
        EXPECT_EQ(r.op, AnswerRecord::Op::Divided);
        EXPECT_EQ(r.b, 9);
    }
    EXPECT_FALSE(g.dir.exists(kZeroScoreFile));
    EXPECT_TRUE(readLines(g.dir.file(kGameLogFile))[1].ends_with(";geteilt"));
}

// The facts with 0 alone: no row needed, all 31 and only them, never ": 0".
TEST(KindGameTest, TheFactsWithNoughtAloneNeedNoRow) {
    GameDriver g(settingsLines(45, 20, 1, 2, {}), Lines(100, "0"), true);
    g.dir.write(kKindsFile, "null\r\n");
    ASSERT_EQ(g.start(), "");
    playRight(g, 40);
    const auto answers = loggedAnswers(g);
    ASSERT_EQ(answers.size(), 40u);
    for (const auto& r : answers) {
        EXPECT_EQ(factOfAnswer(r).kind, Kind::Zero);
        EXPECT_TRUE(r.op == AnswerRecord::Op::Times || r.b != 0) << r.a << " : " << r.b;
    }
    EXPECT_EQ(g.fileLines(kScoreFile), Lines(100, "0")) << "no multiplication was asked";
    Lines zero = g.fileLines(kZeroScoreFile);
    int sum = 0;
    for (const auto& line : zero)
        sum += lineToInt(line);
    EXPECT_EQ(sum, 40);

    // Nothing to ask: division by rows none of which is chosen, and no 0.
    GameDriver none(settingsLines(60, 20, 1, 2, {}), Lines(100, "0"), true);
    none.dir.write(kKindsFile, "geteilt\r\n");
    EXPECT_EQ(none.start(), "");
    ASSERT_EQ(none.window.messages.size(), 1u);
    EXPECT_EQ(none.window.messages[0], kNothingToAsk);
    EXPECT_FALSE(none.window.timerOn());
}

// A fact missed comes back after the next right answer, whatever its kind,
// marked as asked again; its score went down in its own file.
TEST(KindGameTest, AMissedFactComesBackAfterTheNextRightAnswerAcrossKinds) {
    GameDriver g(settingsLines(30, 20, 1, 2, {4}), Lines(100, "2"), true);
    g.dir.write(kKindsFile, "mal\r\ngeteilt\r\n");
    ASSERT_EQ(g.start(), "");
    ASSERT_EQ(g.answerWrong(), ""); // a multiplication
    g.tick(2);                      // the correction's time
    ASSERT_EQ(g.answerRight(), ""); // a division
    g.tick(1);
    ASSERT_EQ(g.answerRight(), ""); // the missed multiplication again
    g.tick(1);
    while (g.window.timerOn()) {
        g.answerRight();
        g.tick(1);
    }
    const auto answers = loggedAnswers(g);
    ASSERT_GE(answers.size(), 3u);
    EXPECT_EQ(factOfAnswer(answers[0]).kind, Kind::Times);
    EXPECT_EQ(factOfAnswer(answers[1]).kind, Kind::Division);
    EXPECT_EQ(factOfAnswer(answers[2]), factOfAnswer(answers[0]));
    EXPECT_TRUE(answers[2].repeat);
    EXPECT_FALSE(answers[1].repeat);
    expectScores(g, answers, 2);
    for (std::size_t i = 3; i < answers.size(); ++i)
        EXPECT_EQ(answers[i].verdict, AnswerRecord::Verdict::Right);
}

// A missed fact comes back after the next right answer, whatever kind the
// turn had; the turn counts as taken. A second miss before a right answer
// replaces the first, and a fact missed again when it comes back comes back
// again.
TEST(KindGameTest, AMissedFactComesBackAcrossKindsInTheTurnItTakes) {
    GameDriver g(settingsLines(120, 20, 1, 2, {4}), Lines(100, "0"), true);
    g.dir.write(kKindsFile, "mal\r\ngeteilt\r\nnull\r\n");
    ASSERT_EQ(g.start(), "");
    const auto right = [&] {
        ASSERT_EQ(g.answerRight(), "");
        g.tick(1);
    };
    const auto wrong = [&] {
        ASSERT_EQ(g.answerWrong(), "");
        g.tick(2);
    };
    for (int i = 0; i < 4; ++i)
        right(); // mal geteilt mal geteilt
    const Fact missed = test::shownFact(g);
    ASSERT_EQ(missed.kind, Kind::Zero);
    wrong();
    EXPECT_EQ(test::shownFact(g).kind, Kind::Times) << "the next problem is drawn as always";
    right();
    EXPECT_EQ(test::shownFact(g), missed) << "in the division's turn";
    right();
    EXPECT_EQ(test::shownFact(g).kind, Kind::Times) << "the round went on";
    right();
    EXPECT_EQ(test::shownFact(g).kind, Kind::Division);
    right();

    wrong(); // the first
    const Fact second = test::shownFact(g);
    wrong();
    right(); // between
    EXPECT_EQ(test::shownFact(g), second);

    wrong(); // missed again when it comes back
    right();
    EXPECT_EQ(test::shownFact(g), second);
    ASSERT_TRUE(g.window.timerOn());
}

// A calm correction of a division shows the multiplication's dots and
// says why; one of a fact with 0 has no dots.
TEST(KindGameTest, ACalmCorrectionHintsFromTheMultiplication) {
    for (const char* kinds : {"geteilt 6\r\n", "null\r\n"}) {
        SCOPED_TRACE(kinds);
        GameDriver g(settingsLines(60, 20, 1, 2, {}), Lines(100, "0"), true);
        g.dir.write(kKindsFile, kinds);
        ChildFolder(g.folder).saveCalm(true);
        ASSERT_EQ(g.start(), "");
        const int left = textToInt(g.window.lfa1.text);
        const int right = textToInt(g.window.lfa2.text);
        const int result = g.product();
        ASSERT_EQ(g.answerWrong(), "");
        const auto& hint = g.window.Hint;
        ASSERT_TRUE(hint.visible);
        if (kinds[0] == 'g') {
            ASSERT_TRUE(hint.picture);
            EXPECT_EQ(hint.picture->parts, hintPlan(result, 6).picture.parts)
                << "the multiplication's picture";
            EXPECT_TRUE(hint.sentence.starts_with(
                std::to_string(left) + " : 6 = " + std::to_string(result) + ", denn " +
                std::to_string(result) + " · 6 = " + std::to_string(left) + "."))
                << hint.sentence;
        } else {
            ASSERT_TRUE(hint.picture);
            EXPECT_EQ(hint.picture->columns, 0) << "no dots";
            EXPECT_NE(hint.sentence.find("ist nichts"), std::string::npos) << hint.sentence;
            EXPECT_TRUE(left == 0 || right == 0);
        }
        // Typed right, the game goes on, the score one step down at most.
        ASSERT_EQ(g.answer(std::to_string(result)), "");
        EXPECT_FALSE(g.window.Hint.visible);
        EXPECT_TRUE(g.window.Edit1.enabled);
    }
}

// A choice of the Malaufgaben alone is no choice at all: the same draws,
// files and window as a folder without aufgaben.txt, for the same clock.
TEST(KindGameTest, TheMalaufgabenAlonePlayAsWithoutAChoice) {
    const auto play = [](bool chosen) {
        GameDriver g(settingsLines(40, 20, 1, 2, {2, 3, 8}), Lines(100, "1"), true);
        if (chosen) g.dir.write(kKindsFile, "mal\r\n");
        Lines seen;
        EXPECT_EQ(g.start(), "");
        for (int i = 0; i < 12 && g.window.timerOn(); ++i) {
            seen.push_back(g.window.lfa1.text + "·" + g.window.lfa2.text);
            if (i % 3 == 1) {
                g.answerWrong();
                g.tick(2);
            } else {
                g.answerRight();
                g.tick(1);
            }
        }
        g.tick(200);
        seen.push_back(test::crlf(g.fileLines(kScoreFile)));
        seen.push_back(g.dir.read(kAnswerLogFile));
        seen.push_back(g.dir.read(kGameLogFile));
        seen.push_back(g.dir.exists(kDivisionScoreFile) || g.dir.exists(kZeroScoreFile) ? "made"
                                                                                        : "none");
        return seen;
    };
    const Lines without = play(false);
    EXPECT_EQ(play(true), without);
    EXPECT_EQ(without.back(), "none");
    EXPECT_EQ(without[without.size() - 2].find("mal"), std::string::npos)
        << "no kinds' column for the Malaufgaben alone";
}

} // namespace
} // namespace kalumo
