// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childfiles.h"
#include "settingsfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

namespace kalumo {
namespace {

TEST(ScoreStepTest, AStepStaysWithinZeroAndTheLargestScore) {
    struct Case {
        int score, change, after;
    } const cases[] = {
        {0, +1, 1},
        {0, -1, 0},
        {1, -1, 0},
        {5, +1, 6},
        {INT_MAX - 1, +1, INT_MAX},
        {INT_MAX, +1, INT_MAX},
        {INT_MAX, -1, INT_MAX - 1},
        // A negative score, written by hand, is never lowered further.
        {-3, -1, -3},
        {-3, +1, -2},
        {7, 0, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(steppedScore(c.score, c.change), c.after) << c.score << " " << c.change;
        EXPECT_EQ(stepped(std::to_string(c.score), c.change), std::to_string(c.after));
    }
}

// One row names a file everywhere: the folder's names come from the tables.
TEST(FolderTableTest, EveryRowIsAFileOfTheFolderAndNothingElseIs) {
    const std::set<std::string_view> names(kFiles.begin(), kFiles.end());
    EXPECT_EQ(names.size(), kFiles.size()) << "a file in two rows";
    for (const auto& rule : kChildDataFiles)
        EXPECT_TRUE(names.contains(rule.name)) << rule.name;
    for (const LogRule* rule : kChildLogs)
        EXPECT_TRUE(names.contains(rule->name)) << rule->name;
    for (const std::string_view name : kPlainFiles)
        EXPECT_TRUE(names.contains(name)) << name;
    for (const std::string_view name : kFiles) {
        EXPECT_TRUE(ownsName(name)) << name;
        EXPECT_TRUE(ownsName(goodCopyOf(name))) << name;
        EXPECT_TRUE(ownsName(std::string(name) + ".beschaedigt-2026-12-01")) << name;
        EXPECT_FALSE(ownsName(std::string(name) + ".beschaedigt-")) << "the mark alone";
        EXPECT_FALSE(ownsName(std::string(name) + ".bak")) << name;
    }
    EXPECT_EQ(goodCopyOf(kScoreFile), ".basis.lrn.gut");
    for (const char* other : {"bericht.html", "einstellungen.txt", ".gut", ""})
        EXPECT_FALSE(ownsName(other)) << other;
}

TEST(SettingsFileTest, RowsAreReadFromTheirLinesAsAGameReadsThem) {
    Settings s{120, 5, 2, 2, {}};
    s.rowEnabled.set(3, true);
    s.rowEnabled.set(10, true);
    std::vector<std::string> lines = settingsLines(s);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSettingsLines));
    EXPECT_EQ(lines[static_cast<std::size_t>(lineOfRow(3))], "true");
    EXPECT_EQ(rowsIn(lines), s.rowEnabled);
    // Only the exact word turns a row on, and what follows the 14 lines is not read.
    lines[static_cast<std::size_t>(lineOfRow(3))] = "True";
    lines.push_back("true");
    s.rowEnabled.set(3, false);
    EXPECT_EQ(rowsIn(lines), s.rowEnabled);
    lines.resize(static_cast<std::size_t>(kSettingsLines - 1));
    EXPECT_FALSE(rowsIn(lines)) << "13 lines";
    for (int index = kTimingLines; index < kSettingsLines; ++index)
        EXPECT_EQ(lineOfRow(rowOfLine(index)), index);
    EXPECT_EQ(rowOfLine(kTimingLines), 1);
}

} // namespace
} // namespace kalumo
