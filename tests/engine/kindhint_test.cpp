// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "hint.h"
#include "kindhint.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace kalumo {
namespace {

// Every division hint by the line of geteilt.lrn (the order of basis.lrn):
// the division, then the multiplication it undoes.
constexpr const char* kDivisionHints = R"(
100 : 10 = 10, denn 10 · 10 = 100.
10 : 1 = 10, denn 10 · 1 = 10.
20 : 2 = 10, denn 10 · 2 = 20.
30 : 3 = 10, denn 10 · 3 = 30.
40 : 4 = 10, denn 10 · 4 = 40.
50 : 5 = 10, denn 10 · 5 = 50.
60 : 6 = 10, denn 10 · 6 = 60.
70 : 7 = 10, denn 10 · 7 = 70.
80 : 8 = 10, denn 10 · 8 = 80.
90 : 9 = 10, denn 10 · 9 = 90.
10 : 10 = 1, denn 1 · 10 = 10.
1 : 1 = 1, denn 1 · 1 = 1.
2 : 2 = 1, denn 1 · 2 = 2.
3 : 3 = 1, denn 1 · 3 = 3.
4 : 4 = 1, denn 1 · 4 = 4.
5 : 5 = 1, denn 1 · 5 = 5.
6 : 6 = 1, denn 1 · 6 = 6.
7 : 7 = 1, denn 1 · 7 = 7.
8 : 8 = 1, denn 1 · 8 = 8.
9 : 9 = 1, denn 1 · 9 = 9.
20 : 10 = 2, denn 2 · 10 = 20.
2 : 1 = 2, denn 2 · 1 = 2.
4 : 2 = 2, denn 2 · 2 = 4.
6 : 3 = 2, denn 2 · 3 = 6.
8 : 4 = 2, denn 2 · 4 = 8.
10 : 5 = 2, denn 2 · 5 = 10.
12 : 6 = 2, denn 2 · 6 = 12.
14 : 7 = 2, denn 2 · 7 = 14.
16 : 8 = 2, denn 2 · 8 = 16.
18 : 9 = 2, denn 2 · 9 = 18.
30 : 10 = 3, denn 3 · 10 = 30.
3 : 1 = 3, denn 3 · 1 = 3.
6 : 2 = 3, denn 3 · 2 = 6.
9 : 3 = 3, denn 3 · 3 = 9.
12 : 4 = 3, denn 3 · 4 = 12.
15 : 5 = 3, denn 3 · 5 = 15.
18 : 6 = 3, denn 3 · 6 = 18.
21 : 7 = 3, denn 3 · 7 = 21.
24 : 8 = 3, denn 3 · 8 = 24.
27 : 9 = 3, denn 3 · 9 = 27.
40 : 10 = 4, denn 4 · 10 = 40.
4 : 1 = 4, denn 4 · 1 = 4.
8 : 2 = 4, denn 4 · 2 = 8.
12 : 3 = 4, denn 4 · 3 = 12.
16 : 4 = 4, denn 4 · 4 = 16.
20 : 5 = 4, denn 4 · 5 = 20.
24 : 6 = 4, denn 4 · 6 = 24.
28 : 7 = 4, denn 4 · 7 = 28.
32 : 8 = 4, denn 4 · 8 = 32.
36 : 9 = 4, denn 4 · 9 = 36.
50 : 10 = 5, denn 5 · 10 = 50.
5 : 1 = 5, denn 5 · 1 = 5.
10 : 2 = 5, denn 5 · 2 = 10.
15 : 3 = 5, denn 5 · 3 = 15.
20 : 4 = 5, denn 5 · 4 = 20.
25 : 5 = 5, denn 5 · 5 = 25.
30 : 6 = 5, denn 5 · 6 = 30.
35 : 7 = 5, denn 5 · 7 = 35.
40 : 8 = 5, denn 5 · 8 = 40.
45 : 9 = 5, denn 5 · 9 = 45.
60 : 10 = 6, denn 6 · 10 = 60.
6 : 1 = 6, denn 6 · 1 = 6.
12 : 2 = 6, denn 6 · 2 = 12.
18 : 3 = 6, denn 6 · 3 = 18.
24 : 4 = 6, denn 6 · 4 = 24.
30 : 5 = 6, denn 6 · 5 = 30.
36 : 6 = 6, denn 6 · 6 = 36.
42 : 7 = 6, denn 6 · 7 = 42.
48 : 8 = 6, denn 6 · 8 = 48.
54 : 9 = 6, denn 6 · 9 = 54.
70 : 10 = 7, denn 7 · 10 = 70.
7 : 1 = 7, denn 7 · 1 = 7.
14 : 2 = 7, denn 7 · 2 = 14.
21 : 3 = 7, denn 7 · 3 = 21.
28 : 4 = 7, denn 7 · 4 = 28.
35 : 5 = 7, denn 7 · 5 = 35.
42 : 6 = 7, denn 7 · 6 = 42.
49 : 7 = 7, denn 7 · 7 = 49.
56 : 8 = 7, denn 7 · 8 = 56.
63 : 9 = 7, denn 7 · 9 = 63.
80 : 10 = 8, denn 8 · 10 = 80.
8 : 1 = 8, denn 8 · 1 = 8.
16 : 2 = 8, denn 8 · 2 = 16.
24 : 3 = 8, denn 8 · 3 = 24.
32 : 4 = 8, denn 8 · 4 = 32.
40 : 5 = 8, denn 8 · 5 = 40.
48 : 6 = 8, denn 8 · 6 = 48.
56 : 7 = 8, denn 8 · 7 = 56.
64 : 8 = 8, denn 8 · 8 = 64.
72 : 9 = 8, denn 8 · 9 = 72.
90 : 10 = 9, denn 9 · 10 = 90.
9 : 1 = 9, denn 9 · 1 = 9.
18 : 2 = 9, denn 9 · 2 = 18.
27 : 3 = 9, denn 9 · 3 = 27.
36 : 4 = 9, denn 9 · 4 = 36.
45 : 5 = 9, denn 9 · 5 = 45.
54 : 6 = 9, denn 9 · 6 = 54.
63 : 7 = 9, denn 9 · 7 = 63.
72 : 8 = 9, denn 9 · 8 = 72.
81 : 9 = 9, denn 9 · 9 = 81.
)";

