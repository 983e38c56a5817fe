// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "driver.h"
#include "linefile.h"

#include <gtest/gtest.h>

namespace kalumo {
namespace {

using test::crlf;
using test::GameDriver;
using test::settingsLines;
using Lines = std::vector<std::string>;

const Lines kGoodSettings = settingsLines(30, 20, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
const std::string kFiveMegabytes(5 << 20, '7');

std::string withLine(Lines lines, std::size_t index, std::string line) {
    lines[index] = std::move(line);
    return crlf(lines);
}

std::string conversion(const std::string& text) {
    return "'" + text + "' is not a valid integer value";
}

struct Case {
    const char* name;
    std::string bytes;
    std::string error; // "" when the handler must succeed
};

// Hand-edited settings files at a game start: the exact error or a game,
// and neither data file is written.
TEST(BadFilesTest, SettingsFileAtAGameStart) {
    Lines longer = kGoodSettings;
    longer.insert(longer.end(), {"Notiz", "\xFF", ""});
    const Case cases[] = {
        {"empty", "", "List index out of bounds (0)"},
        {"short", crlf({"30", "20", "1", "2", "true"}), "List index out of bounds (5)"},
        {"long", crlf(longer), ""},
        {"binary", "\xFF\xFE\x01\x02", conversion("ÿþ\x01\x02")},
        {"NUL inside", std::string("30\r\n20\r\n1\0\r\n2\r\n", 13), "List index out of bounds (3)"},
        {"LF CR", "30\n\r20\n\r", conversion("")},
        {"leading blanks", withLine(kGoodSettings, 0, "   30"), ""},
        {"trailing blank", withLine(kGoodSettings, 1, "20 "), conversion("20 ")},
        {"huge number", withLine(kGoodSettings, 0, "99999999999"), conversion("99999999999")},
        {"largest number", withLine(kGoodSettings, 0, "2147483647"), ""},
        {"5 MB line", withLine(kGoodSettings, 3, kFiveMegabytes), conversion(kFiveMegabytes)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver g(kGoodSettings);
        g.dir.write(kSettingsFile, c.bytes);
        const std::string scores = g.dir.read(kScoreFile);
        EXPECT_EQ(g.start(), c.error);
        EXPECT_EQ(g.window.timerOn(), c.error.empty());
        EXPECT_EQ(g.dir.read(kSettingsFile), c.bytes);
        EXPECT_EQ(g.dir.read(kScoreFile), scores);
    }
}

// Hand-edited score files at a game start and on quit. Quitting copies score
// lines without reading them as numbers, so it fails only on a short file.
TEST(BadFilesTest, ScoreFileAtAGameStartAndOnQuit) {
    const Lines zeros(100, "0");
    Lines longer = zeros;
    longer.insert(longer.end(), 50, "\x80 Notiz");
    struct ScoreCase {
        const char* name;
        std::string bytes;
        std::string startError;
        std::string quitError;
    };
    const ScoreCase cases[] = {
        {"empty", "", "List index out of bounds (0)", "List index out of bounds (0)"},
        {"99 lines", crlf(Lines(99, "0")), "List index out of bounds (99)",
         "List index out of bounds (99)"},
        {"150 lines", crlf(longer), "", ""},
        {"binary", withLine(zeros, 5, "\x01\xFF"), conversion("\x01ÿ"), ""},
        {"NUL inside", withLine(zeros, 50, std::string("4\0", 2)), "List index out of bounds (51)",
         "List index out of bounds (51)"},
        {"LF CR", "0\n\r0\n\r", conversion(""), "List index out of bounds (4)"},
        {"leading blank", withLine(zeros, 7, " 7"), "", ""},
        {"trailing blank", withLine(zeros, 7, "7 "), conversion("7 "), ""},
        {"huge number", withLine(zeros, 8, "99999999999"), conversion("99999999999"), ""},
        {"largest number", withLine(zeros, 8, "2147483647"), "", ""},
        {"5 MB line", withLine(zeros, 9, kFiveMegabytes), conversion(kFiveMegabytes), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver g(kGoodSettings);
        g.dir.write(kScoreFile, c.bytes);
        EXPECT_EQ(g.start(), c.startError);
        EXPECT_EQ(g.dir.read(kScoreFile), c.bytes);
        EXPECT_TRUE(g.window.Button2.enabled == !c.startError.empty());

        GameDriver q(kGoodSettings);
        q.dir.write(kScoreFile, c.bytes);
        EXPECT_EQ(q.quit(), c.quitError);
        EXPECT_EQ(q.dir.exists(kOverviewFile), c.quitError.empty());
        EXPECT_EQ(q.dir.read(kScoreFile), c.bytes);
    }
}

// Hand-edited results logs at the end of a game: the log is extended by one
// line and otherwise kept as the line rules read it.
TEST(BadFilesTest, ResultsLogAtTheEndOfAGame) {
    struct LogCase {
        const char* name;
        std::string bytes;
        Lines before; // the lines the new one follows
    };
    const LogCase cases[] = {
        {"empty", "", {}},
        {"no final line end", "alt", {"alt"}},
        {"binary", "\x80\xFF\x01 alt\r\n", {"\x80\xFF\x01 alt"}},
        {"LF CR", "a\n\rb\n\r", {"a", "", "b", ""}},
        {"NUL inside", std::string("a\r\nb\0c\r\n", 8), {"a", "b"}},
        {"5 MB line", kFiveMegabytes + "\n", {kFiveMegabytes}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver g(kGoodSettings);
        g.dir.write(kResultsFile, c.bytes);
        ASSERT_EQ(g.start(), "");
        EXPECT_EQ(g.tick(30), "");
        const Lines log = g.fileLines(kResultsFile);
        ASSERT_EQ(log.size(), c.before.size() + 1);
        EXPECT_EQ(Lines(log.begin(), log.end() - 1), c.before);
        EXPECT_EQ(log.back().substr(0, 20), "24.06.2004 10:15:07 ");
        EXPECT_TRUE(g.window.Button2.enabled);
    }
}

} // namespace
} // namespace kalumo
