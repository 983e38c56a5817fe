// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A game whose last answer is wrong or late, its correction cut off by the
// end: in a child's window every score file is the answer log replayed from
// the game's starting scores, in every kind; the program started in a
// folder leaves that last fact's score as it was.

#include "answerlog.h"
#include "convert.h"
#include "driver.h"
#include "gamereads.h"
#include "kinds.h"
#include "linefile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kalumo {
namespace {

using test::crlf;
using test::GameDriver;
using test::settingsLines;
using Lines = std::vector<std::string>;
using Verdict = AnswerRecord::Verdict;

struct Answer {
    Fact fact;
    Verdict verdict;
};

std::vector<Answer> answersInLog(const GameDriver& g) {
    std::vector<Answer> answers;
    for (const AnswerRecord& r : test::loggedAnswers(g))
        answers.push_back({test::factOfAnswer(r), r.verdict});
    return answers;
}

// Each kind's file as the answers leave it: +1 right, −1 wrong or late,
// never below 0.
std::map<Kind, Lines> replayed(std::map<Kind, Lines> files, const std::vector<Answer>& answers) {
    for (const Answer& a : answers) {
        std::string& line = files.at(a.fact.kind).at(static_cast<std::size_t>(a.fact.line));
        const int score = textToInt(line);
        line = intToText(a.verdict == Verdict::Right ? score + 1 : score > 0 ? score - 1 : 0);
    }
    return files;
}

struct Case {
    const char* name;
    const char* kinds; // aufgaben.txt, or nullptr for none
    bool child;
    Verdict last;
};

TEST(CutOffCorrectionTest, ScoreFilesReplayTheAnswersWhateverTheLastAnswer) {
    const Case cases[] = {
        {"Malaufgaben, last wrong", nullptr, true, Verdict::Wrong},
        {"Malaufgaben, last late", nullptr, true, Verdict::Late},
        {"Geteiltaufgaben, last wrong", "geteilt\r\n", true, Verdict::Wrong},
        {"Geteiltaufgaben, last late", "geteilt\r\n", true, Verdict::Late},
        {"Aufgaben mit 0, last wrong", "null\r\n", true, Verdict::Wrong},
        {"Aufgaben mit 0, last late", "null\r\n", true, Verdict::Late},
        {"all three kinds, last wrong", "mal\r\ngeteilt\r\nnull\r\n", true, Verdict::Wrong},
        {"all three kinds, last late", "mal\r\ngeteilt\r\nnull\r\n", true, Verdict::Late},
        {"program started in a folder, last wrong", nullptr, false, Verdict::Wrong},
        {"program started in a folder, last late", nullptr, false, Verdict::Late},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 30 s, 5 s an answer, a correction of 10 s: one begun after 20 s
        // outlasts the game.
        Lines times(100, "1");
        times[0] = times[37] = "0";
        GameDriver g(settingsLines(30, 5, 1, 10, {3, 7, 10}), times, c.child);
        std::map<Kind, Lines> start{{Kind::Times, times}};
        if (c.kinds) {
            g.dir.write(kKindsFile, c.kinds);
            Lines division(100, "1"), zero(kZeroFacts, "1");
            division[3] = zero[4] = "0";
            g.dir.write(kDivisionScoreFile, crlf(division));
            g.dir.write(kZeroScoreFile, crlf(zero));
            start.emplace(Kind::Division, division);
            start.emplace(Kind::Zero, zero);
        }
        ASSERT_EQ(g.start(), "");

        // Right answers and a wrong one whose correction ends in time, then
        // the last answer, after 20 s.
        std::vector<Answer> played;
        auto answer = [&](Verdict verdict) {
            played.push_back({test::shownFact(g), verdict});
            if (verdict == Verdict::Right) {
                ASSERT_EQ(g.answerRight(), "");
                g.tick(1);
            } else if (verdict == Verdict::Wrong) {
                ASSERT_EQ(g.answerWrong(), "");
            } else {
                g.tick(5);
                ASSERT_EQ(g.window.Label12.text, "ZU LANGSAM");
            }
        };
        answer(Verdict::Right);
        answer(Verdict::Wrong);
        g.tick(10);
        while (g.game.state.elapsedSeconds < 20)
            answer(Verdict::Right);
        answer(c.last);
        ASSERT_TRUE(g.window.timerOn()) << "the last answer's correction has begun";
        g.tick(30);
        ASSERT_FALSE(g.window.timerOn());
        EXPECT_TRUE(g.errors.empty());

        // The results line counts the last answer, whatever the program.
        const Lines results = g.fileLines(kResultsFile);
        ASSERT_EQ(results.size(), 1u);
        const std::string counted = c.last == Verdict::Wrong ? "Falsch: 2" : "zu langsam: 1";
        EXPECT_NE(results[0].find(counted), std::string::npos) << results[0];

        std::vector<Answer> replay = played;
        if (c.child) {
            const std::vector<Answer> logged = answersInLog(g);
            ASSERT_EQ(logged.size(), played.size());
            for (std::size_t i = 0; i < logged.size(); ++i) {
                EXPECT_EQ(logged[i].fact, played[i].fact) << i;
                EXPECT_EQ(logged[i].verdict, played[i].verdict) << i;
            }
            replay = logged;
        } else {
            // Its rule: a correction cut off by the end lowers nothing.
            replay.pop_back();
        }
        const auto expected = replayed(start, replay);
        for (const auto& [kind, lines] : expected) {
            SCOPED_TRACE(kindWord(kind));
            EXPECT_EQ(g.fileLines(scoreRule(kind).name), lines);
        }
        const Fact last = played.back().fact;
        const int before = textToInt(start.at(last.kind)[static_cast<std::size_t>(last.line)]);
        const int after =
            textToInt(g.fileLines(scoreRule(last.kind).name)[static_cast<std::size_t>(last.line)]);
        // The last fact was asked before only if it came up again: its
        // score then counts those answers too, which the replay above holds.
        if (std::count_if(played.begin(), played.end(),
                          [&](const Answer& a) { return a.fact == last; }) == 1) {
            EXPECT_EQ(after, c.child ? std::max(0, before - 1) : before) << "the last fact's score";
        }
    }
}

} // namespace
} // namespace kalumo
