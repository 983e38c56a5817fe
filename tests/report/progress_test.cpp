// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// What a child's window shows at the end of a game: the grid of facts known
// by heart, the facts this game added, and the comparison with earlier games.

#include "childfolder.h"
#include "facts.h"
#include "progress.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace kalumo::report {
namespace {

using test::TempDir;

constexpr const char* kHeader = "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort";

std::string right(int a, int b, const std::string& when, int ms = 1500) {
    return "2026-12-" + when + ":00+01:00;" + std::to_string(a) + ";" + std::to_string(b) + ";" +
           std::to_string(a * b) + ";richtig;nein;400;" + std::to_string(ms);
}

// 3 x 4 quick on two days, the second time in the last game; 6 x 7 quick in
// the last game only; 7 x 8 slow on two days; 2 x 2 known before the game.
TEST(ProgressTest, TheGridAndWhatTheLastGameAdded) {
    TempDir dir;
    dir.write(std::string(kAnswerLogFile),
              std::string(kHeader) + "\n" + //
                  right(2, 2, "13T09:00") + "\n" + right(2, 2, "14T09:00") + "\n" +
                  right(3, 4, "14T09:01") + "\n" + right(7, 8, "14T09:02", 5000) + "\n" +
                  // the last game: three answers
                  right(3, 4, "15T10:00") + "\n" + right(6, 7, "15T10:01") + "\n" +
                  right(7, 8, "15T10:02", 5000) + "\n");
    const ChildFolder folder(dir.path());
    const Progress p = readProgress(folder, 3);
    EXPECT_TRUE(p.problem.empty());
    EXPECT_TRUE(p.known[static_cast<std::size_t>(factIndex(2, 2))]);
    EXPECT_TRUE(p.known[static_cast<std::size_t>(factIndex(3, 4))]);
    EXPECT_FALSE(p.known[static_cast<std::size_t>(factIndex(6, 7))]);
    EXPECT_TRUE(p.onTheWay[static_cast<std::size_t>(factIndex(6, 7))]);
    EXPECT_FALSE(p.known[static_cast<std::size_t>(factIndex(7, 8))]) << "too slow";
    EXPECT_FALSE(p.onTheWay[static_cast<std::size_t>(factIndex(7, 8))]);
    EXPECT_EQ(p.newlyKnown, std::vector<int>{factIndex(3, 4)});

    EXPECT_TRUE(readProgress(folder, 0).newlyKnown.empty()) << "nothing is new without a game";
    const Progress none = readProgress(ChildFolder(TempDir().path()));
    EXPECT_TRUE(none.problem.empty()) << "a child without a log has an empty grid";
    EXPECT_EQ(std::count(none.known.begin(), none.known.end(), true), 0);
}

// Right answers per minute, as games of different lengths compare; kind
// words, no blame, no fanfare for a small change.
TEST(ProgressTest, TheComparisonIsKindAndCountsPerMinute) {
    auto game = [](int seconds, int right) { return ResultsEntry{"", "", seconds, right, 0, 0}; };
    const struct {
        std::vector<ResultsEntry> earlier;
        ResultsEntry now;
        const char* said;
    } cases[] = {
        {{}, game(120, 9), "Das war dein erstes Spiel: 4,5 richtige Aufgaben pro Minute."},
        {{game(300, 21)},
         game(120, 9),
         "4,5 richtige Aufgaben pro Minute, etwa so viele wie im letzten Spiel."},
        {{game(120, 8)},
         game(60, 6),
         "6,0 richtige Aufgaben pro Minute, mehr als im letzten Spiel (4,0). Das ist dein "
         "bestes Spiel bisher."},
        {{game(60, 9), game(60, 6)},
         game(60, 8),
         "8,0 richtige Aufgaben pro Minute, mehr als im letzten Spiel (6,0). Dein bestes Spiel "
         "bisher: 9,0."},
        {{game(60, 9), game(60, 8)},
         game(60, 5),
         "5,0 richtige Aufgaben pro Minute. Im letzten Spiel waren es 8,0. Jedes Spiel ist "
         "anders."},
        {{game(60, 8), game(60, 3)},
         game(60, 8),
         "8,0 richtige Aufgaben pro Minute, mehr als im letzten Spiel (3,0). Etwa so viele wie "
         "in deinem besten Spiel (8,0)."},
    };
    for (const auto& c : cases) {
        EarlierGames earlier;
        for (const auto& g : c.earlier)
            earlier.add(g);
        EXPECT_EQ(comparison(earlier, c.now), c.said);
    }
}

// The games before this one, damaged lines left out; the log's last line is
// this game when it was saved.
TEST(ProgressTest, GamesAreReadFromTheResultsLogSkippingDamage) {
    TempDir dir;
    dir.write(
        std::string(kResultsFile),
        "24.06.2004 10:15:07 Uhr: Zeit: 30  //  Richtig: 2  //   Falsch: 1 // zu langsam: 0\r\n"
        "kaputt\r\n"
        "25.06.2004 10:15:07 Uhr: Zeit: 60  //  Richtig: 7  //   Falsch: 0 // zu langsam: "
        "1\r\n");
    const ChildFolder folder(dir.path());
    const auto notSaved = gamesBefore(folder, ResultsEntry{"", "", 30, 5, 0, 0});
    ASSERT_TRUE(notSaved.previous.has_value());
    EXPECT_EQ(notSaved.previous->length, 60);
    EXPECT_EQ(notSaved.previous->right, 7);
    EXPECT_EQ(notSaved.previous->slow, 1);
    EXPECT_EQ(notSaved.best, 7.0);
    const auto saved = gamesBefore(folder, ResultsEntry{"", "", 60, 7, 0, 1});
    ASSERT_TRUE(saved.previous.has_value());
    EXPECT_EQ(saved.previous->length, 30);
    EXPECT_EQ(saved.best, 4.0);
}

} // namespace
} // namespace kalumo::report
