// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "driver.h"
#include "facts.h"
#include "gamereads.h"
#include "path.h"
#include "pathfile.h"

#include <gtest/gtest.h>

#include <set>

namespace kalumo {
namespace {

using test::GameDriver;

// Row 7 alone, 6 · 7 (line 67) the weakest.
GameDriver rowSeven(bool child) {
    std::vector<std::string> scores(100, "5");
    scores[67] = "0";
    return GameDriver(test::settingsLines(30, 20, 1, 2, {7}), scores, child);
}

// A game answered right throughout; the facts it asked.
std::vector<Fact> playRight(GameDriver& g) {
    std::vector<Fact> asked;
    EXPECT_EQ(g.start(), "");
    while (!g.game.state.gameOver) {
        if (g.window.Edit1.enabled) {
            asked.push_back(test::shownFact(g));
            EXPECT_EQ(g.answerRight(), "");
        }
        EXPECT_EQ(g.tick(), "");
    }
    if (g.child) g.child->WeiterClick();
    return asked;
}

// What stays as it was: the program started in a folder never reads the
// file, and a child by rows (without one, or sent back to rows) plays its
// rows and kinds, with no file made for it.
TEST(PathGameTest, RowsPlayAsBeforeWhereverTheFileIsOrIsNot) {
    const std::string onPath = "lernweg ja\r\nab 1\r\nbis 5\r\n";
    const std::string backToRows = "lernweg nein\r\nab 1\r\nbis 5\r\nstufe 1 2027-01-04\r\n";
    const struct {
        const char* what;
        bool child;
        const char* file; // nullptr: none
        const char* kinds;
    } cases[] = {
        {"the program started in a folder, a path file planted", false, onPath.c_str(), nullptr},
        {"a child by rows", true, nullptr, nullptr},
        {"a child sent back to rows", true, backToRows.c_str(), nullptr},
        {"a child sent back to rows with its kinds", true, backToRows.c_str(), "mal\r\ngeteilt\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameDriver g = rowSeven(c.child);
        if (c.file) g.dir.write(kPathFile, c.file);
        if (c.kinds) g.dir.write(kKindsFile, c.kinds);
        const std::vector<Fact> asked = playRight(g);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), (Fact{Kind::Times, 67}));
        for (const Fact& f : asked) {
            const auto [a, b] = factors(f.line);
            EXPECT_TRUE(f.kind == Kind::Division ? b == 7 : a == 7 || b == 7) << a << " " << b;
        }
        if (c.file) {
            EXPECT_EQ(g.dir.read(kPathFile), c.file) << "never written by rows";
        } else {
            EXPECT_FALSE(g.dir.exists(kPathFile));
        }
    }
}

// A child on the path, whatever its rows: the first game asks the first four
// facts of Stufe 1, and its end dates Stufe 1.
TEST(PathGameTest, AChildOnThePathIgnoresItsRowsAndDatesItsFirstStage) {
    GameDriver g = rowSeven(true);
    g.dir.write(kPathFile, startingPathBytes());
    g.dir.write(kKindsFile, "geteilt 7\r\n"); // no Malaufgaben: the path asks them all the same
    const std::vector<Fact> asked = playRight(g);
    std::set<int> lines;
    for (const Fact& f : asked) {
        EXPECT_EQ(f.kind, Kind::Times);
        lines.insert(f.line);
    }
    EXPECT_EQ(lines, (std::set<int>{0, 1, 2, 3}));
    const auto path = parsePath(g.dir.read(kPathFile)).path;
    ASSERT_TRUE(path);
    EXPECT_EQ(path->stagesReached(), 1);
}

} // namespace
} // namespace kalumo
