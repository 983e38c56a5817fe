// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childdata.h"
#include "command.h"
#include "errors.h"
#include "html.h"
#include "reportfolder.h"
#include "summary.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace kalumo::report {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;

const std::tm kToday = test::kReportDay;

// Rows 3 and 7; 3 x 4 at 0, 7 x 7 at 1, 3 x 3 at 2, 2 x 2 (not practised) at 0, the rest at 5.
void writeFixture(const TempDir& dir, const std::string& sub = {}) {
    const std::string p = sub.empty() ? "" : sub + "/";
    if (!sub.empty()) std::filesystem::create_directories(dir.file(sub));
    Lines scores(100, "5");
    scores[34] = "0";
    scores[77] = "1";
    scores[33] = "2";
    scores[22] = "0";
    dir.write(p + "basis.lrn", crlf(scores));
    dir.write(p + "einstellungen.lrn", crlf(test::settingsWithRows({3, 7})));
    dir.write(p + "resultate.txt",
              crlf({"24.06.2004 10:15:07 Uhr: Zeit: 120  //  Richtig: 14  //   Falsch: 3 // zu "
                    "langsam: 2",
                    "06/25/2004 10:05:07 PM Uhr: Zeit: 60  //  Richtig: 9  //   Falsch: 0 // zu "
                    "langsam: 1",
                    "26.06.2004 08:00:00 Uhr: Zeit: 30  //  Richtig: 4  //   Falsch: 1 // zu "
                    "langsam: 0"}));
}

std::string factText(int index) {
    const int a = index / 10 == 0 ? 10 : index / 10;
    const int b = index % 10 == 0 ? 10 : index % 10;
    return std::to_string(a) + "x" + std::to_string(b);
}

class ReportNumbersTest : public test::ReportFolder {};

TEST_F(ReportNumbersTest, AKnownFolderGivesItsTotalsWeakestFactsAndNextDraw) {
    writeFixture(dir);
    const ChildData child = readFolder("Lena");
    EXPECT_TRUE(child.problems.empty());
    const Summary s = summarise(child);
    EXPECT_EQ(child.games.games, 3);
    EXPECT_EQ(child.games.seconds, 210);
    EXPECT_EQ(child.games.right, 27);
    EXPECT_EQ(child.games.wrong, 4);
    EXPECT_EQ(child.games.slow, 3);
    EXPECT_EQ(child.games.lastGame, "26.06.2004");
    const auto played = parseResultsLine(
        "06/25/2004 10:05:07 PM Uhr: Zeit: 60  //  Richtig: 9  //   Falsch: 0 // zu langsam: 1");
    ASSERT_TRUE(played);
    EXPECT_EQ(played->date, "06/25/2004");
    EXPECT_EQ(played->time, "10:05:07 PM");

    Lines practise;
    for (const Fact& f : s.practise.facts)
        practise.push_back(f.kind == Kind::Times ? factText(f.line) : "not a Malaufgabe");
    EXPECT_EQ(practise, (Lines{"3x4", "7x7"})) << "the lower score first";
    EXPECT_FALSE(s.practise.tied());
    EXPECT_EQ(s.nextOf(Kind::Times).count, 2);
    Lines next;
    for (int i = 0; i < 100; ++i)
        if (s.nextOf(Kind::Times).facts[static_cast<std::size_t>(i)])
            next.push_back(factText(i));
    EXPECT_EQ(next, (Lines{"3x4", "7x7"})) << "2 x 2 is lowest but not practised";
    EXPECT_FALSE(s.enabled[22]);
    EXPECT_TRUE(s.enabled[37] && s.enabled[73]);
}

