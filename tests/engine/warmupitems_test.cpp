// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// What a warm-up's numbers say, and how long they are to hear: as long as
// the longest problem the child's game may ask, so that the time measured
// covers every kind.

#include "driver.h"
#include "warmup.h"

#include <gtest/gtest.h>

#include <regex>

namespace kalumo {
namespace {

using test::GameDriver;
using test::settingsLines;
using Lines = std::vector<std::string>;

TEST(HearingLengthTest, SyllablesWithNumbersAsSaidAndAPauseAtEachSentenceMark) {
    const struct {
        const char* text;
        int length;
    } cases[] = {
        {"", 0},
        {"8 mal 6.", 4},                    // acht mal sechs, pause
        {"77", 5},                          // sie-ben-und-sieb-zig
        {"21", 4},                          // ein-und-zwan-zig
        {"100", 2},                         // hun-dert
        {"0 mal 10", 3},                    // null mal zehn
        {"12 13", 3},                       // zwölf drei-zehn
        {"Aufgabe 56 geteilt durch 8", 11}, // auf-ga-be sechs-und-fünf-zig ge-teilt durch acht
        {"Aufwärmen", 3},                   // an umlaut is a vowel
        {"ZU LANGSAM, 7.", 7},
        {"Tippe die Zahl 57 ab.", 11},
        {"Hör gut zu.", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hearingLength(c.text), c.length) << c.text;
}

RowFlags rows(std::initializer_list<int> on) {
    RowFlags flags;
    for (int r : on)
        flags.set(r, true);
    return flags;
}

std::vector<Fact> askedFacts(const KindsChosen& kinds, const RowFlags& timesRows) {
    std::vector<Fact> facts;
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line)
            if (asked({kind, line}, kinds, timesRows)) facts.push_back({kind, line});
    return facts;
}

// Counted by hand from "ZU LANGSAM, 7. Aufgabe 7 mal 1."
// and its like, with the pause between the verdict and the problem.
TEST(HearingLengthTest, TheLongestProblemIsTheChildsOwnKindsAndRowsAfterALateVerdict) {
    const struct {
        const char* name;
        KindsChosen kinds;
        RowFlags rows;
        int longest;
    } cases[] = {
        {"row 1: 1 · 7", {}, rows({1}), 16},
        {"row 3: 3 · 7 is 21", {}, rows({3}), 18},
        {"row 7 with its division: 49 : 7 is 7", {true, true, std::nullopt, false}, rows({7}), 21},
        {"division alone of row 7", {false, true, std::nullopt, false}, rows({7}), 21},
        {"division of row 2 alone, times of row 7", {true, true, rows({2}), false}, rows({7}), 19},
        {"the facts with 0: 0 : 7", {false, false, std::nullopt, true}, rows({}), 17},
        {"nothing asked", {false, false, std::nullopt, false}, rows({}), 0},
    };
    for (const auto& c : cases) {
        const auto facts = askedFacts(c.kinds, c.rows);
        EXPECT_EQ(longestProblemHeard(facts), c.longest) << c.name;
        for (const Fact& f : facts) {
            const std::string heard = "ZU LANGSAM, " + std::to_string(operationOf(f).result) +
                                      ". Aufgabe " + spokenProblem(f) + ".";
            EXPECT_LE(hearingLength(heard), c.longest) << c.name << ": " << heard;
        }
    }
}

// Each item: what to do and how many are left, the number last; at least
// as long as asked, and no sentence more than that needs.
TEST(WarmUpItemsTest, EachNumberSaysWhatComesAndIsAsLongToHearAsTheLongestProblem) {
    const std::regex shape(
        "(Zum Aufwärmen kommen 5 Zahlen, danach beginnt das Spiel\\."
        "|Noch [432] Zahlen\\."
        "|Die letzte Zahl, danach beginnt das Spiel\\.)"
        "(( Hör gut zu\\.| Die Zahl kommt am Schluss\\.| Pass gut auf\\.| Gleich kommt sie\\.)*)"
        " Tippe die Zahl ([0-9]+) ab\\.");
    const std::string first[] = {"Zum", "Noch 4", "Noch 3", "Noch 2", "Die letzte"};
    for (int listening : {0, 16, 21, 24, 29, 40}) {
        WarmUp warmUp(12345, listening);
        for (int item = 0; item < kWarmUpItems; ++item) {
            const std::string said = warmUp.spoken();
            std::smatch m;
            ASSERT_TRUE(std::regex_match(said, m, shape)) << said;
            EXPECT_TRUE(said.starts_with(first[item])) << item << ": " << said;
            EXPECT_EQ(std::stoi(m[4].str()), warmUp.number()) << said;
            EXPECT_EQ(warmUp.shown(), "Zum Aufwärmen: " + std::to_string(warmUp.number()));
            EXPECT_GE(hearingLength(said), listening) << said;
            // A sentence to wait by only where the length asks for it.
            if (m[3].matched) {
                EXPECT_LT(hearingLength(said) - hearingLength(m[3].str()), listening)
                    << "longer than asked: " << said;
            }
            warmUp.entered(2000);
        }
    }
}

// A game whose warm-up measures: its numbers are heard as long as the
// child's own longest problem.
TEST(WarmUpItemsTest, TheGameAsksItsNumbersAsLongAsItsLongestProblem) {
    const struct {
        const char* name;
        const char* kinds; // aufgaben.txt; none: the Malaufgaben alone
        int row;
    } cases[] = {
        {"Malaufgaben of row 1", nullptr, 1},
        {"Malaufgaben and their divisions of row 7", "mal\r\ngeteilt\r\n", 7},
        {"divisions of row 7", "geteilt\r\n", 7},
    };
    for (const auto& c : cases) {
        GameDriver g(settingsLines(30, 5, 1, 2, {c.row}), Lines(100, "0"), true);
        g.dir.write(kPaceFile, "0\r\n\r\nmessen\r\n");
        if (c.kinds) g.dir.write(kKindsFile, c.kinds);
        ASSERT_EQ(g.start(), "") << c.name;
        ASSERT_TRUE(g.warmingUp()) << c.name;
        KindsChosen kinds;
        if (c.kinds) kinds = {std::string(c.kinds).starts_with("mal"), true, std::nullopt, false};
        const int longest = longestProblemHeard(askedFacts(kinds, rows({c.row})));
        EXPECT_GE(longest, 16) << c.name;
        for (int item = 0; item < kWarmUpItems; ++item) {
            EXPECT_GE(hearingLength(g.window.SpokenWarmUp), longest)
                << c.name << ": " << g.window.SpokenWarmUp;
            const std::string& text = g.window.WarmUp.text;
            ASSERT_EQ(g.answer(text.substr(text.rfind(' ') + 1)), "") << c.name;
        }
        EXPECT_FALSE(g.warmingUp()) << c.name;
    }
}

// The extra time is one, taken from the longest problem: a division and a
// multiplication run out at the same tick.
TEST(WarmUpItemsTest, TheExtraTimeHoldsForEveryKind) {
    GameDriver g(settingsLines(120, 3, 1, 2, {7}), Lines(100, "0"), true);
    g.dir.write(kPaceFile, "2000\r\n2004-06-24\r\nfest\r\n");
    g.dir.write(kKindsFile, "mal\r\ngeteilt\r\n");
    ASSERT_EQ(g.start(), "");
    ASSERT_FALSE(g.warmingUp());
    int late[2] = {0, 0}; // multiplications, divisions
    for (int problem = 0; problem < 12; ++problem) {
        ASSERT_TRUE(g.window.Edit1.enabled) << problem;
        const bool division = g.window.Sign == ":";
        const int before = g.game.state.slowCount;
        g.tick(4); // 3 s and 2 s of extra time: late at the 5th tick
        EXPECT_EQ(g.game.state.slowCount, before) << (division ? "a division" : "a multiplication");
        g.tick();
        ASSERT_EQ(g.game.state.slowCount, before + 1) << problem;
        ++late[division];
        g.tick(2); // the correction
    }
    EXPECT_GT(late[0], 0);
    EXPECT_GT(late[1], 0);
}

} // namespace
} // namespace kalumo
