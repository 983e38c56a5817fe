// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "answerlog.h"
#include "childfolder.h"
#include "driver.h"
#include "errors.h"
#include "facts.h"

#include <gtest/gtest.h>

#include <optional>

#include <csignal>
#include <filesystem>
#include <regex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace kalumo {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using test::GameDriver;
using test::settingsLines;

// Only 3 x 4 is weak in row 3, so every problem is 3 x 4.
Lines onlyThreeTimesFour() {
    Lines scores(100, "5");
    scores[34] = "0";
    return scores;
}

// The log's lines without the date, which the test's clock decides.
Lines logged(const GameDriver& g) {
    Lines lines;
    for (const auto& line : g.fileLines(kAnswerLogFile))
        lines.push_back(line.substr(line.find(';') + 1));
    return lines;
}

class AnswerLogTest : public testing::Test {
protected:
    // 30 s game, 20 s per problem, verdict 1 s, correction 2 s, row 3.
    GameDriver g{settingsLines(30, 20, 1, 2, {3}), onlyThreeTimesFour(), true};
    void wait(std::chrono::milliseconds ms) { g.clock.steady += ms; }
    void typeAndEnter(const std::string& text) {
        g.window.Edit1.text = text;
        g.game.Edit1Change();
        wait(0ms);
    }
};

// Right, wrong, too late, a refused Enter before a right answer, the missed
// fact asked again, and a problem still open at the end.
TEST_F(AnswerLogTest, EveryJudgedAnswerWithItsTimes) {
    ASSERT_EQ(g.start(), "");
    const auto [a, b] = factors(34);
    ASSERT_EQ(a * b, 12);

    wait(800ms);
    g.game.Edit1Change(); // the child starts typing
    wait(1300ms);
    ASSERT_EQ(g.answer("12"), ""); // right, 2.1 s after the problem appeared
    wait(1s);
    g.tick(); // the verdict ends: the next problem appears
    wait(500ms);
    g.game.Edit1Change();
    wait(200ms);
    ASSERT_EQ(g.answer("13"), ""); // wrong
    wait(1s);
    g.tick(2); // the correction ends: 3 x 4 again
    wait(300ms);
    g.game.Edit1Change();
    ASSERT_EQ(g.answer("zwölf"), "");
    ASSERT_TRUE(g.window.Slip.visible) << "a refused Enter is no answer";
    wait(1200ms);
    ASSERT_EQ(g.answer("12"), ""); // right; its time runs from the problem
    g.tick();                      // the missed fact comes back
    wait(20s);
    g.tick(20); // too late, found by the tick
    g.tick(2);  // the correction ends; the next problem is open when the game ends
    ASSERT_TRUE(g.window.Edit1.enabled);
    g.tick(4);
    ASSERT_FALSE(g.window.timerOn());
    ASSERT_EQ(g.game.state.slowCount, 1);

    const std::string f = std::to_string(a) + ";" + std::to_string(b) + ";";
    EXPECT_EQ(logged(g),
              (Lines{"a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art",
                     f + "12;richtig;nein;800;2100;0;mal", f + "13;falsch;nein;500;700;0;mal",
                     f + "12;richtig;nein;300;1500;0;mal", f + ";zu langsam;ja;;20000;0;mal"}));
    const std::regex iso(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d;.*)");
    const Lines lines = g.fileLines(kAnswerLogFile);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], kAnswerLogHeader);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], iso)) << lines[i];
}

// A line torn by a crash is cut, never completed into an answer; the game's
// answers are known by where they begin.
TEST_F(AnswerLogTest, ATornLineIsCutAndTheGamesAnswersBeginWhereItWas) {
    const std::string header = std::string(kAnswerLogHeader) + "\n";
    g.dir.write(kAnswerLogFile, header + "2026-12-14T09:00:00+01:00;3;4;1");
    ASSERT_EQ(g.start(), "");
    ASSERT_EQ(g.answer("12"), "");
    g.tick(30);
    const Lines lines = g.fileLines(kAnswerLogFile);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[1].find(";12;richtig;nein;"), std::string::npos) << lines[1];
    EXPECT_EQ(g.window.Result.answersFrom, header.size());
}

