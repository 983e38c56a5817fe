// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "kinds.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace kalumo {

void PrintTo(const Fact& f, std::ostream* out) {
    *out << kindWord(f.kind) << " line " << f.line;
}

namespace {

// Line k of basis.lrn and line k of geteilt.lrn, each with its result: the
// division undoes the multiplication on the same line.
constexpr const char* kDivisionLines = R"(
10 · 10 = 100 | 100 : 10 = 10
10 · 1 = 10 | 10 : 1 = 10
10 · 2 = 20 | 20 : 2 = 10
10 · 3 = 30 | 30 : 3 = 10
10 · 4 = 40 | 40 : 4 = 10
10 · 5 = 50 | 50 : 5 = 10
10 · 6 = 60 | 60 : 6 = 10
10 · 7 = 70 | 70 : 7 = 10
10 · 8 = 80 | 80 : 8 = 10
10 · 9 = 90 | 90 : 9 = 10
1 · 10 = 10 | 10 : 10 = 1
1 · 1 = 1 | 1 : 1 = 1
1 · 2 = 2 | 2 : 2 = 1
1 · 3 = 3 | 3 : 3 = 1
1 · 4 = 4 | 4 : 4 = 1
1 · 5 = 5 | 5 : 5 = 1
1 · 6 = 6 | 6 : 6 = 1
1 · 7 = 7 | 7 : 7 = 1
1 · 8 = 8 | 8 : 8 = 1
1 · 9 = 9 | 9 : 9 = 1
2 · 10 = 20 | 20 : 10 = 2
2 · 1 = 2 | 2 : 1 = 2
2 · 2 = 4 | 4 : 2 = 2
2 · 3 = 6 | 6 : 3 = 2
2 · 4 = 8 | 8 : 4 = 2
2 · 5 = 10 | 10 : 5 = 2
2 · 6 = 12 | 12 : 6 = 2
2 · 7 = 14 | 14 : 7 = 2
2 · 8 = 16 | 16 : 8 = 2
2 · 9 = 18 | 18 : 9 = 2
3 · 10 = 30 | 30 : 10 = 3
3 · 1 = 3 | 3 : 1 = 3
3 · 2 = 6 | 6 : 2 = 3
3 · 3 = 9 | 9 : 3 = 3
3 · 4 = 12 | 12 : 4 = 3
3 · 5 = 15 | 15 : 5 = 3
3 · 6 = 18 | 18 : 6 = 3
3 · 7 = 21 | 21 : 7 = 3
3 · 8 = 24 | 24 : 8 = 3
3 · 9 = 27 | 27 : 9 = 3
4 · 10 = 40 | 40 : 10 = 4
4 · 1 = 4 | 4 : 1 = 4
4 · 2 = 8 | 8 : 2 = 4
4 · 3 = 12 | 12 : 3 = 4
4 · 4 = 16 | 16 : 4 = 4
4 · 5 = 20 | 20 : 5 = 4
4 · 6 = 24 | 24 : 6 = 4
4 · 7 = 28 | 28 : 7 = 4
4 · 8 = 32 | 32 : 8 = 4
4 · 9 = 36 | 36 : 9 = 4
5 · 10 = 50 | 50 : 10 = 5
5 · 1 = 5 | 5 : 1 = 5
5 · 2 = 10 | 10 : 2 = 5
5 · 3 = 15 | 15 : 3 = 5
5 · 4 = 20 | 20 : 4 = 5
5 · 5 = 25 | 25 : 5 = 5
5 · 6 = 30 | 30 : 6 = 5
5 · 7 = 35 | 35 : 7 = 5
5 · 8 = 40 | 40 : 8 = 5
5 · 9 = 45 | 45 : 9 = 5
6 · 10 = 60 | 60 : 10 = 6
6 · 1 = 6 | 6 : 1 = 6
6 · 2 = 12 | 12 : 2 = 6
6 · 3 = 18 | 18 : 3 = 6
6 · 4 = 24 | 24 : 4 = 6
6 · 5 = 30 | 30 : 5 = 6
6 · 6 = 36 | 36 : 6 = 6
6 · 7 = 42 | 42 : 7 = 6
6 · 8 = 48 | 48 : 8 = 6
6 · 9 = 54 | 54 : 9 = 6
7 · 10 = 70 | 70 : 10 = 7
7 · 1 = 7 | 7 : 1 = 7
7 · 2 = 14 | 14 : 2 = 7
7 · 3 = 21 | 21 : 3 = 7
7 · 4 = 28 | 28 : 4 = 7
7 · 5 = 35 | 35 : 5 = 7
7 · 6 = 42 | 42 : 6 = 7
7 · 7 = 49 | 49 : 7 = 7
7 · 8 = 56 | 56 : 8 = 7
7 · 9 = 63 | 63 : 9 = 7
8 · 10 = 80 | 80 : 10 = 8
8 · 1 = 8 | 8 : 1 = 8
8 · 2 = 16 | 16 : 2 = 8
8 · 3 = 24 | 24 : 3 = 8
8 · 4 = 32 | 32 : 4 = 8
8 · 5 = 40 | 40 : 5 = 8
8 · 6 = 48 | 48 : 6 = 8
8 · 7 = 56 | 56 : 7 = 8
8 · 8 = 64 | 64 : 8 = 8
8 · 9 = 72 | 72 : 9 = 8
9 · 10 = 90 | 90 : 10 = 9
9 · 1 = 9 | 9 : 1 = 9
9 · 2 = 18 | 18 : 2 = 9
9 · 3 = 27 | 27 : 3 = 9
9 · 4 = 36 | 36 : 4 = 9
9 · 5 = 45 | 45 : 5 = 9
9 · 6 = 54 | 54 : 6 = 9
9 · 7 = 63 | 63 : 7 = 9
9 · 8 = 72 | 72 : 8 = 9
9 · 9 = 81 | 81 : 9 = 9
)";

