// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "gridreading.h"

#include "facts.h"
#include "kindsfile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kalumo::report {
namespace {

Progress withState(const Fact& fact, int state) {
    Progress p;
    const auto at = static_cast<std::size_t>(fact.line);
    auto set = [&](auto& known, auto& onTheWay) {
        known[at] = state == 2;
        onTheWay[at] = state == 1;
    };
    if (fact.kind == Kind::Times) set(p.known, p.onTheWay);
    if (fact.kind == Kind::Division) set(p.divisionKnown, p.divisionOnTheWay);
    if (fact.kind == Kind::Zero) set(p.zeroKnown, p.zeroOnTheWay);
    return p;
}

// Each line of a kind's score file has one cell, and each cell one line.
TEST(GridReadingTest, EveryFactHasItsOwnCell) {
    for (const Kind kind : kKinds) {
        SCOPED_TRACE(kindWord(kind));
        const GridReading reading(kind);
        std::set<std::pair<int, int>> cells;
        for (int line = 0; line < factCount(kind); ++line) {
            const GridPlace place = reading.placeOf(line);
            ASSERT_TRUE(reading.has(place)) << line;
            EXPECT_EQ(reading.factAt(place), (Fact{kind, line}));
            cells.insert({place.row, place.column});
        }
        EXPECT_EQ(cells.size(), static_cast<std::size_t>(factCount(kind)));
        int counted = 0;
        for (int row = 0; row <= 11; ++row)
            for (int column = -1; column <= 11; ++column)
                counted += reading.has({row, column}) ? 1 : 0;
        EXPECT_EQ(counted, factCount(kind)) << "no cell without a fact";
        // A step off the grid stays where it is.
        EXPECT_EQ(reading.step(reading.first(), -1, 0), reading.first());
        EXPECT_EQ(reading.step(reading.first(), 0, -1), reading.first());
    }
}

// A cell is said with its state, from words alone.
TEST(GridReadingTest, ACellIsSaidWithItsState) {
    struct Case {
        Fact fact;
        int state;
        const char* said;
    } const cases[] = {
        {{Kind::Times, factIndex(7, 8)}, 2, "7 mal 8, sicher"},
        {{Kind::Times, factIndex(7, 8)}, 1, "7 mal 8, auf dem Weg"},
        {{Kind::Times, factIndex(7, 8)}, 0, "7 mal 8, noch nicht sicher"},
        {{Kind::Division, factIndex(8, 7)}, 2, "56 geteilt durch 7, sicher"},
        {{Kind::Zero, 1}, 0, "0 mal 1, noch nicht sicher"},
    };
    for (const Case& c : cases) {
        const GridReading reading(c.fact.kind);
        const std::string said =
            reading.cell(reading.placeOf(c.fact.line), withState(c.fact, c.state));
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(said.find_first_of(":;/()-"), std::string::npos) << said;
    }
}

} // namespace
} // namespace kalumo::report