// The other files are saved as always, and one German sentence on the result
// page tells it; no fact of this game is called new. Run under a file-size
// limit that the answer log alone reaches.
TEST_F(AnswerLogTest, ALogThatCannotBeWrittenIsToldOnceAfterTheGame) {
    const std::string full = std::string(kAnswerLogHeader) + "\n" + std::string(1990, 'x') + "\n";
    g.dir.write(kAnswerLogFile, full);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2100, 2100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        g.start();
        g.answer("12");
        g.tick(30);
        const auto& r = g.window.Result;
        const bool told =
            r.visible && g.window.messages.empty() && !r.answersFrom &&
            r.problem == "Die Antwortzeiten dieses Spiels konnten nicht gespeichert werden. Kalumo "
                         "kann „" +
                             g.dir.file(kAnswerLogFile) +
                             "“ nicht schreiben: die Datei würde größer, als dieser Computer es "
                             "erlaubt.";
        ::_exit(!g.errors.empty() ? 3 : !told ? 2 : g.window.Button2.enabled ? 0 : 4);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not told as expected, 3: an error box, 4: no buttons";
    EXPECT_EQ(g.dir.read(kAnswerLogFile), full) << "what the cut append wrote is taken back";
    EXPECT_EQ(g.fileLines(kResultsFile).size(), 1u);
    EXPECT_EQ(g.fileLines(kScoreFile).size(), 100u);
}

// The program started in a folder keeps its four files and nothing else.
TEST(AnswerLogFolderTest, TheProgramInAFolderRecordsNothing) {
    GameDriver g(settingsLines(30, 4, 1, 2, {3}), onlyThreeTimesFour());
    ASSERT_EQ(g.start(), "");
    ASSERT_EQ(g.answer("12"), "");
    g.tick(30);
    ASSERT_FALSE(g.window.timerOn());
    EXPECT_FALSE(g.dir.exists(kAnswerLogFile));
}

