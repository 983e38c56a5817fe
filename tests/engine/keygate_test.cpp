// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "driver.h"
#include "keygate.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalumo {
namespace {

constexpr int kEnter = 0x01000004; // any code will do; two keys keep apart
constexpr int kSpace = 0x20;

// One key event `at` ms after the gate closed (negative: before), with X's
// time stamp and Qt's flag, and whether it should count.
struct Step {
    int at;
    bool press;
    int key;
    unsigned long time;
    bool flagged;
    bool counts;
};

struct Case {
    const char* what;
    int quietMs;
    std::vector<Step> steps;
};

// The result page closes the gate for 3 s, the start screen after it for 2 s.
TEST(KeyGateTest, OnlyANewPressAfterTheQuietTimeCounts) {
    const Case cases[] = {
        {"a press before 3 s, and its release",
         3000,
         {{2999, true, kEnter, 12999, false, false}, {3100, false, kEnter, 13100, false, false}}},
        {"a new press at 3 s and one after it",
         3000,
         {{3000, true, kEnter, 13000, false, true},
          {3080, false, kEnter, 13080, false, true},
          {4500, true, kEnter, 14500, false, true}}},
        {"a key held from 1 s: X's unflagged repeats past 3 s and its last release",
         3000,
         {{1000, true, kEnter, 11000, false, false},
          {3200, false, kEnter, 13200, false, false},
          {3200, true, kEnter, 13200, false, false},
          {3240, false, kEnter, 13240, false, false},
          {3240, true, kEnter, 13240, false, false},
          {4000, false, kEnter, 14000, false, false}}},
        {"a key held from 1 s: Qt's flagged repeats",
         3000,
         {{1000, true, kSpace, 11000, false, false},
          {3500, false, kSpace, 13500, true, false},
          {3500, true, kSpace, 13500, true, false},
          {4000, false, kSpace, 14000, false, false}}},
        {"Space pressed at 2.5 s, released at 3.5 s (a button clicks on the release)",
         3000,
         {{2500, true, kSpace, 12500, false, false}, {3500, false, kSpace, 13500, false, false}}},
        {"Space pressed and released after 3 s",
         3000,
         {{3400, true, kSpace, 13400, false, true}, {3500, false, kSpace, 13500, false, true}}},
        {"a press held past 3 s, then a new press of its own time stamp",
         3000,
         {{2000, true, kSpace, 12000, false, false},
          {3300, false, kSpace, 13300, false, false},
          {3600, true, kSpace, 13600, false, true}}},
        {"a key down when the gate closes: its release counts nothing",
         3000,
         {{-500, true, kSpace, 9500, false, true}, {3500, false, kSpace, 13500, false, false}}},
        {"one key held, another pressed after 3 s",
         3000,
         {{1000, true, kEnter, 11000, false, false},
          {3300, true, kSpace, 13300, false, true},
          {3300, false, kEnter, 13300, false, false},
          {3300, true, kEnter, 13300, false, false}}},
        {"events without time stamps after 3 s",
         3000,
         {{3100, true, kEnter, 0, false, true},
          {3100, false, kEnter, 0, false, true},
          {3100, true, kEnter, 0, false, true}}},
        {"the start screen: an Enter in its first 2 s, and one after",
         2000,
         {{1999, true, kEnter, 11999, false, false},
          {2050, false, kEnter, 12050, false, false},
          {2300, true, kEnter, 12300, false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakeClock clock;
        KeyGate gate(clock);
        const auto closedAt = clock.steady;
        bool closed = false;
        for (const auto& s : c.steps) {
            if (!closed && s.at >= 0) {
                clock.steady = closedAt;
                gate.close(std::chrono::milliseconds(c.quietMs));
                closed = true;
            }
            clock.steady = closedAt + std::chrono::milliseconds(s.at);
            const bool counted = s.press ? gate.press(s.key, s.time, s.flagged)
                                         : gate.release(s.key, s.time, s.flagged);
            EXPECT_EQ(counted, s.counts) << (s.press ? "press" : "release") << " at " << s.at;
        }
        EXPECT_FALSE(gate.quiet());
    }
}

TEST(KeyGateTest, QuietFromTheCloseForItsWholeTime) {
    test::FakeClock clock;
    KeyGate gate(clock);
    EXPECT_FALSE(gate.quiet()) << "open before it is ever closed";
    EXPECT_TRUE(gate.press(kEnter, 100, false));
    const auto closedAt = clock.steady;
    gate.close(std::chrono::seconds(3));
    for (const int ms : {0, 1500, 2999}) {
        clock.steady = closedAt + std::chrono::milliseconds(ms);
        EXPECT_TRUE(gate.quiet()) << ms;
    }
    clock.steady = closedAt + std::chrono::seconds(3);
    EXPECT_FALSE(gate.quiet());
}

} // namespace
} // namespace kalumo