// null.lrn, line by line.
constexpr const char* kZeroLines = R"(
0 · 0 = 0
0 · 1 = 0
0 · 2 = 0
0 · 3 = 0
0 · 4 = 0
0 · 5 = 0
0 · 6 = 0
0 · 7 = 0
0 · 8 = 0
0 · 9 = 0
0 · 10 = 0
1 · 0 = 0
2 · 0 = 0
3 · 0 = 0
4 · 0 = 0
5 · 0 = 0
6 · 0 = 0
7 · 0 = 0
8 · 0 = 0
9 · 0 = 0
10 · 0 = 0
0 : 1 = 0
0 : 2 = 0
0 : 3 = 0
0 : 4 = 0
0 : 5 = 0
0 : 6 = 0
0 : 7 = 0
0 : 8 = 0
0 : 9 = 0
0 : 10 = 0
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

std::string withResult(const Fact& f) {
    return problemText(f) + " " + std::to_string(operationOf(f).result);
}

TEST(KindsTest, EveryDivisionLineUndoesTheMultiplicationOnItsLine) {
    const auto lines = tableLines(kDivisionLines);
    ASSERT_EQ(lines.size(), 100u);
    for (int line = 0; line < 100; ++line)
        EXPECT_EQ(withResult({Kind::Times, line}) + " | " + withResult({Kind::Division, line}),
                  lines[static_cast<std::size_t>(line)])
            << "line " << line + 1;
    // The line of 6 · 7 holds 42 : 7 = 6.
    const auto sixSeven = factOf({6, Operation::Op::Times, 7, 42});
    ASSERT_TRUE(sixSeven);
    EXPECT_EQ(problemText({Kind::Division, sixSeven->line}), "42 : 7 =");
}

TEST(KindsTest, EveryZeroLineHasItsFact) {
    const auto lines = tableLines(kZeroLines);
    ASSERT_EQ(lines.size(), 31u);
    for (int line = 0; line < 31; ++line)
        EXPECT_EQ(withResult({Kind::Zero, line}), lines[static_cast<std::size_t>(line)])
            << "line " << line + 1;
}

// Each fact has one line, each line one fact, and nothing divides by 0.
TEST(KindsTest, FactsAndLinesAreOneToOne) {
    std::set<std::string> problems;
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line) {
            const Fact f{kind, line};
            const Operation o = operationOf(f);
            EXPECT_EQ(factOf(o), f) << problemText(f);
            EXPECT_TRUE(problems.insert(problemText(f)).second) << problemText(f);
            if (o.op == Operation::Op::Divided) {
                EXPECT_NE(o.right, 0) << problemText(f);
                EXPECT_EQ(o.result * o.right, o.left) << problemText(f);
            } else {
                EXPECT_EQ(o.left * o.right, o.result) << problemText(f);
            }
            EXPECT_EQ(problemText(f).find(": 0"), std::string::npos);
        }
    EXPECT_EQ(problems.size(), 231u);
    using Op = Operation::Op;
    const Operation none[] = {
        {5, Op::Divided, 0, 0}, {0, Op::Divided, 0, 0},  {0, Op::Divided, 0, 7},
        {7, Op::Times, 11, 77}, {42, Op::Divided, 6, 6}, {6, Op::Times, 7, 41},
        {11, Op::Times, 0, 0},  {0, Op::Times, 11, 0},   {200, Op::Divided, 10, 20},
        {-2, Op::Times, 0, 0},  {0, Op::Divided, -3, 0}, {7, Op::Divided, 7, 0},
    };
    for (const Operation& o : none)
        EXPECT_EQ(factOf(o), std::nullopt) << o.left << " " << o.right << " " << o.result;
}

