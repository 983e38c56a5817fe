// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// What a child's window shows at the end of a game: the grid of facts known
// by heart, the facts this game added, and what of the logs was left out.

#include "childfolder.h"
#include "comparison.h"
#include "facts.h"
#include "progress.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <optional>

namespace kalumo::report {
namespace {

using test::TempDir;

constexpr const char* kHeader = "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort";

std::string right(int a, int b, const std::string& when, int ms = 1500) {
    return "2026-12-" + when + ":00+01:00;" + std::to_string(a) + ";" + std::to_string(b) + ";" +
           std::to_string(a * b) + ";richtig;nein;400;" + std::to_string(ms);
}

const std::tm kToday = test::calendar(2026, 12, 15);

// 3 x 4 quick on two days, the second time in the last game; 6 x 7 quick in
// the last game only; 7 x 8 slow on two days; 2 x 2 known before the game.
struct GridFixture {
    TempDir dir;
    std::uint64_t lastGame = 0; // where the last game's answers begin
    GridFixture() {
        const std::string before = std::string(kHeader) + "\n" + //
                                   right(2, 2, "13T09:00") + "\n" + right(2, 2, "14T09:00") + "\n" +
                                   right(3, 4, "14T09:01") + "\n" + right(7, 8, "14T09:02", 5000) +
                                   "\n";
        lastGame = before.size();
        dir.write(std::string(kAnswerLogFile), before + right(3, 4, "15T10:00") + "\n" +
                                                   right(6, 7, "15T10:01") + "\n" +
                                                   right(7, 8, "15T10:02", 5000) + "\n");
    }
};

TEST(ProgressTest, TheGridAndWhatTheLastGameAdded) {
    const GridFixture f;
    const ChildFolder folder(f.dir.path());
    const Progress p = readProgress(folder, kToday, f.lastGame);
    EXPECT_TRUE(p.problem.empty());
    EXPECT_TRUE(p.known[static_cast<std::size_t>(factIndex(2, 2))]);
    EXPECT_TRUE(p.known[static_cast<std::size_t>(factIndex(3, 4))]);
    EXPECT_FALSE(p.known[static_cast<std::size_t>(factIndex(6, 7))]);
    EXPECT_TRUE(p.onTheWay[static_cast<std::size_t>(factIndex(6, 7))]);
    EXPECT_FALSE(p.known[static_cast<std::size_t>(factIndex(7, 8))]) << "too slow";
    EXPECT_FALSE(p.onTheWay[static_cast<std::size_t>(factIndex(7, 8))]);
    EXPECT_EQ(p.newlyKnown, std::vector<int>{factIndex(3, 4)});

    const Progress none = readProgress(ChildFolder(TempDir().path()), kToday);
    EXPECT_TRUE(none.problem.empty()) << "a child without a log has an empty grid";
    EXPECT_EQ(std::count(none.known.begin(), none.known.end(), true), 0);
}

// Where this game's answers begin is what its save reported, not a count of
// lines from the end: when the append failed, the log's last lines are an
// earlier game's, and nothing of them is new now.
TEST(ProgressTest, ThisGamesAnswersAreWhereTheyWereAppended) {
    const GridFixture f;
    const ChildFolder folder(f.dir.path());
    const std::uint64_t end = f.dir.read(std::string(kAnswerLogFile)).size();
    const struct {
        const char* name;
        std::optional<std::uint64_t> from;
        std::vector<int> newlyKnown;
    } cases[] = {
        {"the last game's answers", f.lastGame, {factIndex(3, 4)}},
        {"the append failed: no offset", std::nullopt, {}},
        {"an empty game appended nothing after the log's end", end, {}},
        {"from the log's start every fact known is new", 0, {factIndex(2, 2), factIndex(3, 4)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Progress p = readProgress(folder, kToday, c.from);
        EXPECT_EQ(p.knownCount(), 2) << "the grid is the same";
        EXPECT_EQ(p.newlyKnown, c.newlyKnown);
        const AfterGame after =
            readAfterGame(folder, ResultsEntry{"", "", 60, 3, 0, 0}, false, c.from, kToday);
        EXPECT_EQ(after.progress.newlyKnown, c.newlyKnown);
        EXPECT_EQ(after.comparison, "Das war dein erstes Spiel.");
    }
}

// A NUL or a forged line is left out and counted, and every line after it
// is read; the window gets it in German.
TEST(ProgressTest, DamageIsSkippedAndCountedNotTheEndOfTheLog) {
    const GridFixture f;
    const std::string log = f.dir.read(std::string(kAnswerLogFile));
    const std::string damaged = log.substr(0, f.lastGame) + std::string(1, '\0') + "\n" +
                                "9999-12-31T10:00:00+01:00;9;9;81;richtig;nein;400;900\n" +
                                log.substr(f.lastGame);
    f.dir.write(std::string(kAnswerLogFile), damaged);
    f.dir.write(std::string(kResultsFile),
                "24.06.2004 10:15:07 Uhr: Zeit: 30  //  Richtig: 2  //   Falsch: 1 // zu "
                "langsam: 0\r\n" +
                    std::string(1, '\0') +
                    "\r\n25.06.2004 10:15:07 Uhr: Zeit: 60  //  Richtig: 7  //   Falsch: 0 // "
                    "zu langsam: 1\r\n");
    const ChildFolder folder(f.dir.path());
    const std::uint64_t from = damaged.find("2026-12-15");
    const AfterGame after =
        readAfterGame(folder, ResultsEntry{"", "", 60, 9, 0, 0}, false, from, kToday);
    EXPECT_EQ(after.progress.newlyKnown, std::vector<int>{factIndex(3, 4)});
    EXPECT_FALSE(after.progress.known[static_cast<std::size_t>(factIndex(9, 9))]);
    EXPECT_EQ(after.progress.skipped, 2);
    EXPECT_EQ(after.progress.problem,
              "2 Zeilen der Antwortzeiten sind beschädigt und wurden ausgelassen.");
    EXPECT_EQ(after.comparison, "2 mehr als beim letzten Mal.") << "the game after the NUL is read";
    EXPECT_EQ(after.problem,
              "2 Zeilen der Antwortzeiten sind beschädigt und wurden ausgelassen. Eine Zeile im "
              "Spielprotokoll ist beschädigt und wurde ausgelassen.");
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
    ASSERT_TRUE(notSaved.last(false).has_value());
    EXPECT_EQ(notSaved.last(false)->length, 60);
    EXPECT_EQ(notSaved.last(false)->right, 7);
    EXPECT_EQ(notSaved.last(false, 30)->right, 2);
    EXPECT_FALSE(notSaved.last(true).has_value()) << "no record: timed";
    const auto saved = gamesBefore(folder, ResultsEntry{"", "", 60, 7, 0, 1});
    ASSERT_TRUE(saved.last(false).has_value());
    EXPECT_EQ(saved.last(false)->length, 30);
    EXPECT_FALSE(saved.last(false, 60).has_value());
    EXPECT_EQ(saved.skippedResults, 1);
    // Where the window knows this game's date and time, an earlier game of
    // the same counts is not taken for it.
    const auto sameCounts =
        gamesBefore(folder, ResultsEntry{"26.06.2004", "09:00:00", 60, 7, 0, 1});
    ASSERT_TRUE(sameCounts.last(false).has_value());
    EXPECT_EQ(sameCounts.last(false)->length, 60);
    EXPECT_EQ(gamesBefore(folder, ResultsEntry{"25.06.2004", "10:15:07", 60, 7, 0, 1})
                  .last(false)
                  ->length,
              30);
}

} // namespace
} // namespace kalumo::report
