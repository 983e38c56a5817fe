// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "driver.h"
#include "facts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kalumo {
namespace {

using test::crlf;
using test::GameDriver;
using test::panelGame;
using Lines = std::vector<std::string>;

const std::string kIndent(20, ' ');

TEST(QuitTest, BeforeAnyGameEveryFactIsIndented) {
    GameDriver g(panelGame({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(g.quit(), "");
    const Lines lines = g.fileLines(kOverviewFile);
    ASSERT_EQ(lines.size(), 100u);
    for (const auto& line : lines)
        EXPECT_EQ(line.substr(0, 20), kIndent);
    EXPECT_EQ(lines[0], kIndent + "10 x 10 : 0");
    EXPECT_EQ(g.window.events, Lines{"close"});
}

TEST(QuitTest, UsesTheRowsOfTheLastStartAndCopiesScoreLinesAsTheyAre) {
    Lines scores(100, "2");
    scores[1] = " 7";
    scores[37] = "0";
    scores.push_back("Notiz \xE4");
    GameDriver g(panelGame({1, 10}), scores);
    ASSERT_EQ(g.start(), "");
    ASSERT_EQ(g.quit(), "");
    const Lines lines = g.fileLines(kOverviewFile);
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[0], "10 x 10 : 2");
    EXPECT_EQ(lines[1], "10 x 1 :  7");
    EXPECT_EQ(lines[10], "1 x 10 : 2");
    EXPECT_EQ(lines[37], kIndent + "3 x 7 : 0");
    EXPECT_EQ(lines[55], kIndent + "5 x 5 : 2");
    EXPECT_EQ(lines[100], "Notiz \xE4");
    EXPECT_EQ(g.dir.read(kOverviewFile).substr(0, 13), "10 x 10 : 2\r\n");
}

TEST(QuitTest, ABadScoreFileWritesNothingAndKeepsTheWindowOpen) {
    for (const std::string& scores : {std::string("-"), crlf(Lines(99, "0"))}) {
        GameDriver g(panelGame({1}));
        if (scores == "-")
            std::filesystem::remove(g.dir.file(kScoreFile));
        else
            g.dir.write(kScoreFile, scores);
        const std::string error = g.quit();
        EXPECT_EQ(error, scores == "-" ? "Cannot open file " + g.dir.file(kScoreFile)
                                       : "List index out of bounds (99)");
        EXPECT_FALSE(g.dir.exists(kOverviewFile));
        EXPECT_TRUE(g.window.events.empty()) << "the window stays open";
    }
}

TEST(QuitTest, AnOverviewThatCannotBeWrittenKeepsTheWindowOpen) {
    GameDriver g(panelGame({1}));
    std::filesystem::create_directory(g.dir.file(kOverviewFile));
    EXPECT_EQ(g.quit(), "Cannot create file " + g.dir.file(kOverviewFile));
    EXPECT_TRUE(g.window.events.empty());
}

} // namespace
} // namespace kalumo
