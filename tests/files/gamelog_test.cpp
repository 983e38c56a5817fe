// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The game log's lines: written as a reader reads them, a later version's
// further columns taken in stride, and lines no game can have written refused.

#include "gamelog.h"

#include "tempdir.h"

#include <gtest/gtest.h>

namespace kalumo {
namespace {

TEST(GameLogTest, ALineIsReadAsItWasWrittenAndFurtherColumnsAreIgnored) {
    const GameRecord calm{
        recordTime(test::calendar(2026, 3, 5, 9, 4, 7)), 120, true, 1500, 12, 3, 0};
    const GameRecord timed{"2026-12-15T23:59:59", 30, false, 0, 9, 2, 1};
    EXPECT_EQ(gameRecordLine(calm), "2026-03-05T09:04:07;120;ruhig;1500;12;3;0");
    EXPECT_EQ(gameRecordLine(timed), "2026-12-15T23:59:59;30;zeit;0;9;2;1");
    for (const GameRecord& r : {calm, timed}) {
        SCOPED_TRACE(gameRecordLine(r));
        for (const char* more : {"", ";", ";neu", ";1;\"a;b\";", ";;;"}) {
            const auto read = parseGameRecordLine(gameRecordLine(r) + more);
            ASSERT_TRUE(read.has_value()) << more;
            EXPECT_EQ(gameRecordLine(*read), gameRecordLine(r));
        }
    }
    EXPECT_TRUE(isGameLogHeader(kGameLogHeader));
    EXPECT_TRUE(isGameLogHeader(std::string(kGameLogHeader) + ";pause_ms"));
    EXPECT_FALSE(isGameLogHeader(std::string(kGameLogHeader) + "x"));
    EXPECT_FALSE(parseGameRecordLine(kGameLogHeader).has_value());
}

// A log begun before the kinds' column had its name keeps its header; both
// headers, and a later version's, are the header, and no line of a game.
TEST(GameLogTest, TheHeaderOfSevenNamesAndThatOfEightAreBothTheHeader) {
    EXPECT_EQ(kGameLogHeader, "zeit;sekunden;modus;extra_ms;richtig;falsch;zu_langsam;aufgaben");
    for (const std::string header :
         {"zeit;sekunden;modus;extra_ms;richtig;falsch;zu_langsam",
          "zeit;sekunden;modus;extra_ms;richtig;falsch;zu_langsam;aufgaben",
          "zeit;sekunden;modus;extra_ms;richtig;falsch;zu_langsam;aufgaben;pause_ms"}) {
        EXPECT_TRUE(isGameLogHeader(header)) << header;
        EXPECT_FALSE(parseGameRecordLine(header)) << header;
    }
    for (const std::string other : {"zeit;sekunden;modus;extra_ms;richtig;falsch",
                                    "zeit;sekunden;modus;extra_ms;richtig;falsch;zu_langsamer",
                                    "zeit;sekunden;modus;extra_ms;richtig;falsch;zu_langsam;art"})
        EXPECT_FALSE(isGameLogHeader(other)) << other;
}

// The kinds played stand in a column of their own only beside the
// Malaufgaben alone; a line without it, or with a column this version
// cannot read as kinds, is one of the Malaufgaben.
TEST(GameLogTest, TheKindsPlayedAreReadFromTheirColumn) {
    const std::string line = "2026-12-15T09:14:03;120;zeit;0;12;3;1";
    const struct {
        std::string more;
        std::string kinds;
    } cases[] = {
        {"", "mal"},
        {";mal+geteilt+null", "mal+geteilt+null"},
        {";geteilt", "geteilt"},
        {";null;später", "null"},
        {";mal+null", "mal+null"},
        {";geteilt+mal", "mal"}, // not the order the game writes
        {";mal+mal", "mal"},
        {";mal+", "mal"},
        {";+null", "mal"},
        {";teilen", "mal"},
        {";", "mal"},
    };
    for (const auto& c : cases) {
        const auto read = parseGameRecordLine(line + c.more);
        ASSERT_TRUE(read) << c.more;
        EXPECT_EQ(read->kinds, c.kinds) << c.more;
    }
    GameRecord mixed = *parseGameRecordLine(line);
    EXPECT_EQ(gameRecordLine(mixed), line) << "no column for the Malaufgaben alone";
    mixed.kinds = "mal+geteilt";
    EXPECT_EQ(gameRecordLine(mixed), line + ";mal+geteilt");
}

// Each one cell away from a line the game writes.
TEST(GameLogTest, LinesNoGameCanHaveWrittenAreRefused) {
    const struct {
        const char* what;
        const char* line;
    } cases[] = {
        {"a cell too few", "2026-12-15T09:14:03;120;zeit;0;12;3"},
        {"a time with a zone", "2026-12-15T09:14:03+01:00;120;zeit;0;12;3;1"},
        {"a day that is none", "2026-12-32T09:14:03;120;zeit;0;12;3;1"},
        {"before 2000", "1999-12-31T23:59:59;120;zeit;0;12;3;1"},
        {"a mode it does not know", "2026-12-15T09:14:03;120;schnell;0;12;3;1"},
        {"no length", "2026-12-15T09:14:03;0;zeit;0;0;0;0"},
        {"longer than any game", "2026-12-15T09:14:03;601;zeit;0;12;3;1"},
        {"more right and late answers than seconds", "2026-12-15T09:14:03;30;zeit;0;30;0;1"},
        {"more than five answers a second", "2026-12-15T09:14:03;30;ruhig;0;10;141;0"},
        {"an extra time beyond any answer", "2026-12-15T09:14:03;120;zeit;600001;12;3;1"},
        {"a negative count", "2026-12-15T09:14:03;120;zeit;0;-1;3;1"},
        {"a blank in a number", "2026-12-15T09:14:03;120;zeit;0; 12;3;1"},
        {"empty", ""},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(parseGameRecordLine(c.line).has_value()) << c.what;
    // The edges themselves are games.
    for (const char* line : {"2000-01-01T00:00:00;600;zeit;600000;590;10;10",
                             "2026-12-15T09:14:03;30;ruhig;0;10;140;0"})
        EXPECT_TRUE(parseGameRecordLine(line).has_value()) << line;
}

} // namespace
} // namespace kalumo