// Calmly, a miss and its typed correction need no tick of the game's clock:
// a real game can have more answers than seconds, and its results line is a
// game, not damage.
TEST(CalmGameLineTest, MoreAnswersThanSecondsIsARealGame) {
    const struct {
        const char* name;
        int missEvery; // seconds between misses
        int wrong;
    } cases[] = {
        {"two misses in a minute", 30, 2},
        {"a miss every second", 1, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver g(settingsLines(60, 3, 1, 2, {7}), Lines(100, "3"), true);
        ChildFolder(g.folder).saveCalm(true);
        ASSERT_EQ(g.start(), "");
        for (int second = 0; g.window.timerOn(); ++second) {
            if (second % c.missEvery == c.missEvery - 1) {
                const int product = g.product();
                ASSERT_EQ(g.answerWrong(), "");
                ASSERT_TRUE(g.correcting());
                ASSERT_EQ(g.answer(std::to_string(product)), "");
                ASSERT_FALSE(g.correcting());
            }
            ASSERT_EQ(g.answerRight(), ""); // its verdict ends at the next tick
            g.tick();
        }
        const Lines results = g.fileLines(kResultsFile);
        ASSERT_FALSE(results.empty());
        const auto game = parseResultsLine(results.back());
        ASSERT_TRUE(game.has_value()) << results.back();
        EXPECT_EQ(game->length, 60);
        EXPECT_EQ(game->right, 60);
        EXPECT_EQ(game->wrong, c.wrong);
        EXPECT_EQ(g.fileLines(kAnswerLogFile).size(), static_cast<std::size_t>(1 + 60 + c.wrong));
    }
}

// What the game could not have written is damage: a date before any game
// or after tomorrow, a typed text that is not the verdict's number.
TEST(AnswerLineTest, ForgedDatesAndTypedTextsAreNoAnswers) {
    const std::tm today = test::calendar(2026, 12, 15);
    auto line = [](const std::string& when, const std::string& typed, const std::string& verdict) {
        return when + ";3;4;" + typed + ";" + verdict + ";nein;400;1200";
    };
    const std::string now = "2026-12-15T09:14:03+01:00";
    const struct {
        std::string line;
        bool answer;
    } cases[] = {
        {line(now, "12", "richtig"), true},
        {line("2000-01-01T00:00:00+01:00", "12", "richtig"), true},
        {line("2026-12-16T23:59:59+14:00", "12", "richtig"), true}, // a clock a day ahead
        {line("1999-12-31T23:59:59+01:00", "12", "richtig"), false},
        {line("0000-01-01T09:14:03+01:00", "12", "richtig"), false},
        {line("2026-12-17T00:00:00-12:00", "12", "richtig"), false},
        {line("9999-12-31T09:14:03+01:00", "12", "richtig"), false},
        {line(now, "012", "richtig"), true}, // as the game reads a number
        {line(now, " 12", "richtig"), true},
        {line(now, "13", "richtig"), false},
        {line(now, "", "richtig"), false},
        {line(now, "zwölf", "richtig"), false},
        {line(now, "\"12\"", "richtig"), true}, // quoted, as RFC 4180 allows
        {line(now, "13", "falsch"), true},
        {line(now, "-5", "falsch"), true},
        {line(now, "12", "falsch"), false},
        {line(now, "x", "falsch"), false},
        {line(now, "", "falsch"), false},
        {line(now, "", "zu langsam"), true},
        {line(now, "12", "zu langsam"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseAnswerLine(c.line, today).has_value(), c.answer) << c.line;
        // Without today only the dates before any game are refused.
        const bool future = c.line.starts_with("2026-12-17") || c.line.starts_with("9999");
        EXPECT_EQ(parseAnswerLine(c.line).has_value(), c.answer || future) << c.line;
    }
}

TEST(AnswerLineTest, CellsAreQuotedOnlyWhereTheyMustBe) {
    AnswerRecord r;
    r.when = "2026-12-15T09:14:03+01:00";
    r.a = 7;
    r.b = 8;
    r.typed = "5;6\"";
    r.verdict = AnswerRecord::Verdict::Wrong;
    EXPECT_EQ(answerLine(r), "2026-12-15T09:14:03+01:00;7;8;\"5;6\"\"\";falsch;nein;;0;0;mal");
}

// The problems a line may hold: with its operation any fact a game asks,
// the facts with 0 and division among them; without it, as the hundred
// facts of 1 to 10 were all that was asked then.
TEST(AnswerLineTest, ALineHoldsOnlyAProblemAGameAsks) {
    const struct {
        std::string problem; // "a;b;typed;verdict"
        std::string after;   // what follows the times: the extra time and the operation
        std::optional<int> result;
        bool table;
    } cases[] = {
        {"3;4;12;richtig", ";0;mal", 12, true},
        {"42;7;6;richtig", ";0;geteilt", 6, false},
        {"42;7;7;falsch", ";0;geteilt", 6, false},
        {"70;7;10;richtig", ";0;geteilt", 10, false},
        {"7;7;1;richtig", ";0;geteilt", 1, false},
        {"0;6;0;richtig", ";0;mal", 0, false},
        {"6;0;0;richtig", ";0;mal", 0, false},
        {"0;0;0;richtig", ";0;mal", 0, false},
        {"0;6;0;richtig", ";0;geteilt", 0, false},
        {"6;0;;zu langsam", ";0;geteilt", std::nullopt, false}, // never by 0
        {"0;0;0;richtig", ";0;geteilt", std::nullopt, false},
        {"43;7;6;richtig", ";0;geteilt", std::nullopt, false},  // no whole result
        {"77;7;11;richtig", ";0;geteilt", std::nullopt, false}, // beyond the table
        {"101;1;;zu langsam", ";0;geteilt", std::nullopt, false},
        {"11;4;44;richtig", ";0;mal", std::nullopt, false},
        {"42;7;6;richtig", ";0;Geteilt", std::nullopt, false},
        {"42;7;6;richtig", ";0;", std::nullopt, false},
        {"3;4;12;richtig", ";0;mal;", std::nullopt, false}, // a cell too many
        {"3;4;12;richtig", ";0", 12, true},                 // before the operation
        {"3;4;12;richtig", "", 12, true},                   // before the extra time
        {"0;6;0;richtig", ";0", std::nullopt, false},       // 0 was never asked then
        {"42;7;6;richtig", ";0", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const std::string line =
            "2026-12-15T09:14:03+01:00;" + c.problem + ";nein;400;1200" + c.after;
        const auto r = parseAnswerLine(line);
        ASSERT_EQ(r.has_value(), c.result.has_value()) << line;
        if (!r) continue;
        if (r->verdict != AnswerRecord::Verdict::Late) {
            EXPECT_EQ(resultOf(*r), c.result) << line;
        }
        EXPECT_EQ(isTableFact(*r), c.table) << line;
        if (c.after.ends_with("mal") || c.after.ends_with("geteilt")) {
            EXPECT_EQ(answerLine(*r), line) << "written as read";
        }
    }
}

TEST(AnswerLineTest, EveryHeaderAVersionWroteIsAHeader) {
    EXPECT_TRUE(isAnswerLogHeader(kAnswerLogHeader));
    EXPECT_TRUE(isAnswerLogHeader(
        "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz"));
    EXPECT_TRUE(
        isAnswerLogHeader("zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort"));
    EXPECT_FALSE(isAnswerLogHeader("zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe"));
    EXPECT_FALSE(isAnswerLogHeader(std::string(kAnswerLogHeader) + ";"));
    EXPECT_FALSE(isAnswerLogHeader(""));
}

} // namespace
} // namespace kalumo