// Every hint of the facts with 0 by the line of null.lrn, then as a screen
// reader hears it. 0 · 0 and 0 · 1 follow 0 · b ("nullmal"); 1 · 0 has no
// sum of one nought, as 1 · 7 has none.
constexpr const char* kZeroHints = R"(
0 · 0 = 0: nullmal nichts ist nichts.
0 · 1 = 0: nullmal eins ist nichts.
0 · 2 = 0: nullmal zwei ist nichts.
0 · 3 = 0: nullmal drei ist nichts.
0 · 4 = 0: nullmal vier ist nichts.
0 · 5 = 0: nullmal fünf ist nichts.
0 · 6 = 0: nullmal sechs ist nichts.
0 · 7 = 0: nullmal sieben ist nichts.
0 · 8 = 0: nullmal acht ist nichts.
0 · 9 = 0: nullmal neun ist nichts.
0 · 10 = 0: nullmal zehn ist nichts.
1 · 0 = 0: einmal nichts ist nichts.
2 · 0 = 0 + 0 = 0: zweimal nichts ist nichts.
3 · 0 = 0 + 0 + 0 = 0: dreimal nichts ist nichts.
4 · 0 = 0 + 0 + 0 + 0 = 0: viermal nichts ist nichts.
5 · 0 = 0 + 0 + 0 + 0 + 0 = 0: fünfmal nichts ist nichts.
6 · 0 = 0 + 0 + 0 + 0 + 0 + 0 = 0: sechsmal nichts ist nichts.
7 · 0 = 0 + 0 + 0 + 0 + 0 + 0 + 0 = 0: siebenmal nichts ist nichts.
8 · 0 = 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 = 0: achtmal nichts ist nichts.
9 · 0 = 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 = 0: neunmal nichts ist nichts.
10 · 0 = 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 = 0: zehnmal nichts ist nichts.
0 : 1 = 0, denn 0 · 1 = 0.
0 : 2 = 0, denn 0 · 2 = 0.
0 : 3 = 0, denn 0 · 3 = 0.
0 : 4 = 0, denn 0 · 4 = 0.
0 : 5 = 0, denn 0 · 5 = 0.
0 : 6 = 0, denn 0 · 6 = 0.
0 : 7 = 0, denn 0 · 7 = 0.
0 : 8 = 0, denn 0 · 8 = 0.
0 : 9 = 0, denn 0 · 9 = 0.
0 : 10 = 0, denn 0 · 10 = 0.
)";
constexpr const char* kZeroSpoken = R"(
0 mal 0 gleich 0, nullmal nichts ist nichts.
0 mal 1 gleich 0, nullmal eins ist nichts.
0 mal 2 gleich 0, nullmal zwei ist nichts.
0 mal 3 gleich 0, nullmal drei ist nichts.
0 mal 4 gleich 0, nullmal vier ist nichts.
0 mal 5 gleich 0, nullmal fünf ist nichts.
0 mal 6 gleich 0, nullmal sechs ist nichts.
0 mal 7 gleich 0, nullmal sieben ist nichts.
0 mal 8 gleich 0, nullmal acht ist nichts.
0 mal 9 gleich 0, nullmal neun ist nichts.
0 mal 10 gleich 0, nullmal zehn ist nichts.
1 mal 0 gleich 0, einmal nichts ist nichts.
2 mal 0 gleich 0 plus 0 gleich 0, zweimal nichts ist nichts.
3 mal 0 gleich 0 plus 0 plus 0 gleich 0, dreimal nichts ist nichts.
4 mal 0 gleich 0 plus 0 plus 0 plus 0 gleich 0, viermal nichts ist nichts.
5 mal 0 gleich 0 plus 0 plus 0 plus 0 plus 0 gleich 0, fünfmal nichts ist nichts.
6 mal 0 gleich 0 plus 0 plus 0 plus 0 plus 0 plus 0 gleich 0, sechsmal nichts ist nichts.
7 mal 0 gleich 0 plus 0 plus 0 plus 0 plus 0 plus 0 plus 0 gleich 0, siebenmal nichts ist nichts.
8 mal 0 gleich 0 plus 0 plus 0 plus 0 plus 0 plus 0 plus 0 plus 0 gleich 0, achtmal nichts ist nichts.
9 mal 0 gleich 0 plus 0 plus 0 plus 0 plus 0 plus 0 plus 0 plus 0 plus 0 gleich 0, neunmal nichts ist nichts.
10 mal 0 gleich 0 plus 0 plus 0 plus 0 plus 0 plus 0 plus 0 plus 0 plus 0 plus 0 gleich 0, zehnmal nichts ist nichts.
0 geteilt durch 1 gleich 0, denn 0 mal 1 gleich 0.
0 geteilt durch 2 gleich 0, denn 0 mal 2 gleich 0.
0 geteilt durch 3 gleich 0, denn 0 mal 3 gleich 0.
0 geteilt durch 4 gleich 0, denn 0 mal 4 gleich 0.
0 geteilt durch 5 gleich 0, denn 0 mal 5 gleich 0.
0 geteilt durch 6 gleich 0, denn 0 mal 6 gleich 0.
0 geteilt durch 7 gleich 0, denn 0 mal 7 gleich 0.
0 geteilt durch 8 gleich 0, denn 0 mal 8 gleich 0.
0 geteilt durch 9 gleich 0, denn 0 mal 9 gleich 0.
0 geteilt durch 10 gleich 0, denn 0 mal 10 gleich 0.
)";

