// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "driver.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kalumo {
namespace {

using test::crlf;
using test::GameDriver;
using test::panelGame;
using test::row3;
using Lines = std::vector<std::string>;

// After any failed or refused start the window is as it was between games.
void expectIdle(const GameDriver& g) {
    const auto& w = g.window;
    EXPECT_TRUE(w.Button1.enabled && w.Button2.enabled && w.Button4.enabled);
    EXPECT_FALSE(w.Edit1.enabled);
    EXPECT_FALSE(w.timerOn());
    EXPECT_TRUE(g.game.state.gameOver);
}

TEST(FailedStartTest, EachBadFileReportsItsErrorAndLeavesTheWindowUsable) {
    struct Case {
        const char* name;
        std::string settings; // bytes of the settings file, or "-" for none
        std::string scores;   // bytes of the score file, or "-" for none
        std::string error;    // with {dir} for the working directory
    };
    const std::string goodSettings = crlf(row3());
    const std::string goodScores = crlf(Lines(100, "0"));
    Lines badScores(100, "0");
    badScores[57] = "7 ";
    const Case cases[] = {
        {"no settings file", "-", goodScores, "Cannot open file {dir}/einstellungen.lrn"},
        {"short settings file", crlf({"30", "20", "1", "2", "true"}), goodScores,
         "List index out of bounds (5)"},
        {"timing not a number", crlf({"30", "zwanzig"}), goodScores,
         "'zwanzig' is not a valid integer value"},
        {"LF CR line ends", "30\n\r20\n\r", goodScores, "'' is not a valid integer value"},
        {"no score file", goodSettings, "-", "Cannot open file {dir}/basis.lrn"},
        {"99 scores", goodSettings, crlf(Lines(99, "0")), "List index out of bounds (99)"},
        {"a score with a trailing blank", goodSettings, crlf(badScores),
         "'7 ' is not a valid integer value"},
        {"a score in Windows-1252", goodSettings, "\xBD\r\n", "'½' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver g(row3());
        if (c.settings == "-")
            std::filesystem::remove(g.dir.file(kSettingsFile));
        else
            g.dir.write(kSettingsFile, c.settings);
        if (c.scores == "-")
            std::filesystem::remove(g.dir.file(kScoreFile));
        else
            g.dir.write(kScoreFile, c.scores);

        std::string expected = c.error;
        if (auto at = expected.find("{dir}"); at != std::string::npos)
            expected.replace(at, 5, g.dir.path());
        EXPECT_EQ(g.start(), expected);
        expectIdle(g);
    }
}

TEST(FailedStartTest, NoEnabledRowIsRefusedWithAMessage) {
    GameDriver g(panelGame({}));
    EXPECT_EQ(g.start(), "");
    EXPECT_EQ(g.window.messages,
              Lines{"Es ist keine Reihe zum Üben ausgewählt. Bitte in den Einstellungen "
                    "mindestens eine Reihe ankreuzen."});
    expectIdle(g);
    // A settings line "TRUE" enables nothing either.
    GameDriver h({"120", "5", "2", "2", "TRUE", "True", "true ", " true", "", "false", "1", "yes",
                  "false", "false"});
    EXPECT_EQ(h.start(), "");
    EXPECT_EQ(h.window.messages.size(), 1u);
    expectIdle(h);
}

TEST(FailedEndTest, AMissingResultsLogKeepsTheScoresAndStartsTheNextGameClean) {
    GameDriver g(row3());
    ASSERT_EQ(g.start(), "");
    ASSERT_EQ(g.answerRight(), "");
    const int index = g.game.state.factIndex;
    std::filesystem::remove(g.dir.file(kResultsFile));
    ASSERT_EQ(g.answerWrong(), ""); // no effect: the verdict is on screen
    g.tick(29);
    g.window.events.clear();
    EXPECT_EQ(g.tick(), "Cannot open file " + g.dir.file(kResultsFile));
    // The error is told once the message has been dismissed.
    EXPECT_EQ(g.window.events, (Lines{"timer off", "message: Die Übungsszeit ist abgelaufen"}));

    EXPECT_EQ(g.fileLines(kScoreFile)[static_cast<std::size_t>(index)], "1");
    EXPECT_FALSE(g.dir.exists(kResultsFile));
    expectIdle(g);
    EXPECT_FALSE(g.window.Label12.visible);
    EXPECT_EQ(g.game.state.correctionSeconds, 100);
    EXPECT_EQ(g.game.state.feedbackSeconds, 1000);
    EXPECT_EQ(g.game.state.repeatCounter, 100);

    // Next game: no leftover check fires before the child answers.
    g.dir.write(kResultsFile, "");
    ASSERT_EQ(g.start(), "");
    g.tick(10);
    EXPECT_TRUE(g.window.Edit1.enabled);
    EXPECT_FALSE(g.window.Label12.visible);
}

TEST(FailedEndTest, AScoreFileThatCannotBeReplacedLeavesTheLogAlone) {
    GameDriver g(row3());
    ASSERT_EQ(g.start(), "");
    std::filesystem::remove(g.dir.file(kScoreFile));
    std::filesystem::create_directory(g.dir.file(kScoreFile));
    EXPECT_EQ(g.tick(30), "Cannot create file " + g.dir.file(kScoreFile));
    EXPECT_EQ(g.dir.read(kResultsFile), "");
    expectIdle(g);
    EXPECT_EQ(g.dir.entries(), (Lines{"basis.lrn", "einstellungen.lrn", "resultate.txt"}));
}

} // namespace
} // namespace kalumo
