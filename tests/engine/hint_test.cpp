// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "hint.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kalumo {
namespace {

// Every hint, read and checked by hand: a square says so, 1, 10, 2 and 5 are
// explained themselves, and the others split the factor nearer to a core one
// (3, 6, 9 before 4, 7, 8; the first factor on a tie).
constexpr const char* kAllHints = R"(
Eine Quadratzahl: 1 · 1 = 1: einmal 1 ist 1.
1 · 2 = 2: einmal 2 ist 2.
1 · 3 = 3: einmal 3 ist 3.
1 · 4 = 4: einmal 4 ist 4.
1 · 5 = 5: einmal 5 ist 5.
1 · 6 = 6: einmal 6 ist 6.
1 · 7 = 7: einmal 7 ist 7.
1 · 8 = 8: einmal 8 ist 8.
1 · 9 = 9: einmal 9 ist 9.
1 · 10 = 10: einmal 10 ist 10.
2 · 1 = 2: einmal 2 ist 2.
Eine Quadratzahl: 2 · 2 = 2 + 2 = 4: das Doppelte von 2.
2 · 3 = 3 + 3 = 6: das Doppelte von 3.
2 · 4 = 4 + 4 = 8: das Doppelte von 4.
2 · 5 = 5 + 5 = 10: das Doppelte von 5.
2 · 6 = 6 + 6 = 12: das Doppelte von 6.
2 · 7 = 7 + 7 = 14: das Doppelte von 7.
2 · 8 = 8 + 8 = 16: das Doppelte von 8.
2 · 9 = 9 + 9 = 18: das Doppelte von 9.
2 · 10 = 20: zehnmal 2 sind 2 Zehner = 20.
3 · 1 = 3: einmal 3 ist 3.
3 · 2 = 3 + 3 = 6: das Doppelte von 3.
Eine Quadratzahl: 3 · 3 = 2 · 3 + 3 = 6 + 3 = 9.
3 · 4 = 2 · 4 + 4 = 8 + 4 = 12.
3 · 5 = 15: die Hälfte von 3 · 10 = 30.
3 · 6 = 2 · 6 + 6 = 12 + 6 = 18.
3 · 7 = 2 · 7 + 7 = 14 + 7 = 21.
3 · 8 = 2 · 8 + 8 = 16 + 8 = 24.
3 · 9 = 2 · 9 + 9 = 18 + 9 = 27.
3 · 10 = 30: zehnmal 3 sind 3 Zehner = 30.
4 · 1 = 4: einmal 4 ist 4.
4 · 2 = 4 + 4 = 8: das Doppelte von 4.
4 · 3 = 4 · 2 + 4 = 8 + 4 = 12.
Eine Quadratzahl: 4 · 4 = 2 · 4 + 2 · 4 = 8 + 8 = 16.
4 · 5 = 20: die Hälfte von 4 · 10 = 40.
4 · 6 = 4 · 5 + 4 = 20 + 4 = 24.
4 · 7 = 2 · 7 + 2 · 7 = 14 + 14 = 28.
4 · 8 = 2 · 8 + 2 · 8 = 16 + 16 = 32.
4 · 9 = 4 · 10 − 4 = 40 − 4 = 36.
4 · 10 = 40: zehnmal 4 sind 4 Zehner = 40.
5 · 1 = 5: einmal 5 ist 5.
5 · 2 = 5 + 5 = 10: das Doppelte von 5.
5 · 3 = 15: die Hälfte von 10 · 3 = 30.
5 · 4 = 20: die Hälfte von 10 · 4 = 40.
Eine Quadratzahl: 5 · 5 = 25: die Hälfte von 10 · 5 = 50.
5 · 6 = 30: die Hälfte von 10 · 6 = 60.
5 · 7 = 35: die Hälfte von 10 · 7 = 70.
5 · 8 = 40: die Hälfte von 10 · 8 = 80.
5 · 9 = 45: die Hälfte von 10 · 9 = 90.
5 · 10 = 50: zehnmal 5 sind 5 Zehner = 50.
6 · 1 = 6: einmal 6 ist 6.
6 · 2 = 6 + 6 = 12: das Doppelte von 6.
6 · 3 = 5 · 3 + 3 = 15 + 3 = 18.
6 · 4 = 5 · 4 + 4 = 20 + 4 = 24.
6 · 5 = 30: die Hälfte von 6 · 10 = 60.
Eine Quadratzahl: 6 · 6 = 5 · 6 + 6 = 30 + 6 = 36.
6 · 7 = 5 · 7 + 7 = 35 + 7 = 42.
6 · 8 = 5 · 8 + 8 = 40 + 8 = 48.
6 · 9 = 5 · 9 + 9 = 45 + 9 = 54.
6 · 10 = 60: zehnmal 6 sind 6 Zehner = 60.
7 · 1 = 7: einmal 7 ist 7.
7 · 2 = 7 + 7 = 14: das Doppelte von 7.
7 · 3 = 7 · 2 + 7 = 14 + 7 = 21.
7 · 4 = 5 · 4 + 2 · 4 = 20 + 8 = 28.
7 · 5 = 35: die Hälfte von 7 · 10 = 70.
7 · 6 = 7 · 5 + 7 = 35 + 7 = 42.
Eine Quadratzahl: 7 · 7 = 5 · 7 + 2 · 7 = 35 + 14 = 49.
7 · 8 = 5 · 8 + 2 · 8 = 40 + 16 = 56.
7 · 9 = 7 · 10 − 7 = 70 − 7 = 63.
7 · 10 = 70: zehnmal 7 sind 7 Zehner = 70.
8 · 1 = 8: einmal 8 ist 8.
8 · 2 = 8 + 8 = 16: das Doppelte von 8.
8 · 3 = 8 · 2 + 8 = 16 + 8 = 24.
8 · 4 = 10 · 4 − 2 · 4 = 40 − 8 = 32.
8 · 5 = 40: die Hälfte von 8 · 10 = 80.
8 · 6 = 8 · 5 + 8 = 40 + 8 = 48.
8 · 7 = 10 · 7 − 2 · 7 = 70 − 14 = 56.
Eine Quadratzahl: 8 · 8 = 10 · 8 − 2 · 8 = 80 − 16 = 64.
8 · 9 = 8 · 10 − 8 = 80 − 8 = 72.
8 · 10 = 80: zehnmal 8 sind 8 Zehner = 80.
9 · 1 = 9: einmal 9 ist 9.
9 · 2 = 9 + 9 = 18: das Doppelte von 9.
9 · 3 = 10 · 3 − 3 = 30 − 3 = 27.
9 · 4 = 10 · 4 − 4 = 40 − 4 = 36.
9 · 5 = 45: die Hälfte von 9 · 10 = 90.
9 · 6 = 10 · 6 − 6 = 60 − 6 = 54.
9 · 7 = 10 · 7 − 7 = 70 − 7 = 63.
9 · 8 = 10 · 8 − 8 = 80 − 8 = 72.
Eine Quadratzahl: 9 · 9 = 10 · 9 − 9 = 90 − 9 = 81.
9 · 10 = 90: zehnmal 9 sind 9 Zehner = 90.
10 · 1 = 10: einmal 10 ist 10.
10 · 2 = 20: zehnmal 2 sind 2 Zehner = 20.
10 · 3 = 30: zehnmal 3 sind 3 Zehner = 30.
10 · 4 = 40: zehnmal 4 sind 4 Zehner = 40.
10 · 5 = 50: zehnmal 5 sind 5 Zehner = 50.
10 · 6 = 60: zehnmal 6 sind 6 Zehner = 60.
10 · 7 = 70: zehnmal 7 sind 7 Zehner = 70.
10 · 8 = 80: zehnmal 8 sind 8 Zehner = 80.
10 · 9 = 90: zehnmal 9 sind 9 Zehner = 90.
Eine Quadratzahl: 10 · 10 = 100: zehnmal 10 sind 10 Zehner = 100.
)";

