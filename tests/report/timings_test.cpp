// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childdata.h"
#include "childfolder.h"
#include "html.h"
#include "summary.h"
#include "tempdir.h"
#include "timings.h"

#include <gtest/gtest.h>

using namespace kalumo;
using namespace kalumo::report;
using kalumo::test::TempDir;

namespace {

// Checks how games are grouped into runs of equal timings, from hand-made records up to the
// rendered page. The helper here fills in like defaults, so a test spells out only the timing it
// varies. Records either go straight into addGame or are written to a log in a temporary folder,
// from which readTimings builds the Timings that renderReport shows.
GameRecord game(const std::string& when, int seconds, bool calm = false, long long extra = 0,
                std::string kinds = "mal") {
    GameRecord r;
    r.when = when;
    r.seconds = seconds;
    r.calm = calm;
    r.extraMs = extra;
    r.kinds = std::move(kinds);
    r.right = 3;
    return r;
}

} // namespace

// A run ends where any of the game's timings changes, and only there.
TEST(TimingsTest, RunsEndWhereTheTimingsChange) {
    struct Case {
        const char* what;
        std::vector<GameRecord> games;
        // Expected number of games in each run, oldest run first. In "changed and back" the third
        // game has the first one's timings yet opens a run of its own, because only neighbouring
        // games are joined.
        std::vector<long long> runLengths;
    } cases[] = {
        {"one length", {game("a", 120), game("b", 120), game("c", 120)}, {3}},
        {"the length changed", {game("a", 120), game("b", 90), game("c", 90)}, {1, 2}},
        {"calm", {game("a", 120), game("b", 120, true)}, {1, 1}},
        {"extra time", {game("a", 120, false, 1500), game("b", 120, false, 2000)}, {1, 1}},
        {"kinds", {game("a", 120), game("b", 120, false, 0, "mal+geteilt")}, {1, 1}},
        {"changed and back", {game("a", 120), game("b", 60), game("c", 120)}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Timings t;
        for (const auto& g : c.games)
            addGame(t, g);
        std::vector<long long> lengths;
        for (const auto& run : t.runs)
            lengths.push_back(run.games);
        EXPECT_EQ(lengths, c.runLengths);
        EXPECT_EQ(t.runs.front().first, c.games.front().when);
        EXPECT_EQ(t.runs.back().last, c.games.back().when);
        // No case makes more than three runs, so none may have been dropped.
        EXPECT_EQ(t.olderRuns, 0);
    }
}

// Games that each change their timings take no more room than kept runs.
TEST(TimingsTest, OnlyTheNewestRunsAreKept) {
    Timings t;
    const int games = static_cast<int>(kShownTimingRuns) + 5;
    // Seconds differ from game to game, so each one opens a run and the limit is passed by five.
    for (int i = 0; i < games; ++i)
        addGame(t, game(std::to_string(i), 30 + i));
    ASSERT_EQ(t.runs.size(), kShownTimingRuns);
    EXPECT_EQ(t.olderRuns, 5);
    // The runs for 30 to 34 seconds were dropped, which leaves the game with i = 5, 30 + 5 = 35,
    // as the oldest.
    EXPECT_EQ(t.runs.front().seconds, 35);
    EXPECT_EQ(t.runs.back().seconds, 30 + games - 1);
}

TEST(TimingsTest, KindsInGerman) {
    EXPECT_EQ(kindsText("mal"), "Malaufgaben");
    EXPECT_EQ(kindsText("mal+geteilt+null"), "Malaufgaben + Geteiltaufgaben + Aufgaben mit 0");
    // A kind without a German name is shown as it stands in the record.
    EXPECT_EQ(kindsText("geteilt+neu"), "Geteiltaufgaben + neu");
}

// Read from the game log, damaged lines counted, and shown on the child's page.
TEST(TimingsTest, TheChildsPageShowsTheTimingsOfTheLog) {
    TempDir dir;
    // The damaged line lies between the good ones, so the game after it must still be read.
    dir.write("spiele.csv", std::string(kGameLogHeader) + "\n" +
                                gameRecordLine(game("2026-12-14T09:00:00", 120)) + "\n" +
                                gameRecordLine(game("2026-12-15T09:00:00", 120)) + "\n" +
                                "kaputt;;\n" +
                                gameRecordLine(game("2026-12-16T10:30:00", 60, true, 2500)) + "\n");
    const auto t = readTimings(ChildFolder(dir.path()));
    ASSERT_TRUE(t.present);
    ASSERT_EQ(t.runs.size(), 2u);
    EXPECT_EQ(t.skipped, 1);
    // The unnamed TempDir lives until the end of this statement, so the folder exists but holds no
    // log.
    EXPECT_EQ(readTimings(ChildFolder(TempDir().path())).present, false);

    ChildData child;
    child.name = "Anna";
    child.timings = t;
    std::tm today{};
    // tm counts years from 1900 and months from 0, so this is 17 December 2026.
    today.tm_year = 126;
    today.tm_mon = 11;
    today.tm_mday = 17;
    const std::string page = renderReport({child}, today, "", {});
    // Several strings span neighbouring cells and so fix the column order too. The 2500 ms of
    // extra time must appear as "2,5 s", and zero as "keine".
    for (const char* shown :
         {"Gespielt mit", "14.12.2026 09:00 – 15.12.2026 09:00",
          "<td>2</td><td>120 s</td><td>mit Uhr</td><td>keine</td>",
          "16.12.2026 10:30</td><td>1</td><td>60 s</td><td>ruhig üben</td><td>2,5 s</td>",
          "Eine Zeile in spiele.csv ist kein Spiel"})
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
    child.timings = {};
    EXPECT_EQ(renderReport({child}, today, "", {}).find("Gespielt mit"), std::string::npos)
        << "no table without games";
}
