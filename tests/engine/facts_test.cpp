// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "facts.h"
#include "state.h"
#include "window.h"

#include <gtest/gtest.h>

#include <set>

namespace kalumo {
namespace {

// The tens digit of an index is the first factor and the units digit the second, with 0 standing
// for 10: 37 is 3 x 7, 90 is 9 x 10 and 0 is 10 x 10. Each case is also turned back by factIndex.
TEST(FactsTest, IndexToFactors) {
    struct Case {
        int index, a, b;
    };
    for (const Case c :
         {Case{0, 10, 10}, Case{1, 10, 1}, Case{9, 10, 9}, Case{10, 1, 10}, Case{11, 1, 1},
          Case{37, 3, 7}, Case{73, 7, 3}, Case{90, 9, 10}, Case{99, 9, 9}}) {
        const auto [a, b] = factors(c.index);
        EXPECT_EQ(a, c.a) << c.index;
        EXPECT_EQ(b, c.b) << c.index;
        EXPECT_EQ(factIndex(a, b), c.index);
    }
}

TEST(FactsTest, EveryPairHasExactlyOneIndex) {
    std::set<std::pair<int, int>> pairs;
    for (int i = 0; i < 100; ++i) {
        const auto [a, b] = factors(i);
        ASSERT_TRUE(a >= 1 && a <= 10 && b >= 1 && b <= 10);
        pairs.insert({a, b});
    }
    // A set drops duplicates, so 100 pairs from 100 indices within 1 to 10 mean that no pair is
    // missing or met twice.
    EXPECT_EQ(pairs.size(), 100u);
}

int countEnabled(const RowFlags& rows) {
    int n = 0;
    for (int i = 0; i < 100; ++i)
        n += enabled(rows, factors(i).a, factors(i).b);
    return n;
}

TEST(FactsTest, RowRule) {
    RowFlags rows;
    EXPECT_EQ(countEnabled(rows), 0);
    rows.set(7, true);
    // Row 7 takes in 7 as either factor: 10 + 10 facts, less 7 x 7 counted twice.
    EXPECT_EQ(countEnabled(rows), 19);
    RowFlags ends;
    ends.set(1, true);
    ends.set(10, true);
    EXPECT_TRUE(enabled(ends, 10, 1));
    EXPECT_FALSE(enabled(ends, 5, 5));
}

TEST(GameStateTest, StartsZeroed) {
    const GameState s;
    EXPECT_EQ(s.gameLength + s.answerTime + s.feedbackTime + s.correctionTime, 0);
    EXPECT_FALSE(s.rowEnabled.any());
    EXPECT_FALSE(s.gameOver);
}

TEST(SpinEditTest, ClampsOnSetAndOnLeaveButReadsUnclamped) {
    SpinEdit spin{30, 600, "120"};
    spin.setValue(900);
    EXPECT_EQ(spin.text, "600");
    spin.text = "900";
    EXPECT_EQ(spin.value(), 900);
    spin.leave();
    EXPECT_EQ(spin.text, "600");
    spin.text = "5";
    spin.leave();
    EXPECT_EQ(spin.text, "30");
    spin.text = "abc";
    spin.leave();
    // Text that is no number survives leaving the field, while value() falls back to the minimum,
    // 30.
    EXPECT_EQ(spin.text, "abc");
    EXPECT_EQ(spin.value(), 30);
}

} // namespace
} // namespace kalumo