std::vector<std::string> tableLines(const char* table) {
    std::istringstream in(table);
    std::vector<std::string> lines;
    std::string line;
    std::getline(in, line); // the raw string's empty first line
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

TEST(KindHintTest, EveryDivisionHasTheHintOfTheTable) {
    const auto lines = tableLines(kDivisionHints);
    ASSERT_EQ(lines.size(), 100u);
    for (int line = 0; line < 100; ++line) {
        const auto steps = kindHint({Kind::Division, line}, true);
        ASSERT_EQ(steps.size(), 1u) << "a known multiplication needs no hint of its own";
        EXPECT_EQ(steps[0].sentence, lines[static_cast<std::size_t>(line)]);
    }
}

// The dividend's dots as the multiplication's hint splits them, whether or
// not that hint is told; only the words say it is a division.
TEST(KindHintTest, EveryDivisionPictureIsItsMultiplications) {
    for (int line = 0; line < 100; ++line) {
        const Operation times = operationOf({Kind::Times, line});
        SCOPED_TRACE(problemText({Kind::Division, line}));
        const DotPicture own = hintPlan(times.left, times.right).picture;
        for (bool sure : {true, false}) {
            const auto steps = kindHint({Kind::Division, line}, sure);
            ASSERT_TRUE(steps[0].picture);
            const DotPicture& p = *steps[0].picture;
            EXPECT_EQ(std::tie(p.rows, p.columns, p.parts),
                      std::tie(own.rows, own.columns, own.parts));
            EXPECT_NE(p.description, own.description);
        }
    }
    const struct {
        Operation o;
        const char* description;
    } cases[] = {
        {{42, Operation::Op::Divided, 7, 6},
         "Im Hunderterfeld 42 Punkte als 5 Reihen mit je 7 Punkten und eine Reihe mit 7 "
         "Punkten, zusammen 6 Reihen mit je 7 Punkten."},
        {{63, Operation::Op::Divided, 7, 9},
         "Im Hunderterfeld 63 Punkte als 10 Reihen mit je 7 Punkten, davon eine Reihe mit 7 "
         "Punkten durchgestrichen, es bleiben 9 Reihen mit je 7 Punkten."},
        {{7, Operation::Op::Divided, 7, 1},
         "Im Hunderterfeld 7 Punkte als eine Reihe mit 7 Punkten."},
        {{7, Operation::Op::Divided, 1, 7},
         "Im Hunderterfeld 7 Punkte als eine Reihe mit 7 Punkten."},
        {{20, Operation::Op::Divided, 10, 2},
         "Im Hunderterfeld 20 Punkte als eine Reihe mit 10 Punkten und eine Reihe mit 10 "
         "Punkten, zusammen 2 Reihen mit je 10 Punkten."},
        {{1, Operation::Op::Divided, 1, 1},
         "Im Hunderterfeld ein Punkt als eine Reihe mit einem Punkt."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kindHint(*factOf(c.o), true)[0].picture->description, c.description);
}

// Not yet known by heart, the multiplication's own hint and picture follow.
TEST(KindHintTest, AMultiplicationNotYetSureBringsItsOwnHint) {
    for (int line = 0; line < 100; ++line) {
        const Operation times = operationOf({Kind::Times, line});
        const auto steps = kindHint({Kind::Division, line}, false);
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_EQ(steps[0].sentence, kindHint({Kind::Division, line}, true)[0].sentence);
        const HintPlan plan = hintPlan(times.left, times.right);
        EXPECT_EQ(steps[1].sentence, hintSentence(plan));
        ASSERT_TRUE(steps[1].picture);
        EXPECT_EQ(steps[1].picture->parts, plan.picture.parts);
        EXPECT_EQ(steps[1].picture->description, plan.picture.description);
    }
    const auto steps = kindHint(*factOf({42, Operation::Op::Divided, 7, 6}), false);
    EXPECT_EQ(steps[0].sentence, "42 : 7 = 6, denn 6 · 7 = 42.");
    EXPECT_EQ(steps[1].sentence, "6 · 7 = 5 · 7 + 7 = 35 + 7 = 42.");
    EXPECT_EQ(steps[1].spoken, "6 mal 7 gleich 5 mal 7 plus 7 gleich 35 plus 7 gleich 42.");
    EXPECT_EQ(steps[0].spoken, "42 geteilt durch 7 gleich 6, denn 6 mal 7 gleich 42.");
}

TEST(KindHintTest, EveryFactWithNoughtHasItsSentenceAndPicture) {
    const auto shown = tableLines(kZeroHints);
    const auto spoken = tableLines(kZeroSpoken);
    ASSERT_EQ(shown.size(), 31u);
    ASSERT_EQ(spoken.size(), 31u);
    for (int line = 0; line < 31; ++line)
        for (bool sure : {true, false}) {
            const auto steps = kindHint({Kind::Zero, line}, sure);
            ASSERT_EQ(steps.size(), 1u);
            EXPECT_EQ(steps[0].sentence, shown[static_cast<std::size_t>(line)]);
            EXPECT_EQ(steps[0].spoken, spoken[static_cast<std::size_t>(line)]);
            ASSERT_TRUE(steps[0].picture) << steps[0].sentence;
            const Operation o = operationOf({Kind::Zero, line});
            // a · 0: a empty rows; 0 · b, and 0 : b, no row of b.
            const bool rowsOfNothing = o.op == Operation::Op::Times && o.right == 0;
            const int rows = rowsOfNothing ? o.left : 0;
            const DotPicture& p = *steps[0].picture;
            EXPECT_EQ(std::pair(p.rows, p.columns), std::pair(rows, rowsOfNothing ? 0 : o.right))
                << steps[0].sentence;
            ASSERT_EQ(p.parts.size(), static_cast<std::size_t>(rows));
            for (int r = 0; r < rows; ++r)
                EXPECT_EQ(p.parts[static_cast<std::size_t>(r)], (DotPart{{r, 0, 1, 0}, false, 0}));
        }
    const struct {
        Operation o;
        const char* description;
    } cases[] = {
        {{6, Operation::Op::Times, 0, 0}, "Im Hunderterfeld 6 leere Reihen ohne Punkte."},
        {{1, Operation::Op::Times, 0, 0}, "Im Hunderterfeld eine leere Reihe ohne Punkte."},
        {{0, Operation::Op::Times, 7, 0},
         "Im Hunderterfeld keine Reihe mit 7 Punkten, also kein Punkt."},
        {{0, Operation::Op::Times, 1, 0},
         "Im Hunderterfeld keine Reihe mit einem Punkt, also kein Punkt."},
        {{0, Operation::Op::Times, 0, 0}, "Im Hunderterfeld keine Reihe und kein Punkt."},
        {{0, Operation::Op::Divided, 4, 0},
         "Im Hunderterfeld keine Reihe mit 4 Punkten, also kein Punkt."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kindHint(*factOf(c.o), true)[0].picture->description, c.description);
}

// What a screen reader hears is built from words: no sign is left to read
// aloud, not even a reason's colon.
TEST(KindHintTest, EverySpokenHintIsWords) {
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line)
            for (const HintStep& step : kindHint({kind, line}, false)) {
                SCOPED_TRACE(step.sentence);
                for (const char* glyph : {"·", "=", "+", "−", ":"})
                    EXPECT_EQ(step.spoken.find(glyph), std::string::npos) << step.spoken;
                EXPECT_EQ(step.sentence.back(), '.');
                EXPECT_EQ(step.spoken.back(), '.');
            }
    // A multiplication's hint is the one the child's window gives today.
    const auto steps = kindHint({Kind::Times, 98}, true);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].sentence, "9 · 8 = 10 · 8 − 8 = 80 − 8 = 72.");
    EXPECT_EQ(steps[0].spoken, "9 mal 8 gleich 10 mal 8 minus 8 gleich 80 minus 8 gleich 72.");
    ASSERT_TRUE(steps[0].picture);
    EXPECT_EQ(steps[0].picture->parts, hintPlan(9, 8).picture.parts);
}

} // namespace
} // namespace kalumo