TEST(KindsTest, ProblemsAreShownWithTheirSignsAndSpokenInWords) {
    const struct {
        Operation o;
        const char* shown;
        const char* spoken;
    } cases[] = {
        {{42, Operation::Op::Divided, 7, 6}, "42 : 7 =", "42 geteilt durch 7"},
        {{0, Operation::Op::Times, 6, 0}, "0 · 6 =", "0 mal 6"},
        {{6, Operation::Op::Times, 0, 0}, "6 · 0 =", "6 mal 0"},
        {{0, Operation::Op::Divided, 6, 0}, "0 : 6 =", "0 geteilt durch 6"},
        {{6, Operation::Op::Times, 7, 42}, "6 · 7 =", "6 mal 7"},
        {{100, Operation::Op::Divided, 10, 10}, "100 : 10 =", "100 geteilt durch 10"},
    };
    for (const auto& c : cases) {
        const auto f = factOf(c.o);
        ASSERT_TRUE(f) << c.shown;
        EXPECT_EQ(problemText(*f), c.shown);
        EXPECT_EQ(spokenProblem(*f), c.spoken);
    }
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line) {
            const std::string spoken = spokenProblem({kind, line});
            for (const char* glyph : {"·", ":", "=", "+"})
                EXPECT_EQ(spoken.find(glyph), std::string::npos) << spoken;
        }
}

RowFlags rowsOf(std::initializer_list<int> list) {
    RowFlags rows;
    for (int row : list)
        rows.set(row, true);
    return rows;
}

std::string askedOf(Kind kind, const KindsChosen& k, const RowFlags& timesRows) {
    std::string text;
    for (int line = 0; line < factCount(kind); ++line)
        if (asked({kind, line}, k, timesRows))
            text += (text.empty() ? "" : ", ") + spokenProblem({kind, line});
    return text;
}

int countAsked(Kind kind, const KindsChosen& k, const RowFlags& timesRows) {
    int n = 0;
    for (int line = 0; line < factCount(kind); ++line)
        n += asked({kind, line}, k, timesRows);
    return n;
}

// A division belongs to the row of its divisor; its rows are its own or
// the multiplication rows; the facts with 0 are on or off, whatever rows.
TEST(KindsTest, WhichFactsAGameAsks) {
    KindsChosen k;
    k.division = true;
    const RowFlags three = rowsOf({3});
    EXPECT_EQ(countAsked(Kind::Times, k, three), 19);
    EXPECT_EQ(countAsked(Kind::Division, k, three), 10) << "the 3er row's divisions only";
    EXPECT_FALSE(asked(*factOf({21, Operation::Op::Divided, 7, 3}), k, three))
        << "21 : 7 is of the 7er row, though 3 · 7 is of the 3er";
    EXPECT_TRUE(asked(*factOf({21, Operation::Op::Divided, 3, 7}), k, three));

    k.divisionRows = rowsOf({7});
    EXPECT_EQ(askedOf(Kind::Division, k, three),
              "70 geteilt durch 7, 7 geteilt durch 7, 14 geteilt durch 7, 21 geteilt durch 7, "
              "28 geteilt durch 7, 35 geteilt durch 7, 42 geteilt durch 7, 49 geteilt durch 7, "
              "56 geteilt durch 7, 63 geteilt durch 7");
    EXPECT_EQ(countAsked(Kind::Times, k, three), 19) << "the multiplication keeps its rows";
    k.divisionRows = rowsOf({1, 10});
    EXPECT_EQ(countAsked(Kind::Division, k, three), 20);

    EXPECT_EQ(countAsked(Kind::Zero, k, three), 0) << "off";
    k.zero = true;
    EXPECT_EQ(countAsked(Kind::Zero, k, three), 31);
    EXPECT_EQ(countAsked(Kind::Zero, k, RowFlags{}), 31) << "no row needed";
    k.times = false;
    EXPECT_EQ(countAsked(Kind::Times, k, three), 0) << "off";
    k.division = false;
    EXPECT_EQ(countAsked(Kind::Division, k, three), 0) << "off, whatever its rows";
}

} // namespace
} // namespace kalumo
