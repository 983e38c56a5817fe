// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "answerlog.h"
#include "driver.h"
#include "errors.h"
#include "facts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sys/stat.h>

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
    EXPECT_EQ(logged(g), (Lines{"a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort",
                                f + "12;richtig;nein;800;2100", f + "13;falsch;nein;500;700",
                                f + "12;richtig;nein;300;1500", f + ";zu langsam;ja;;20000"}));
    const std::regex iso(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d;.*)");
    const Lines lines = g.fileLines(kAnswerLogFile);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], kAnswerLogHeader);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], iso)) << lines[i];
}

TEST_F(AnswerLogTest, AppendsStartOnANewLineEvenAfterATornOne) {
    g.dir.write(kAnswerLogFile,
                std::string(kAnswerLogHeader) + "\n2026-12-14T09:00:00+01:00;3;4;1");
    ASSERT_EQ(g.start(), "");
    ASSERT_EQ(g.answer("12"), "");
    g.tick(30);
    const Lines lines = g.fileLines(kAnswerLogFile);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "2026-12-14T09:00:00+01:00;3;4;1") << "the torn line stays as it was";
    EXPECT_NE(lines[2].find(";12;richtig;nein;"), std::string::npos) << lines[2];
}

// The other files are saved as always, and one German message tells it
// beside the result.
TEST_F(AnswerLogTest, ALogThatCannotBeWrittenIsToldOnceAfterTheGame) {
    std::filesystem::create_directory(g.dir.file(kAnswerLogFile)); // a folder in its place
    ASSERT_EQ(g.start(), "");
    ASSERT_EQ(g.answer("12"), "");
    EXPECT_EQ(g.tick(30), "");
    EXPECT_TRUE(g.window.Result.visible);
    ASSERT_EQ(g.window.messages.size(), 1u);
    EXPECT_EQ(g.window.messages[0], "Die Antwortzeiten dieses Spiels konnten nicht gespeichert "
                                    "werden. Kalumo kann „" +
                                        g.dir.file(kAnswerLogFile) +
                                        "“ nicht schreiben: das ist ein Ordner.");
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

TEST(AnswerLineTest, CellsAreQuotedOnlyWhereTheyMustBe) {
    AnswerRecord r;
    r.when = "2026-12-15T09:14:03+01:00";
    r.a = 7;
    r.b = 8;
    r.typed = "5;6\"";
    r.verdict = AnswerRecord::Verdict::Wrong;
    EXPECT_EQ(answerLine(r), "2026-12-15T09:14:03+01:00;7;8;\"5;6\"\"\";falsch;nein;;0");
}

} // namespace
} // namespace kalumo
