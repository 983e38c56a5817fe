// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// What a child's window shows at the end of a game: the grid of facts known
// by heart, the facts this game added, and what of the logs was left out.

#include "childfolder.h"
#include "comparison.h"
#include "facts.h"
#include "kindsfile.h"
#include "progress.h"
#include "reportfolder.h"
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

const std::tm kToday = test::kReportDay;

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

class ProgressTest : public test::ReportFolder {};

TEST_F(ProgressTest, TheGridAndWhatTheLastGameAdded) {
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

// Which kinds a child's window shows a grid of, before any answer too: the
// choice's kinds, a kind practised before (its answers, or its score file
// kept), a kind with a newly known fact; the Malaufgaben while nothing else.
TEST_F(ProgressTest, EachKindShowsWhereChosenOrPractisedBeforeTheFirstGameToo) {
    const auto zero = [](int b, const std::string& when) {
        return "2026-12-" + when + ":00+01:00;0;" + std::to_string(b) +
               ";0;richtig;nein;400;1500;0;mal";
    };
    const struct {
        const char* name;
        const char* kinds; // aufgaben.txt, none when null
        std::vector<const char*> scoreFiles;
        std::string log;
        bool times, division, zero;
    } cases[] = {
        {"no choice, no log", nullptr, {}, "", true, false, false},
        {"three kinds chosen, nothing played",
         "mal\r\ngeteilt 7\r\nnull\r\n",
         {},
         "",
         true,
         true,
         true},
        {"division alone, never a multiplication", "geteilt\r\n", {}, "", false, true, false},
        {"a damaged choice is the Malaufgaben alone", "mal\r\nmal\r\n", {}, "", true, false, false},
        {"score files kept from an earlier choice",
         nullptr,
         {"geteilt.lrn", "null.lrn"},
         "",
         true,
         true,
         true},
        {"zeros answered before", "mal\r\n", {}, zero(6, "14T09:00"), true, false, true},
        {"division alone after multiplications",
         "geteilt\r\n",
         {},
         right(3, 4, "14T09:00"),
         true,
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        if (c.kinds) dir.write(kKindsFile, c.kinds);
        for (const char* file : c.scoreFiles)
            dir.write(file, "0\r\n");
        if (!c.log.empty())
            dir.write(std::string(kAnswerLogFile), std::string(kHeader) + "\n" + c.log + "\n");
        const Progress p = readProgress(ChildFolder(dir.path()), kToday);
        EXPECT_EQ(p.shows(Kind::Times), c.times);
        EXPECT_EQ(p.shows(Kind::Division), c.division);
        EXPECT_EQ(p.shows(Kind::Zero), c.zero);
    }
    Progress newly;
    newly.newlyKnownZero = {6};
    EXPECT_TRUE(newly.shows(Kind::Zero)) << "a fact named as new has its grid";
}

// The facts with 0 by the report's rule, each apart, by line of null.lrn:
// 0 · 6 known (quick on two days), 6 · 0 on the way (one day), 0 : 6 slow.
TEST_F(ProgressTest, TheFactsWithNoughtAreJudgedByTheReportsRule) {
    const auto line = [](int a, const char* op, int b, int ms, const std::string& when) {
        const int result = std::string(op) == "geteilt" ? a / b : a * b;
        return "2026-12-" + when + ":00+01:00;" + std::to_string(a) + ";" + std::to_string(b) +
               ";" + std::to_string(result) + ";richtig;nein;400;" + std::to_string(ms) + ";0;" +
               op + "\n";
    };
    const TempDir dir;
    const std::string before = std::string(kHeader) + "\n" + line(0, "mal", 6, 1500, "13T09:00") +
                               line(0, "geteilt", 6, 5000, "13T09:01") +
                               line(0, "geteilt", 6, 5000, "14T09:01");
    dir.write(std::string(kAnswerLogFile),
              before + line(0, "mal", 6, 1500, "15T09:00") + line(6, "mal", 0, 1500, "15T09:01"));
    const Progress p = readProgress(ChildFolder(dir.path()), kToday, before.size());
    EXPECT_TRUE(p.zeroKnown[6]);
    EXPECT_TRUE(p.zeroOnTheWay[16]);
    EXPECT_FALSE(p.zeroKnown[16]);
    EXPECT_FALSE(p.zeroKnown[26] || p.zeroOnTheWay[26]) << "too slow";
    EXPECT_EQ(p.knownCount(Kind::Zero), 1);
    EXPECT_EQ(p.onTheWayCount(Kind::Zero), 1);
    EXPECT_EQ(p.newlyKnownZero, std::vector<int>{6});
    EXPECT_EQ(p.knownCount(Kind::Times), 0) << "0 · 6 is no multiplication fact";
    EXPECT_TRUE(p.shows(Kind::Zero));
}

// Where this game's answers begin is what its save reported, not a count of
// lines from the end: when the append failed, the log's last lines are an
// earlier game's, and nothing of them is new now.
TEST_F(ProgressTest, ThisGamesAnswersAreWhereTheyWereAppended) {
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
TEST_F(ProgressTest, DamageIsSkippedAndCountedNotTheEndOfTheLog) {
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
TEST_F(ProgressTest, GamesAreReadFromTheResultsLogSkippingDamage) {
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
