// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// What a screen reader hears of every fact of every kind, as a game leaves
// the window model: the problem in words and whole, each verdict with the
// product and the reminder the child sees, the calm hint with what to type;
// none of it with a sign a German synthesizer would say as a word.

#include "childfolder.h"
#include "driver.h"
#include "kinds.h"
#include "speech.h"
#include "tempdir.h"
#include "unheard.h"

#include <gtest/gtest.h>

#include <functional>

namespace kalumo {
namespace {

using test::GameDriver;
using test::readOutSign;
using test::settingsLines;
using Lines = std::vector<std::string>;

// A game whose only weak fact is `fact`: every problem asks it.
std::unique_ptr<GameDriver> gameOf(const Fact& fact, bool calm) {
    const Operation o = operationOf(fact);
    Lines times(100, "5");
    std::vector<int> rows;
    if (fact.kind == Kind::Times) {
        times[static_cast<std::size_t>(fact.line)] = "0";
        rows = {o.left, o.right};
    }
    auto g = std::make_unique<GameDriver>(settingsLines(600, 3, 1, 2, rows), times, true);
    if (fact.kind != Kind::Times) {
        Lines scores(static_cast<std::size_t>(factCount(fact.kind)), "5");
        scores[static_cast<std::size_t>(fact.line)] = "0";
        const bool division = fact.kind == Kind::Division;
        g->dir.write(division ? kDivisionScoreFile : kZeroScoreFile, test::crlf(scores));
        g->dir.write(kKindsFile, division ? "geteilt " + std::to_string(o.right) + "\r\n"
                                          : std::string("null\r\n"));
    }
    ChildFolder(g->folder).saveCalm(calm);
    return g;
}

std::string problemHeard(const GameDriver& g) {
    return problemSpeech(g.window, g.correcting());
}
std::string verdictHeard(const GameDriver& g) {
    return verdictSpeech(g.window, g.game.state.product);
}

// Ticks until `done`, at most as long as a verdict and a problem take here.
void tickUntil(GameDriver& g, const std::function<bool()>& done) {
    for (int i = 0; i < 10 && !done(); ++i)
        g.tick();
}

TEST(SpeechTest, EveryFactOfEveryKindIsHeardInWords) {
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line) {
            const Fact fact{kind, line};
            const Operation o = operationOf(fact);
            const std::string problem =
                std::to_string(o.left) +
                (o.op == Operation::Op::Divided ? " geteilt durch " : " mal ") +
                std::to_string(o.right);
            const std::string product = std::to_string(o.result);
            SCOPED_TRACE(problem);
            std::vector<std::string> heard;

            auto timed = gameOf(fact, false);
            ASSERT_EQ(timed->start(), "");
            EXPECT_EQ(problemHeard(*timed), problem);
            EXPECT_EQ(verdictHeard(*timed), "");
            ASSERT_EQ(timed->answerWrong(), "");
            EXPECT_EQ(problemHeard(*timed), "") << "no problem while the correction shows";
            EXPECT_EQ(verdictHeard(*timed), "FALSCH, " + product + ". Merke dir die Aufgabe.");
            tickUntil(*timed, [&] { return !problemHeard(*timed).empty(); });
            EXPECT_EQ(problemHeard(*timed), problem);
            ASSERT_EQ(timed->answerRight(), "");
            EXPECT_EQ(verdictHeard(*timed), "RICHTIG");
            tickUntil(*timed, [&] { return !problemHeard(*timed).empty(); });
            heard.push_back(problemHeard(*timed));
            tickUntil(*timed, [&] { return timed->window.Label12.text == "ZU LANGSAM"; });
            EXPECT_EQ(verdictHeard(*timed), "ZU LANGSAM, " + product + ". Merke dir die Aufgabe.");

            auto calm = gameOf(fact, true);
            ASSERT_EQ(calm->start(), "");
            ASSERT_EQ(calm->answerWrong(), "");
            const std::string hint = verdictHeard(*calm);
            // The hint says the problem as one, a square's after naming it so.
            const std::string verdict = "FALSCH. Merke dir die Aufgabe. ";
            const std::string square = kind == Kind::Times && o.left == o.right
                                           ? "Eine Quadratzahl, "
                                           : "";
            EXPECT_TRUE(hint.starts_with(verdict + square + problem + " gleich ")) << hint;
            EXPECT_TRUE(hint.ends_with(" Tippe " + product + " ein.")) << hint;
            EXPECT_EQ(problemHeard(*calm), "");
            ASSERT_EQ(calm->answer("1000"), "");
            EXPECT_EQ(problemHeard(*calm), "") << "a wrong correction asks no new problem";
            ASSERT_EQ(calm->answer(product), "");
            EXPECT_EQ(problemHeard(*calm), problem) << "the problem after a correction is new";
            heard.push_back(hint);

            for (const std::string& said : heard)
                EXPECT_EQ(readOutSign(said), "") << said;
        }
}

// The warm-up's number is heard as a problem is, without its colon.
TEST(SpeechTest, AWarmUpsNumberIsHeardAsItsOwnSentencesSayIt) {
    test::FakeWindow w;
    w.lfa1.text = "3";
    w.lfa2.text = "4";
    w.Edit1.enabled = true;
    w.WarmUp = {"Zum Aufwärmen: 57", true};
    w.SpokenWarmUp = "Noch 4 Zahlen. Tippe die Zahl 57 ab.";
    EXPECT_EQ(problemSpeech(w, false), w.SpokenWarmUp) << "never the shown text with its colon";
    w.WarmUp.visible = false;
    EXPECT_EQ(problemSpeech(w, false), "3 mal 4");
}

// The checker itself: each kind of sign the synthesizer reads out is found.
TEST(SpeechTest, TheCheckerFindsWhatASynthesizerReadsOut) {
    const std::pair<const char*, const char*> cases[] = {
        {"Aufgabe: 56 geteilt durch 8", ":"},
        {"Lernprogramm Kalumo – Lena", "–"},
        {"Kalumo 4.0", "4.0"},
        {"in /tmp/kalumo", "/"},
        {"Zeit pro Durchgang (s)", "("},
        {"auf; dabei", ";"},
        {"Klasse „4a“", "„"},
        {"3 · 4", "·"},
        {"FALSCH, 12. Merke dir die Aufgabe.", ""},
        {"42 geteilt durch 7", ""},
    };
    for (const auto& [text, sign] : cases)
        EXPECT_EQ(readOutSign(text), sign) << text;
}

// The window tells a screen reader each problem and each verdict once, as
// they appear; a calm correction is no new problem, so the problem after it
// is told anew though it is the same fact. The names stand beside.
TEST(WindowSpeechTest, EachProblemAndVerdictIsToldOnceAndTheProblemAfterACalmCorrectionAgain) {
    auto g = gameOf({Kind::Times, 23}, true);
    WindowSpeech speech(g->game, g->child.get());
    EXPECT_EQ(speech.names().problem, "Aufgabe");
    EXPECT_FALSE(speech.news().problem) << "nothing asked yet";
    ASSERT_EQ(g->start(), "");
    const std::string asked = problemHeard(*g);
    ASSERT_FALSE(asked.empty());
    auto news = speech.news();
    EXPECT_EQ(news.problem, asked);
    EXPECT_FALSE(news.verdict);
    EXPECT_EQ(speech.names().problem, asked);
    news = speech.news();
    EXPECT_FALSE(news.problem) << "told once";
    EXPECT_FALSE(news.verdict);

    ASSERT_EQ(g->answerWrong(), "");
    ASSERT_TRUE(g->correcting());
    news = speech.news();
    EXPECT_EQ(news.problem, "") << "the correction asks nothing new";
    ASSERT_TRUE(news.verdict);
    EXPECT_EQ(*news.verdict, verdictHeard(*g));
    EXPECT_EQ(speech.names().counters[2], "Falsch 1");
    EXPECT_FALSE(speech.news().verdict) << "told once";

    ASSERT_EQ(g->answerRight(), ""); // the product typed
    ASSERT_FALSE(g->correcting());
    news = speech.news();
    EXPECT_EQ(news.problem, asked) << "the same fact, told anew";
    EXPECT_FALSE(news.verdict) << "no verdict stands";
}

} // namespace
} // namespace kalumo
