// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// What the report says comes next, for a child of every kind: the facts of
// each kind's draw, the kinds in the game's turns, each ranked as the
// Malaufgaben are; the class's weakest, slowest and where it still
// practises over every kind its children practise; and a child of the
// Malaufgaben alone shown as before.

#include "childdata.h"
#include "facts.h"
#include "html.h"
#include "kindpage.h"
#include "kinds.h"
#include "practice.h"
#include "readreport.h"
#include "reportfolder.h"
#include "summary.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kalumo::report {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;

const std::tm kToday = test::kReportDay;
constexpr const char* kHeader =
    "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art";

// `a op b` ('x' or ':') answered right in `ms` or wrong ('F') on December 14.
std::string answer(int a, char op, int b, char verdict, int ms) {
    const int result = op == 'x' ? a * b : a / b;
    const std::string typed = verdict == 'R' ? std::to_string(result) : std::to_string(result + 1);
    return "2026-12-14T09:14:03+01:00;" + std::to_string(a) + ";" + std::to_string(b) + ";" +
           typed + ";" + (verdict == 'R' ? "richtig" : "falsch") + ";nein;400;" +
           std::to_string(ms) + ";0;" + (op == 'x' ? "mal" : "geteilt");
}

std::string log(const Lines& answers) {
    std::string bytes = std::string(kHeader) + "\n";
    for (const auto& a : answers)
        bytes += a + "\n";
    return bytes;
}

const Lines kRow3 = test::settingsWithRows({3});

std::size_t at(int a, int b) {
    return static_cast<std::size_t>(factIndex(a, b));
}

// Mia practises the 3-row, its division facts and the facts with 0. The
// next game draws 3 · 7 (missed), 3 · 4 and 4 · 3 (score 1); 21 : 3 (slow),
// 12 : 3 and 30 : 3 (score 1); 0 : 6, then 0 · 0 and 6 · 0 (score 1),
// which nothing tells apart. Everything else lies higher.
void writeMia(const TempDir& dir, bool kinds = true) {
    Lines times(100, "5");
    times[at(3, 4)] = times[at(3, 7)] = "0";
    times[at(4, 3)] = "1";
    Lines division(100, "5");
    division[at(4, 3)] = division[at(7, 3)] = "0"; // 12 : 3, 21 : 3
    division[at(10, 3)] = "1";                     // 30 : 3
    Lines zero(31, "3");
    zero[26] = "0";          // 0 : 6
    zero[0] = zero[16] = "1"; // 0 · 0, 6 · 0
    dir.write("basis.lrn", crlf(times));
    dir.write("geteilt.lrn", crlf(division));
    dir.write("null.lrn", crlf(zero));
    dir.write("einstellungen.lrn", crlf(kRow3));
    dir.write("resultate.txt", crlf({"14.12.2026 09:20:00 Uhr: Zeit: 120  //  Richtig: 1  //   "
                                     "Falsch: 1 // zu langsam: 0"}));
    dir.write("antworten.csv", log({answer(3, 'x', 7, 'F', 2000), answer(21, ':', 3, 'R', 4500)}));
    if (kinds) dir.write("aufgaben.txt", "mal\r\ngeteilt\r\nnull\r\n");
}

