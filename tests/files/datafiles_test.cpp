// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "datafiles.h"
#include "errors.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace kalumo {
namespace {

using test::calendar;

TEST(ResultsLineTest, MatchesTheLayoutToTheBlank) {
    const TimeFormatter german("%d.%m.%Y", "%H:%M:%S");
    const std::tm when = calendar(2004, 6, 24, 10, 15, 7);
    EXPECT_EQ(resultsLine(german.date(when), german.time(when), 120, 14, 3, 2),
              "24.06.2004 10:15:07 Uhr: Zeit: 120  //  Richtig: 14  //   Falsch: 3 // zu "
              "langsam: 2");
}

// Right and late answers each take a tick of the clock; calm misses take
// only key presses: what no game reaches is refused.
TEST(ResultsLineTest, CountsAGameCanReachAreRead) {
    const struct {
        int length, right, wrong, slow;
        bool read;
    } cases[] = {
        {60, 60, 0, 0, true},    {60, 61, 0, 0, false},      {60, 30, 0, 30, true},
        {60, 30, 0, 31, false},  {60, 10, 52, 0, true},      {60, 60, 240, 0, true},
        {60, 60, 241, 0, false}, {60, 0, 301, 0, false},     {600, 600, 2400, 0, true},
        {601, 1, 0, 0, false},   {30, 2000000, 0, 0, false},
    };
    for (const auto& c : cases) {
        const std::string line =
            resultsLine("24.06.2004", "10:15:07", c.length, c.right, c.wrong, c.slow);
        const auto game = parseResultsLine(line);
        EXPECT_EQ(game.has_value(), c.read) << line;
        if (game) {
            EXPECT_EQ(game->wrong, c.wrong);
        }
    }
}

TEST(ResultsLineTest, TwelveHourFormatsCarryTheirMarker) {
    const TimeFormatter us("%m/%d/%Y", "%I:%M:%S %p");
    const std::tm when = calendar(2004, 6, 24, 22, 5, 7);
    EXPECT_EQ(us.date(when), "06/24/2004");
    EXPECT_EQ(us.time(when), "10:05:07 PM");
}

TEST(TimeLocaleTest, OneLocaleGivesTheFormatsAndTheirCharacterSet) {
    struct Case {
        const char* lcAll;
        const char* lcTime;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "ja_JP.UTF-8", "C", "ja_JP.UTF-8"}, // a mixed setting: LC_TIME decides
        {"de_DE.UTF-8", "ja_JP.UTF-8", "C", "de_DE.UTF-8"},
        {"", "", "de_AT.UTF-8", "de_AT.UTF-8"}, // empty means unset
        {nullptr, nullptr, nullptr, "C"},
    };
    for (const auto& c : cases) {
        static const Case* current;
        current = &c;
        const auto lookup = [](const char* name) -> const char* {
            const std::string_view n(name);
            return n == "LC_ALL"    ? current->lcAll
                   : n == "LC_TIME" ? current->lcTime
                   : n == "LANG"    ? current->lang
                                    : "xx_XX.UTF-8";
        };
        EXPECT_EQ(timeLocaleName(lookup), c.expected);
    }

    // A UTF-8 time locale has its text converted for the log, whatever the
    // character type setting of the process is; a single-byte one does not.
    const std::tm when = calendar(2004, 6, 24, 10, 15, 7);
    EXPECT_EQ(TimeFormatter("C.UTF-8", "%d.%m.%Y", "%H\xC3\xA4%M").time(when), "10\xE4"
                                                                               "15");
    EXPECT_EQ(TimeFormatter("C", "%d.%m.%Y", "%H\xE4%M").time(when), "10\xE4"
                                                                     "15");
}

TEST(OverviewLineTest, EnabledAndDisabledFacts) {
    EXPECT_EQ(overviewLine(10, 10, true, "3"), "10 x 10 : 3");
    EXPECT_EQ(overviewLine(3, 7, false, "0"), std::string(20, ' ') + "3 x 7 : 0");
    EXPECT_EQ(overviewLine(10, 1, true, " 7"), "10 x 1 :  7"); // the score line unchanged
    EXPECT_EQ(overviewLine(1, 10, true, "\xE9"), "1 x 10 : \xE9");
}

WorkList listOf(std::vector<std::string> lines) {
    WorkList list;
    for (auto& line : lines)
        list.append(std::move(line));
    return list;
}

TEST(SettingsTest, ReadsTimingsAndExactTrueRows) {
    const WorkList list = listOf({"120", " 5", "$2", "3", "true", "TRUE", "true ", "false", "",
                                  "true", "True", "x", "false", "true", "extra"});
    Settings s;
    readSettings(list, s);
    EXPECT_EQ(s.gameLength, 120);
    EXPECT_EQ(s.answerTime, 5);
    EXPECT_EQ(s.feedbackTime, 2);
    EXPECT_EQ(s.correctionTime, 3);
    const bool expected[] = {true, false, false, false, false, true, false, false, false, true};
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(s.rowEnabled[row], expected[row - 1]) << "row " << row;
}

TEST(SettingsTest, ValuesBeforeAFailingLineAreTakenOver) {
    Settings s;
    EXPECT_THROW(readSettings(listOf({"300", "7", "1.5", "2"}), s), Error);
    EXPECT_EQ(s.gameLength, 300);
    EXPECT_EQ(s.answerTime, 7);
    EXPECT_EQ(s.feedbackTime, 0);

    Settings rows;
    try {
        readSettings(listOf({"30", "1", "1", "2", "true", "true"}), rows);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (6)");
    }
    EXPECT_TRUE(rows.rowEnabled[1]);
    EXPECT_TRUE(rows.rowEnabled[2]);
    EXPECT_FALSE(rows.rowEnabled[3]);
}

TEST(DataPathTest, JoinsWithOneSeparator) {
    EXPECT_EQ(dataPath("/home/kind", kScoreFile), "/home/kind/basis.lrn");
    EXPECT_EQ(dataPath("/", kOverviewFile), "//uebersicht.txt");
}

} // namespace
} // namespace kalumo