TEST_F(ReportNumbersTest, BadInputIsToldAndTheRestIsShown) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> spoil;
        Lines problems;
        int knownScores;
        int games;
    };
    Lines broken(100, "5");
    broken[2] = "fünf";
    broken[6] = "7 ";
    const Case cases[] = {
        {"all readable", [](const TempDir&) {}, {}, 100, 3},
        {"no folder",
         [](const TempDir& d) { std::filesystem::remove_all(d.path()); },
         {"Der Ordner des Kindes fehlt, ist eine Verknüpfung oder kann nicht gelesen werden. "
          "Alle Reihen werden als geübt gezeigt."},
         0,
         0},
        {"99 scores",
         [](const TempDir& d) { d.write("basis.lrn", crlf(Lines(99, "1"))); },
         {"Die Punktedatei „basis.lrn“ hat nur 99 von 100 Zeilen; die übrigen Aufgaben sind ohne "
          "Punktestand."},
         99,
         3},
        {"broken score lines",
         [&](const TempDir& d) { d.write("basis.lrn", crlf(broken)); },
         {"In der Punktedatei „basis.lrn“ sind 2 Zeilen keine Zahl (Zeilen 3, 7)."},
         98,
         3},
        {"short settings",
         [](const TempDir& d) { d.write("einstellungen.lrn", crlf({"120"})); },
         {"Die Einstellungsdatei „einstellungen.lrn“ hat nur 1 von 14 Zeilen. Alle Reihen werden "
          "als geübt gezeigt."},
         100,
         3},
        {"hand-edited log",
         [](const TempDir& d) {
             d.write("resultate.txt", crlf({"", "Spiel am Montag: gut",
                                            "24.06.2004 10:15:07 Uhr: Zeit: 30  //  "
                                            "Richtig: 1  //   Falsch: 0 // zu langsam: 0",
                                            "24.06.2004 10:15:07 Uhr: Zeit: 30 // Richtig: 1"}));
         },
         {"3 Zeilen im Spielprotokoll „resultate.txt“ haben nicht das erwartete Format und fehlen "
          "im Bericht (Zeilen 1, 2, 4)."},
         100,
         1},
        {"counts no game can reach",
         [](const TempDir& d) {
             d.write("resultate.txt",
                     crlf({"24.06.2004 10:15:07 Uhr: Zeit: 601  //  Richtig: 1  //   Falsch: 0 "
                           "// zu langsam: 0",
                           "24.06.2004 10:15:07 Uhr: Zeit: 30  //  Richtig: 2000000  //   "
                           "Falsch: 0 // zu langsam: 0",
                           "24.06.2004 10:15:07 Uhr: Zeit: 30  //  Richtig: 10  //   Falsch: 10 "
                           "// zu langsam: 10"}));
         },
         {"2 Zeilen im Spielprotokoll „resultate.txt“ haben nicht das erwartete Format und fehlen "
          "im Bericht (Zeilen 1, 2)."},
         100,
         1},
        {"a log in Windows-1252 with another locale's date",
         [](const TempDir& d) {
             d.write("resultate.txt", "24 juin\xE9 2004 10:15 Uhr: Zeit: 30  //  Richtig: 1  //   "
                                      "Falsch: 0 // zu langsam: 0\r\n");
         },
         {},
         100,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFixture(dir);
        c.spoil(dir);
        const ChildData child = readChild(dir.path(), "Lena", kToday);
        EXPECT_EQ(child.problems, c.problems);
        int known = 0;
        for (const auto& score : child.scores)
            known += score ? 1 : 0;
        EXPECT_EQ(known, c.knownScores);
        EXPECT_EQ(child.games.games, c.games);
        const std::string html = renderReport({child}, kToday);
        EXPECT_NE(html.find("</html>"), std::string::npos);
        EXPECT_EQ(html.find("Nicht alles war lesbar") != std::string::npos, !c.problems.empty());
    }
}

GameHistory history(const std::vector<Game>& games, long long expected) {
    HistoryBuilder builder(expected);
    for (const auto& g : games)
        builder.add(g);
    return builder.finish();
}

TEST(ReportHistoryTest, ThousandsOfGamesAreSummarisedInOrder) {
    std::vector<Game> games;
    for (int i = 0; i < 2000; ++i)
        games.push_back({"d" + std::to_string(i), "t", 60, i % 7, 1, 0});
    const GameHistory h = history(games, 2000);
    const auto& bars = h.bars;
    ASSERT_EQ(bars.size(), kMaxBars);
    int total = 0;
    for (const auto& b : bars)
        total += b.games;
    EXPECT_EQ(total, 2000);
    EXPECT_EQ(bars.front().from, "d0");
    EXPECT_EQ(bars.back().to, "d1999");
    EXPECT_EQ(bars[1].from, "d" + std::to_string(bars[0].games)) << "consecutive runs";
    EXPECT_DOUBLE_EQ(bars.front().wrong, 1.0) << "averaged per game";
    EXPECT_EQ(h.games, 2000);
    EXPECT_EQ(h.seconds, 120000);
    EXPECT_EQ(h.lastGame, "d1999");
    for (const auto& b : bars)
        ASSERT_TRUE(b.games == 33 || b.games == 34) << "runs of nearly equal length";
    // A short history keeps one bar per game; a log that grew while it was
    // read puts what came after into its last run.
    EXPECT_EQ(history({games.begin(), games.begin() + 5}, 5).bars.size(), 5u);
    const auto grown = history({games.begin(), games.begin() + 100}, 90).bars;
    EXPECT_EQ(grown.size(), 60u);
    EXPECT_EQ(grown.back().to, "d99");
    EXPECT_EQ(history({games.begin(), games.begin() + 3}, 0).bars.size(), 1u);
}

int count(const std::string& text, const std::string& what);