std::string between(const std::string& text, const std::string& from, const std::string& to) {
    const auto begin = text.find(from);
    if (begin == std::string::npos) return "(no " + from + ")";
    const auto end = text.find(to, begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::string names(const std::vector<Fact>& facts) {
    std::string text;
    for (const Fact& f : facts)
        text += (text.empty() ? "" : ", ") + html::factName(f);
    return text;
}

class PracticeOrderTest : public test::ReportFolder {};

TEST_F(PracticeOrderTest, EveryKindsDrawInTheGamesTurnsWithTheFactsAsTheWindowWritesThem) {
    writeMia(dir);
    const ChildData mia = readFolder("Mia");
    ASSERT_EQ(mia.problems, Lines{});
    const Summary s = summarise(mia);
    EXPECT_EQ(s.nextOf(Kind::Times).count, 3);
    EXPECT_EQ(s.nextOf(Kind::Division).count, 3);
    EXPECT_EQ(s.nextOf(Kind::Zero).count, 3);
    // The facts with 0 would tie within their two places of ten; the places
    // the others leave make room for all three.
    EXPECT_EQ(names(s.practise.facts),
              "3 · 7, 21 : 3, 3 · 4, 12 : 3, 0 : 6, 4 · 3, 30 : 3, 0 · 0, 6 · 0");
    EXPECT_FALSE(s.practise.tied());
    // Five places: two, two and one.
    EXPECT_EQ(names(s.weakFive.facts), "3 · 7, 21 : 3, 3 · 4, 12 : 3, 0 : 6");

    const std::string page = test::readReport({mia}, kToday);
    EXPECT_NE(page.find("<p>Als Nächstes: 3 · 7, 21 : 3 und 3 · 4.</p>"), std::string::npos);
    EXPECT_EQ(between(page, "<h2>Als Nächstes üben</h2>", "</div>"),
              "<h2>Als Nächstes üben</h2>\n"
              "<p class=\"note\">Das nächste Spiel fragt die Arten im Wechsel und wählt in jeder "
              "unter denen mit dem niedrigsten Punktestand und einem Punkt mehr: unter 3 "
              "Malaufgaben der eingestellten Reihen (ab Punktestand 0), 3 Geteiltaufgaben der "
              "eingestellten Reihen (ab Punktestand 0) und 3 Aufgaben mit 0 (ab Punktestand "
              "0).</p>\n<ol>\n"
              "<li>3 · 7 = 21 (Punktestand 0, beim letzten Mal verfehlt)</li>\n"
              "<li>21 : 3 = 7 (Punktestand 0, 4,5 s)</li>\n"
              "<li>3 · 4 = 12 (Punktestand 0)</li>\n"
              "<li>12 : 3 = 4 (Punktestand 0)</li>\n"
              "<li>0 : 6 = 0 (Punktestand 0)</li>\n"
              "<li>4 · 3 = 12 (Punktestand 1)</li>\n"
              "<li>30 : 3 = 10 (Punktestand 1)</li>\n"
              "<li>0 · 0 = 0 (Punktestand 1)</li>\n"
              "<li>6 · 0 = 0 (Punktestand 1)</li>\n"
              "</ol>\n");
    // The rings: the draw of each kind, and nothing else.
    const std::string divisionMap =
        between(page, "Punktestand jeder Geteiltaufgabe", "</table>");
    std::size_t rings = 0;
    for (auto p = divisionMap.find(" ring\""); p != std::string::npos;
         p = divisionMap.find(" ring\"", p + 1))
        ++rings;
    EXPECT_EQ(rings, 3U);
    for (const char* cell : {"12 : 3 = 4, Punktestand 0", "21 : 3 = 7, Punktestand 0",
                             "30 : 3 = 10, Punktestand 1"})
        EXPECT_NE(divisionMap.find(std::string("ring\" title=\"") + cell +
                                   ", kommt im nächsten Spiel dran\""),
                  std::string::npos)
            << cell;
    const std::string timesMap = between(page, "Punktestand jeder Aufgabe:", "</table>");
    EXPECT_NE(timesMap.find("s0 ring\" title=\"3 · 7 = 21, Punktestand 0, kommt im nächsten "
                            "Spiel dran\""),
              std::string::npos);
    EXPECT_NE(page.find("<li>Kommen im nächsten Spiel dran: 0 · 0, 6 · 0 und 0 : 6.</li>"),
              std::string::npos);
}

// Each kind's rule on its own: a draw listed whole gives its places to the
// others, a run of equals that does not fit ends its kind as a tie, a kind
// not chosen has no draw, and the facts with 0 follow their file's order.
TEST_F(PracticeOrderTest, SharesTiesAndKindsNotChosen) {
    struct Case {
        const char* what;
        KindsChosen kinds;
        std::size_t places;
        const char* facts;
        std::array<int, kKindCount> tied; // facts of each kind's tie, 0 for none
    };
    KindsChosen all{true, true, std::nullopt, true};
    KindsChosen division{false, true, std::nullopt, false};
    KindsChosen zero{false, false, std::nullopt, true};
    KindsChosen timesZero{true, false, std::nullopt, true};
    const Case cases[] = {
        {"ten places", all, 10, "3 · 7, 21 : 3, 3 · 4, 12 : 3, 0 : 6, 4 · 3, 30 : 3, 0 · 0, 6 · 0",
         {0, 0, 0}},
        {"one place each turn", all, 3, "3 · 7, 21 : 3, 3 · 4", {0, 0, 0}},
        // Turns mal, geteilt, mal, geteilt, null: the facts with 0 get the
        // fifth place, and 0 · 0 and 6 · 0 do not both fit in the next.
        {"six places", all, 6, "3 · 7, 21 : 3, 3 · 4, 12 : 3, 0 : 6, 4 · 3", {0, 0, 0}},
        {"four places", all, 4, "3 · 7, 21 : 3, 3 · 4, 12 : 3", {0, 0, 0}},
        {"division alone", division, 10, "21 : 3, 12 : 3, 30 : 3", {0, 0, 0}},
        {"two places of zeros", zero, 2, "0 : 6", {0, 0, 2}},
        {"mal and null", timesZero, 10, "3 · 7, 3 · 4, 0 : 6, 4 · 3, 0 · 0, 6 · 0", {0, 0, 0}},
    };
    TempDir dir;
    writeMia(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildData child = readChild(dir.path(), "Mia", kToday);
        child.kinds = c.kinds;
        const Draws draws = nextDraws(child);
        for (Kind kind : kKinds)
            EXPECT_EQ(draws[static_cast<std::size_t>(kindNumber(kind))].count,
                      c.kinds.has(kind) ? 3 : 0);
        const Practice p = practiceOrder(child, draws, c.places);
        EXPECT_EQ(names(p.facts), c.facts);
        for (Kind kind : kKinds)
            EXPECT_EQ(p.tie(kind) ? p.tie(kind)->facts : 0,
                      c.tied[static_cast<std::size_t>(kindNumber(kind))]);
    }
}

// Max practises the Malaufgaben alone, as before there was a choice; he
// answered 24 : 3 once, long ago. Ida practises the division facts of the
// 3-row alone, all still at 0.
void writeMax(const TempDir& dir) {
    Lines times(100, "5");
    times[at(3, 4)] = "0";
    dir.write("basis.lrn", crlf(times));
    dir.write("einstellungen.lrn", crlf(kRow3));
    dir.write("resultate.txt", crlf({"14.12.2026 09:20:00 Uhr: Zeit: 120  //  Richtig: 3  //   "
                                     "Falsch: 0 // zu langsam: 0"}));
    dir.write("antworten.csv", log({answer(3, 'x', 5, 'R', 3000), answer(3, 'x', 6, 'R', 6000),
                                    answer(24, ':', 3, 'R', 7000)}));
}

void writeIda(const TempDir& dir) {
    dir.write("basis.lrn", crlf(Lines(100, "5")));
    dir.write("geteilt.lrn", crlf(Lines(100, "0")));
    dir.write("einstellungen.lrn", crlf(kRow3));
    dir.write("aufgaben.txt", "geteilt\r\n");
    dir.write("resultate.txt", crlf({"14.12.2026 09:20:00 Uhr: Zeit: 60  //  Richtig: 0  //   "
                                     "Falsch: 0 // zu langsam: 0"}));
}

TEST(ClassPracticeTest, WeakestSlowestAndWhereTheClassPractisesCoverEveryKind) {
    TempDir mia, max, ida;
    writeMia(mia);
    writeMax(max);
    writeIda(ida);
    const std::vector<ChildData> children = {readChild(mia.path(), "Mia", kToday),
                                             readChild(max.path(), "Max", kToday),
                                             readChild(ida.path(), "Ida", kToday)};
    for (const auto& child : children)
        ASSERT_EQ(child.problems, Lines{}) << child.name;
    const std::string page = test::readReport(children, kToday, "3a");
    const std::string table = between(page, "<table class=\"class\">", "</table>");
    // The kinds named at a tie only beside another kind than the Malaufgaben.
    for (const char* row : {"Mia</a></th>", "Max</a></th>", "Ida</a></th>"})
        EXPECT_NE(table.find(row), std::string::npos) << row;
    EXPECT_NE(table.find("<td>3 · 7, 21 : 3, 3 · 4, 12 : 3, 0 : 6</td></tr>"), std::string::npos);
    EXPECT_NE(table.find("<td>3 · 4</td></tr>"), std::string::npos);
    EXPECT_NE(table.find("<td>10 Geteiltaufgaben gleichauf bei Punktestand 0</td></tr>"),
              std::string::npos);

    const std::string where = between(page, "<h2>Wo die Klasse noch übt</h2>", "</p>");
    // Each kind counted among the children who practise it: the
    // Malaufgaben Mia and Max, division Mia and Ida, the zeros Mia.
    for (const char* cell : {"3 · 4 = 12: bei 2 von 2 Kindern im nächsten Spiel",
                             "4 · 3 = 12: bei 1 von 2 Kindern im nächsten Spiel",
                             "3 · 5 = 15: bei 0 von 2 Kindern im nächsten Spiel",
                             "12 : 3 = 4: bei 2 von 2 Kindern im nächsten Spiel",
                             "9 : 3 = 3: bei 1 von 2 Kindern im nächsten Spiel",
                             "12 : 4 = 3: bei 0 von 2 Kindern im nächsten Spiel",
                             "0 : 6: bei 1 von 1 Kindern im nächsten Spiel",
                             "0 · 1: bei 0 von 1 Kindern im nächsten Spiel"})
        EXPECT_NE(where.find(std::string("title=\"") + cell + "\""), std::string::npos) << cell;
    std::size_t cells = 0;
    for (auto p = where.find("<td class=\"cell "); p != std::string::npos;
         p = where.find("<td class=\"cell ", p + 1))
        ++cells;
    EXPECT_EQ(cells, 100U + 100U + 31U);
    EXPECT_NE(where.find("Jede Art zählt unter den Kindern, die sie üben."), std::string::npos);

    // Max's 24 : 3 is no longer practised: it is not among the slowest.
    EXPECT_EQ(between(page, "<ol class=\"columns\">", "</ol>"),
              "<ol class=\"columns\">\n"
              "<li>3 · 6 = 18 (6,0 s, 1 Kind)</li>\n"
              "<li>21 : 3 = 7 (4,5 s, 1 Kind)</li>\n"
              "<li>3 · 5 = 15 (3,0 s, 1 Kind)</li>\n");
}

// Ben and Ole practise the Malaufgaben alone, as every child did before
// there was a choice: Ben's next game draws 3 · 7 (missed), 3 · 4, 3 · 8 and
// 4 · 3; Ole's all 19 facts of the 3-row, still at 0. What the previous
// version showed them, letter for letter.
void writeBen(const TempDir& dir) {
    Lines times(100, "5");
    times[at(3, 4)] = times[at(3, 7)] = "0";
    times[at(4, 3)] = times[at(3, 8)] = "1";
    dir.write("basis.lrn", crlf(times));
    dir.write("einstellungen.lrn", crlf(kRow3));
    dir.write("resultate.txt", crlf({"14.12.2026 09:20:00 Uhr: Zeit: 120  //  Richtig: 3  //   "
                                     "Falsch: 1 // zu langsam: 0"}));
    dir.write("antworten.csv", log({answer(3, 'x', 7, 'F', 2000), answer(3, 'x', 5, 'R', 3000),
                                    answer(3, 'x', 6, 'R', 6000), answer(4, 'x', 3, 'R', 2500)}));
}

TEST(ClassPracticeTest, AClassOfTheMalaufgabenAloneSeesWhatItSawBefore) {
    TempDir ben, ole;
    writeBen(ben);
    writeBen(ole);
    ole.write("basis.lrn", crlf(Lines(100, "0")));
    std::filesystem::remove(ole.path() + "/antworten.csv");
    for (const char* kinds : {"", "mal\r\n"}) {
        SCOPED_TRACE(*kinds ? "aufgaben.txt: mal" : "no aufgaben.txt");
        if (*kinds) ben.write("aufgaben.txt", kinds);
        const std::string page = test::readReport(
            {readChild(ben.path(), "ben", kToday), readChild(ole.path(), "ole", kToday)}, kToday);
        EXPECT_NE(page.find("<p>Als Nächstes: 3 · 7, 3 · 4 und 3 · 8.</p>"), std::string::npos);
        EXPECT_NE(page.find("<p>Als Nächstes: Noch liegen die meisten Aufgaben gleichauf; welche "
                            "drankommt, entscheidet das Spiel zufällig.</p>"),
                  std::string::npos);
        const auto second = page.find("<h2>Als Nächstes üben</h2>", page.find("id=\"kind-2\""));
        EXPECT_EQ(between(page, "<h2>Als Nächstes üben</h2>", "</div>"),
                  "<h2>Als Nächstes üben</h2>\n<p class=\"note\">Das nächste Spiel wählt unter 4 "
                  "Aufgaben der eingestellten Reihen: denen mit dem niedrigsten Punktestand (0) "
                  "und einem Punkt mehr.</p>\n<ol>\n<li>3 · 7 = 21 (Punktestand 0, beim letzten "
                  "Mal verfehlt)</li>\n<li>3 · 4 = 12 (Punktestand 0)</li>\n<li>3 · 8 = 24 "
                  "(Punktestand 1)</li>\n<li>4 · 3 = 12 (Punktestand 1, 2,5 s)</li>\n</ol>\n");
        ASSERT_NE(second, std::string::npos);
        EXPECT_EQ(between(page.substr(second), "<h2>", "</div>"),
                  "<h2>Als Nächstes üben</h2>\n<p class=\"note\">Das nächste Spiel wählt unter "
                  "19 Aufgaben der eingestellten Reihen: denen mit dem niedrigsten Punktestand (0) "
                  "und einem Punkt mehr.</p>\n<p>An erster Stelle stehen 19 Aufgaben mit "
                  "Punktestand 0 gleichauf: gleich oft verfehlt und gleich schnell. Welche davon "
                  "drankommt, entscheidet das Spiel zufällig.</p>\n");
        const std::string table = between(page, "<table class=\"class\">", "</table>");
        EXPECT_NE(table.find("<td class=\"num\">0</td><td>3 · 7, 3 · 4, 3 · 8, 4 · 3</td></tr>"),
                  std::string::npos);
        EXPECT_NE(table.find("<td class=\"num\">–</td><td>19 gleichauf bei Punktestand 0</td></tr>"),
                  std::string::npos);
        const std::string where = between(page, "<h2>Wo die Kinder noch üben</h2>", "</p>");
        EXPECT_EQ(where.find("<h2>Wo die Kinder noch üben</h2>\n<table class=\"heat\">"), 0U)
            << "one map, as before";
        std::size_t cells = 0;
        for (auto p = where.find("<td class=\"cell "); p != std::string::npos;
             p = where.find("<td class=\"cell ", p + 1))
            ++cells;
        EXPECT_EQ(cells, 100U);
        EXPECT_NE(where.find("title=\"3 · 4 = 12: bei 2 von 2 Kindern im nächsten Spiel\""),
                  std::string::npos);
        EXPECT_TRUE(where.ends_with("<p class=\"legend\">Je dunkler, desto mehr Kinder üben die "
                                    "Aufgabe im nächsten Spiel (die Zahl nennt, wie viele; nur "
                                    "Kinder, die schon gespielt haben)."));
        EXPECT_EQ(between(page, "<ol class=\"columns\">", "</ol>"),
                  "<ol class=\"columns\">\n<li>3 · 6 = 18 (6,0 s, 1 Kind)</li>\n<li>3 · 5 = 15 "
                  "(3,0 s, 1 Kind)</li>\n<li>4 · 3 = 12 (2,5 s, 1 Kind)</li>\n");
        EXPECT_EQ(page.find("Geteilt"), std::string::npos);
        EXPECT_EQ(page.find("Aufgaben mit 0"), std::string::npos);
    }
}

} // namespace
} // namespace kalumo::report