// The value of "6 · 7", "35 + 7" or "10 · 8 − 2 · 8".
int evaluate(const std::string& side) {
    std::istringstream in(side);
    int total = 0;
    int sign = 1;
    std::string word;
    while (in >> word) {
        if (word == "+" || word == "−") {
            sign = word == "+" ? 1 : -1;
            continue;
        }
        int term = std::stoi(word);
        std::string op;
        if (in >> std::ws && in.peek() == 0xC2) { // "·"
            in >> op >> word;
            term *= std::stoi(word);
        }
        total += sign * term;
    }
    return total;
}

TEST(HintTest, EveryFactHasTheHintOfTheTable) {
    std::istringstream table(kAllHints);
    std::string line;
    std::getline(table, line); // the empty first line of the raw string
    for (int a = 1; a <= 10; ++a)
        for (int b = 1; b <= 10; ++b) {
            ASSERT_TRUE(std::getline(table, line));
            EXPECT_EQ(hintSentence(a, b), line) << a << " x " << b;
        }
}

// Every step of a sentence's chain of equations holds, ends in the product,
// and a derivation uses only facts with a factor 1, 2, 5 or 10.
TEST(HintTest, EveryStepOfEveryHintIsRight) {
    for (int a = 1; a <= 10; ++a)
        for (int b = 1; b <= 10; ++b) {
            std::string s = hintSentence(a, b);
            SCOPED_TRACE(s);
            const std::string square = "Eine Quadratzahl: ";
            EXPECT_EQ(s.starts_with(square), a == b);
            if (s.starts_with(square)) s.erase(0, square.size());
            ASSERT_EQ(s.back(), '.');
            s.pop_back();
            const std::string chain = s.substr(0, s.find(':'));
            std::vector<std::string> sides;
            for (std::size_t from = 0;;) {
                const std::size_t eq = chain.find(" = ", from);
                sides.push_back(chain.substr(from, eq - from));
                if (eq == std::string::npos) break;
                from = eq + 3;
            }
            ASSERT_GE(sides.size(), 2u);
            EXPECT_EQ(sides.front(), std::to_string(a) + " · " + std::to_string(b));
            EXPECT_EQ(sides.back(), std::to_string(a * b));
            for (const auto& side : sides)
                EXPECT_EQ(evaluate(side), a * b) << side;
            if (s.find(':') != std::string::npos) continue; // a core fact, explained
            for (int h : {3, 4, 6, 7, 8, 9})
                for (int h2 : {3, 4, 6, 7, 8, 9})
                    EXPECT_EQ(sides[1].find(std::to_string(h) + " · " + std::to_string(h2)),
                              std::string::npos)
                        << "a hard fact in " << sides[1];
        }
}

TEST(HintTest, AScreenReaderHearsWords) {
    EXPECT_EQ(spokenSums("9 · 8 = 10 · 8 − 8 = 80 − 8 = 72."),
              "9 mal 8 gleich 10 mal 8 minus 8 gleich 80 minus 8 gleich 72.");
    EXPECT_EQ(spokenSums("2 · 3 = 3 + 3 = 6: das Doppelte von 3."),
              "2 mal 3 gleich 3 plus 3 gleich 6, das Doppelte von 3.");
    EXPECT_EQ(spokenSums("42 : 7 = 6."), "42 geteilt durch 7 gleich 6.");
    EXPECT_EQ(spokenSums("Zum Aufwärmen: 57"), "Zum Aufwärmen, 57");
}

} // namespace
} // namespace kalumo