// The computers of one class may write the results log in different
// regional formats; the report shows every date in German.
TEST(ReportHistoryTest, EveryDateIsShownInGerman) {
    const struct {
        const char* written;
        const char* shown;
    } cases[] = {
        {"15.12.2026", "15.12.2026"},
        {"5.1.2026", "05.01.2026"},
        {"12/15/26", "15.12.2026"},
        {"01/02/2026", "01.02.2026"}, // nothing tells: day first
        {"15/12/2026", "15.12.2026"},
        {"2026-12-15", "15.12.2026"},
        {"2026/12/15", "15.12.2026"},
        {"15-12-26", "15.12.2026"},
        {"05-03-26", "05.03.2026"},
        {"12-15-26", "15.12.2026"},
        {"15.12.26", "15.12.2026"},
        {"Dienstag", "Dienstag"},
        {"12/15", "12/15"},
        {"32.01.2026", "32.01.2026"},
        {"15.12/2026", "15.12/2026"},
        {"1.2.3.4", "1.2.3.4"},
        {"", ""},
        {"15.12.2026.", "15.12.2026."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(germanDate(c.written), c.shown) << c.written;

    // One day written by two computers is one label on the chart.
    std::vector<Game> games{{"12/15/26", "t", 60, 5, 1, 0},
                            {"15.12.2026", "t", 60, 6, 1, 0},
                            {"12/16/26", "t", 60, 7, 0, 0}};
    ChildData child;
    child.name = "Lena";
    child.games = history(games, 3);
    EXPECT_EQ(child.games.lastGame, "16.12.2026");
    const std::string html = renderReport({child}, test::calendar(2026, 12, 16));
    EXPECT_EQ(html.find("12/15/26"), std::string::npos);
    EXPECT_EQ(count(html, ">15.12.2026</text>"), 1);
    EXPECT_EQ(count(html, ">16.12.2026</text>"), 1);
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class ReportHtmlTest : public test::ReportFolder {};

TEST_F(ReportHtmlTest, NamesAreEscapedAndTheReportFetchesNothing) {
    writeFixture(dir);
    ChildData evil = readChild(dir.path(), "<script>alert(1)</script> & \"Ö\" \xff\x01", kToday);
    const std::string html = renderReport({evil, readFolder("Lena")}, kToday);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(
        html.find(
            "&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;Ö&quot; \xEF\xBF\xBD\xEF\xBF\xBD"),
        std::string::npos);
    for (const char* fetch : {"src=", "href=\"http", "@import", "url(http", "<link", "<img"})
        EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;
    // Two children and the class: 100 cells each.
    EXPECT_EQ(count(html, "<td class=\"cell "), 300);
    EXPECT_EQ(count(html, "<section class=\"page child\""), 2);
    EXPECT_NE(html.find("title=\"3 · 4 = 12, Punktestand 0, kommt im nächsten Spiel dran\""),
              std::string::npos);
    EXPECT_NE(html.find("title=\"2 · 2 = 4, Punktestand 0, Reihe nicht eingestellt\""),
              std::string::npos);
    EXPECT_NE(html.find("Stand: 15.12.2026"), std::string::npos);
}

// A class folder's report is headed with the class's name (klasse=, else the
// folder's path), escaped like every other text; an account's children are
// no class. A child without a game gets no page and counts in no figure.
TEST_F(ReportHtmlTest, AClassOrAFamilyIsNamedAndChildrenWithoutAGameAreListed) {
    writeFixture(dir);
    std::vector<ChildData> three{readFolder("Anna"), readFolder("Ben")};
    ChildData emil;
    emil.name = "Emil";
    emil.scores.fill(0);
    three.push_back(emil);
    const std::string named = renderReport(three, kToday, "3a <Frau B.>");
    EXPECT_NE(named.find("<h1>Lernbericht: Klasse 3a &lt;Frau B.&gt;</h1>"), std::string::npos);
    EXPECT_NE(named.find("<title>Lernbericht: Klasse 3a &lt;Frau B.&gt;</title>"),
              std::string::npos);
    EXPECT_NE(named.find("Wo die Klasse noch übt"), std::string::npos);

    const std::string family = renderReport(three, kToday);
    EXPECT_NE(family.find("<h1>Lernbericht: Übersicht über 3 Kinder</h1>"), std::string::npos);
    EXPECT_EQ(family.find("Klasse"), std::string::npos) << "an account's children are no class";
    EXPECT_NE(family.find("2 von 3 Kindern haben schon gespielt"), std::string::npos);
    EXPECT_NE(family.find("Noch ohne Spiel (1): Emil."), std::string::npos);
    EXPECT_EQ(family.find("id=\"kind-3\""), std::string::npos) << "no page of zeros";
    EXPECT_NE(family.find("id=\"kind-2\""), std::string::npos);
    EXPECT_NE(family.find(": bei 2 von 2 Kindern im nächsten Spiel"), std::string::npos)
        << "Emil adds nothing to the map";
    EXPECT_EQ(family.find("von 3 Kindern im nächsten Spiel"), std::string::npos);
}

class ReportCommandTest : public test::ReportFolder {};

TEST_F(ReportCommandTest, WritesAtomicallyAndNeverOverAChildsFile) {
    writeFixture(dir, "lena");
    const std::vector<Source> sources{{dir.file("lena"), "Lena"}};
    dir.write("kalumo-bericht.html", "alt");
    EXPECT_TRUE(writeReport(sources, {dir.file("kalumo-bericht.html"), {}}, kToday).complete());
    EXPECT_NE(dir.read("kalumo-bericht.html").find("Lernbericht: Lena"), std::string::npos);
    const std::string scores = dir.read("lena/basis.lrn");
    for (const std::string target : {"lena/basis.lrn", "lena/resultate.txt", "woanders/basis.lrn",
                                     "ruhig-ueben.txt", "spiele.csv", "zusatzzeit.txt"}) {
        SCOPED_TRACE(target);
        EXPECT_THROW(writeReport(sources, {dir.file(target), {}}, kToday), Error);
        EXPECT_THROW(writeReport(sources, {{}, dir.file(target)}, kToday), Error);
    }
    // Not even through a link of another name.
    std::filesystem::create_symlink(dir.file("lena/basis.lrn"), dir.file("bericht.html"));
    EXPECT_THROW(writeReport(sources, {dir.file("bericht.html"), {}}, kToday), Error);
    EXPECT_THROW(writeReport(sources, {{}, dir.file("lena/antworten.csv")}, kToday), Error);
    EXPECT_EQ(dir.read("lena/basis.lrn"), scores);
    EXPECT_EQ(TempDir::entriesOf(dir.file("lena")),
              (Lines{"basis.lrn", "einstellungen.lrn", "resultate.txt"}));
}

// `kalumo --report k2/* --output k2/bericht.html`, run twice, meets its own
// report and whatever else lies there.
TEST_F(ReportCommandTest, WhatIsNoFolderIsNamedAndSkipped) {
    writeFixture(dir, "k2/lena");
    writeFixture(dir, "k2/mia");
    dir.write("k2/bericht.html", "<html>alt</html>");
    dir.write("k2/lena/antworten.csv",
              "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort\n"
              "2026-12-14T09:14:03+01:00;3;4;12;richtig;nein;400;1200\n");
    const Lines before = TempDir::entriesOf(dir.file("k2/lena"));
    const std::string log = dir.read("k2/lena/antworten.csv");
    const std::vector<Source> sources{{dir.file("k2/bericht.html"), "bericht.html"},
                                      {dir.file("k2/lena"), "Lena"},
                                      {dir.file("k2/fehlt"), "fehlt"},
                                      {dir.file("k2/mia"), "Mia"}};
    const Written w = writeReport(sources, {dir.file("k2/bericht.html"), {}}, kToday);
    EXPECT_FALSE(w.complete());
    EXPECT_FALSE(w.unreadable);
    EXPECT_EQ(w.skipped, (Lines{"„" + dir.file("k2/bericht.html") +
                                    "“ ist kein Ordner und wurde übersprungen.",
                                "Den Ordner „" + dir.file("k2/fehlt") + "“ gibt es nicht."}));
    const std::string html = dir.read("k2/bericht.html");
    EXPECT_EQ(count(html, "<section class=\"page child\""), 2);
    const auto classPage = html.substr(0, html.find("<section class=\"page child\""));
    EXPECT_NE(classPage.find("Den Ordner „" + dir.file("k2/fehlt") + "“ gibt es nicht."),
              std::string::npos);
    EXPECT_EQ(html.find("basis.lrn"), std::string::npos) << "no child made of what is no folder";
    EXPECT_EQ(TempDir::entriesOf(dir.file("k2/lena")), before) << "reading writes nothing";
    EXPECT_EQ(dir.read("k2/lena/antworten.csv"), log);

    // With only one child left the note is on its page; with none there is nothing to report.
    EXPECT_NE(dir.read("k2/bericht.html").find("Übersprungen"), std::string::npos);
    writeReport({sources[0], sources[1]}, {dir.file("eins.html"), {}}, kToday);
    EXPECT_NE(dir.read("eins.html").find("ist kein Ordner und wurde übersprungen."),
              std::string::npos);
    EXPECT_THROW(writeReport({sources[0], sources[2]}, {dir.file("keins.html"), {}}, kToday),
                 Error);
    EXPECT_FALSE(dir.exists("keins.html"));
}

} // namespace
} // namespace kalumo::report
