// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "convert.h"
#include "driver.h"
#include "facts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <regex>

namespace kalumo {
namespace {

using test::GameDriver;
using test::settingsLines;
using Lines = std::vector<std::string>;

// KALUMO_SOAK_GAMES sets the number of games; anything but a positive
// number is a mistake that must not pass as a soak of zero games.
int soakGames() {
    const char* games = std::getenv("KALUMO_SOAK_GAMES");
    if (games == nullptr) return 2000;
    const auto n = parseInt(games);
    return n && *n > 0 ? *n : -1;
}

// Many games with random settings and a random child: right, wrong, garbage
// or no answer. After each game the score file must hold exactly the scores
// the answers made, and the results log one more well-formed line.
TEST(SoakTest, ScoresMoveExactlyAsTheAnswersSay) {
    std::mt19937 random(4711);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    GameDriver g(settingsLines(30, 5, 1, 2, {1}));
    std::vector<int> expected(100, 0);
    const std::regex resultLine(
        R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d Uhr: Zeit: (\d+)  //  Richtig: (\d+)  //   Falsch: (\d+) // zu langsam: (\d+)$)");

    const int games = soakGames();
    ASSERT_GT(games, 0) << "KALUMO_SOAK_GAMES must be a positive number";
    const auto began = std::chrono::steady_clock::now();
    for (int game = 0; game < games; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        // Short games mostly, now and then a long one.
        const int length = pick(0, 9) == 0 ? pick(30, 600) : pick(30, 60);
        std::vector<int> rows;
        for (int r = 1; r <= 10; ++r)
            if (pick(0, 2) == 0) rows.push_back(r);
        if (rows.empty()) rows.push_back(pick(1, 10));
        g.dir.write(kSettingsFile,
                    test::crlf(settingsLines(length, pick(1, 20), pick(1, 5), pick(2, 10), rows)));
        ASSERT_EQ(g.start(), "");

        int right = 0, wrong = 0, late = 0;
        int missed = -1; // a fact whose score drops when its correction ends
        while (g.window.timerOn()) {
            if (g.window.Edit1.enabled) {
                const int fact = g.game.state.factIndex;
                switch (pick(0, 19)) {
                case 0:
                case 1:
                case 2:
                case 3:
                case 4:
                    ASSERT_EQ(g.answerRight(), "");
                    ++expected[static_cast<std::size_t>(fact)];
                    ++right;
                    break;
                case 5:
                case 6:
                    ASSERT_EQ(g.answerWrong(), "");
                    missed = fact;
                    ++wrong;
                    break;
                case 7:
                    ASSERT_NE(g.answer(pick(0, 1) ? "" : "zwölf"), "");
                    break;
                default: // no answer this second
                    break;
                }
            }
            const int slowBefore = g.game.state.slowCount;
            const int atHand = g.game.state.factIndex;
            ASSERT_EQ(g.tick(), "");
            if (g.game.state.slowCount > slowBefore) {
                missed = atHand;
                ++late;
            }
            if (missed >= 0 && g.window.Edit1.enabled) { // the correction ended
                auto& s = expected[static_cast<std::size_t>(missed)];
                s = s > 0 ? s - 1 : s;
                missed = -1;
            }
        }

        const Lines scores = g.fileLines(kScoreFile);
        ASSERT_EQ(scores.size(), 100u);
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(lineToInt(scores[static_cast<std::size_t>(i)]),
                      expected[static_cast<std::size_t>(i)])
                << "fact " << i;
            ASSERT_GE(expected[static_cast<std::size_t>(i)], 0);
        }
        const Lines log = g.fileLines(kResultsFile);
        ASSERT_EQ(log.size(), static_cast<std::size_t>(game + 1));
        std::smatch m;
        ASSERT_TRUE(std::regex_match(log.back(), m, resultLine)) << log.back();
        EXPECT_EQ(std::stoi(m[1]), length);
        EXPECT_EQ(std::stoi(m[2]), right);
        EXPECT_EQ(std::stoi(m[3]), wrong);
        EXPECT_EQ(std::stoi(m[4]), late);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << games << " games in " << seconds << " s: " << games / seconds
              << " games per second\n";
    RecordProperty("games_per_second", static_cast<int>(games / seconds));
}

} // namespace
} // namespace kalumo
