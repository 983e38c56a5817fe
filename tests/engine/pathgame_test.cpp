// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "driver.h"
#include "facts.h"
#include "gamereads.h"
#include "path.h"
#include "answerlog.h"
#include "pathfile.h"

#include <gtest/gtest.h>

#include <algorithm>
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

namespace kalumo {
namespace {

// The save step raises the path once the game's answers are in the log: a
// child one fact short of Stufe 2 who answers that fact right opens Stufe 2
// at the game's end, and the result page greets it.
TEST(PathGameTest, AStageOpensAtTheGamesEndAndTheResultPageGreetsIt) {
    // 10 · 3 the weakest: asked right after the game's first, new fact, then
    // with all the others, as a 30-s game of 5-s verdicts has few problems.
    // Asked a third time today, its answer of yesterday would leave the
    // last three, and it would not be known.
    std::vector<std::string> scores(100, "2");
    scores[3] = "0";
    GameDriver g(test::settingsLines(30, 20, 5, 2, {7}), scores, true);
    std::string log = std::string(kAnswerLogHeader) + "\n";
    int known = 0;
    for (int line = 0; line < kFacts; ++line) {
        if (stageOf({Kind::Times, line}) != 1) continue;
        const auto [a, b] = factors(line);
        const std::string fact = std::to_string(a) + ";" + std::to_string(b) + ";" +
                                 std::to_string(a * b) + ";richtig;nein;300;1200;0;mal\n";
        if (line == 3) {
            log += "2004-06-20T09:00:00+00:00;" + fact;
        } else if (known++ < 40) {
            log += "2004-06-20T09:00:00+00:00;" + fact + "2004-06-21T09:00:00+00:00;" + fact;
        }
    }
    g.dir.write(kAnswerLogFile, log);
    g.dir.write(kPathFile, "lernweg ja\r\nab 1\r\nbis 5\r\nstufe 1 2004-06-20\r\n");
    const std::vector<Fact> asked = playRight(g);
    EXPECT_NE(std::find(asked.begin(), asked.end(), Fact{Kind::Times, 3}), asked.end());
    const auto path = parsePath(g.dir.read(kPathFile)).path;
    ASSERT_TRUE(path);
    EXPECT_EQ(path->stagesReached(), 2) << g.dir.read(kPathFile);
    EXPECT_EQ(g.window.Result.news, "Neu: die Fünferaufgaben!");
    EXPECT_EQ(g.window.Result.newsSpoken, "Neu sind die Fünferaufgaben!");
}

} // namespace
} // namespace kalumo
