// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childdata.h"
#include "childfolder.h"
#include "csv.h"
#include "facts.h"
#include "html.h"
#include "readreport.h"
#include "reportfolder.h"
#include "tempdir.h"
#include "tempo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <regex>

namespace kalumo::report {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;

const std::tm kToday = test::kReportDay;
constexpr const char* kHeader =
    "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art";

// One answer as the log holds it today: `a op b` ('x' or ':'), right in
// `ms` or wrong ('F'), on December `day`.
std::string answer(int a, char op, int b, char verdict, int ms, int day) {
    // The division is integral, so the callers pass exact quotients and never a `b` of 0 with ':'.
    // 42 : 7 gives 6, and 0 : 6 gives 0.
    const int result = op == 'x' ? a * b : a / b;
    // A wrong answer is one above the result, so it can't turn out right by chance: for 0 : 6 the
    // log holds a typed 1.
    const std::string typed = verdict == 'R' ? std::to_string(result) : std::to_string(result + 1);
    // The day goes in unpadded, so it needs two digits to form a valid date. The last field says
    // only "mal" or "geteilt": 0 x 6 is logged as "mal", and that it belongs to the facts with 0
    // has to come from its operands. The extra time is 0, so `ms` counts in full.
    return "2026-12-" + std::to_string(day) + "T09:14:03+01:00;" + std::to_string(a) + ";" +
           std::to_string(b) + ";" + typed + ";" + (verdict == 'R' ? "richtig" : "falsch") +
           ";nein;400;" + std::to_string(ms) + ";0;" + (op == 'x' ? "mal" : "geteilt");
}

// A child who played all three kinds: 6 · 7 and 42 : 7 quick on two days,
// 0 · 6 and 6 · 0 once each, 0 : 6 wrong, 56 : 7 slow.
Lines mixedLog() {
    // 6 x 7 and 42 : 7 come back on the 14th because a fact needs quick right answers on two days
    // to be known. The 13th holds no plain multiplication fact, which the test of the day chart
    // relies on.
    return {kHeader,
            answer(6, 'x', 7, 'R', 1500, 12),
            answer(42, ':', 7, 'R', 2000, 12),
            answer(0, 'x', 6, 'R', 900, 12),
            answer(6, 'x', 0, 'R', 1100, 13),
            answer(0, ':', 6, 'F', 1000, 13),
            answer(56, ':', 7, 'R', 5200, 13),
            answer(6, 'x', 7, 'R', 1400, 14),
            answer(42, ':', 7, 'R', 2200, 14)};
}

std::string joined(const Lines& lines) {
    std::string bytes;
    // Each line ends in a bare LF, unlike the score and settings files, which the tests write
    // through crlf.
    for (const auto& l : lines)
        bytes += l + "\n";
    return bytes;
}

// A practice transfers to the same operation only, so each kind's facts are
// told apart; the chart over days counts the multiplication facts alone.
class KindsTempoTest : public test::ReportFolder {};

TEST_F(KindsTempoTest, EachKindsFactsAreReadApart) {
    dir.write("antworten.csv", joined(mixedLog()));
    const AnswerHistory h = readAnswers(ChildFolder(dir.path()), kToday);
    EXPECT_EQ(h.lines, 8);
    EXPECT_EQ(h.kindLines, (std::array<long long, 3>{2, 3, 3}));

    struct Case {
        const char* what;
        const FactTempo& tempo;
        long long answers;
        long long right;
        bool known;
        std::optional<int> median;
    };
    const Case cases[] = {
        {"6 x 7", h.facts[static_cast<std::size_t>(factIndex(6, 7))], 2, 2, true, 1450},
        {"42 : 7 on the line of 6 x 7", h.division[static_cast<std::size_t>(factIndex(6, 7))], 2, 2,
         true, 2100},
        {"56 : 7 on the line of 8 x 7", h.division[static_cast<std::size_t>(factIndex(8, 7))], 1, 1,
         false, 5200},
        {"0 x 6 on line 7", h.zero[6], 1, 1, false, 900},
        {"6 x 0 on line 17", h.zero[16], 1, 1, false, 1100},
        {"0 : 6 on line 27", h.zero[26], 1, 0, false, std::nullopt},
        {"7 x 6 is not 6 x 7", h.facts[static_cast<std::size_t>(factIndex(7, 6))], 0, 0, false,
         std::nullopt},
        {"42 : 6 is not 42 : 7", h.division[static_cast<std::size_t>(factIndex(7, 6))], 0, 0, false,
         std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tempo.answers, c.answers) << c.what;
        EXPECT_EQ(c.tempo.right, c.right) << c.what;
        EXPECT_EQ(c.tempo.known(), c.known) << c.what;
        EXPECT_EQ(c.tempo.medianMs(), c.median) << c.what;
    }
    EXPECT_FALSE(h.facts[0].answers) << "0 x 6 is not 10 x 6";
    ASSERT_EQ(h.days.size(), 2u) << "the 13th had no multiplication fact";
    EXPECT_EQ(h.days[1].known, 1);
}

TEST_F(KindsTempoTest, AKindsScoreFileIsReadWhereItStandsAndItsAbsenceIsNoProblem) {
    dir.write("basis.lrn", crlf(Lines(100, "0")));
    dir.write("einstellungen.lrn", crlf({"120", "5", "2", "2", "true", "false", "false", "false",
                                         "false", "false", "false", "false", "false", "false"}));
    dir.write("resultate.txt", "");
    ChildData child = readFolder("Lena");
    EXPECT_FALSE(child.divisionPresent);
    EXPECT_FALSE(child.zeroPresent);
    EXPECT_EQ(child.problems, Lines{});

    Lines division(100, "0");
    division[static_cast<std::size_t>(factIndex(6, 7))] = "4";
    division[3] = "vier";
    dir.write("geteilt.lrn", crlf(division));
    dir.write("null.lrn", crlf(Lines(20, "2")));
    child = readFolder("Lena");
    EXPECT_TRUE(child.divisionPresent);
    EXPECT_EQ(child.divisionScores[static_cast<std::size_t>(factIndex(6, 7))], 4);
    EXPECT_FALSE(child.divisionScores[3]);
    EXPECT_TRUE(child.zeroPresent);
    EXPECT_EQ(child.zeroScores[19], 2);
    EXPECT_FALSE(child.zeroScores[20]);
    EXPECT_EQ(child.problems,
              (Lines{"In der Punktedatei der Geteiltaufgaben „geteilt.lrn“ ist eine Zeile keine "
                     "Zahl (Zeile 4).",
                     "Die Punktedatei der Aufgaben mit 0 „null.lrn“ hat nur 20 von 31 Zeilen; die "
                     "übrigen Aufgaben sind ohne Punktestand."}));
}

// Lena practises the 7-row with its division facts and the facts with 0:
// 7 x 8 and 8 x 7 at the lowest scores, 56 : 7 the weakest division.
void writeMixedFolder(const TempDir& dir) {
    Lines times(100, "5");
    times[static_cast<std::size_t>(factIndex(7, 8))] = "0";
    times[static_cast<std::size_t>(factIndex(8, 7))] = "1";
    Lines division(100, "5");
    division[static_cast<std::size_t>(factIndex(8, 7))] = "0";
    dir.write("basis.lrn", crlf(times));
    dir.write("geteilt.lrn", crlf(division));
    dir.write("null.lrn", crlf(Lines(31, "0")));
    dir.write("einstellungen.lrn", crlf(test::settingsWithRows({7})));
    dir.write("resultate.txt", "");
    dir.write("antworten.csv", joined(mixedLog()));
}

bool has(const std::string& text, const std::string& part) {
    // Compares bytes, so case, spaces and the UTF-8 signs such as · and – have to match exactly.
    return text.find(part) != std::string::npos;
}

class KindsReportTest : public test::ReportFolder {};

TEST_F(KindsReportTest, EachPractisedKindHasItsMapsOrItsListAndThePageOpensInPlainWords) {
    writeMixedFolder(dir);
    dir.write("aufgaben.txt", "mal\r\ngeteilt\r\nnull\r\n");
    const ChildData child = readFolder("Lena");
    ASSERT_EQ(child.problems, Lines{});
    const std::string page = test::readReport({child}, kToday);
    const char* expected[] = {
        "<p>Lena kann 1 Malaufgabe, 1 Geteiltaufgabe und 0 Aufgaben mit 0 auswendig: schnell "
        "richtig an zwei Tagen.</p>",
        "<p>Gerade übt Lena die 7er-Reihe mit den Geteiltaufgaben und die Aufgaben mit 0.</p>",
        "<p>Als Nächstes: 7 · 8, 56 : 7 und 8 · 7.</p>",
        // The division maps by divisor down and quotient across.
        "Punktestand jeder Geteiltaufgabe: Zeilen Teiler, Spalten Ergebnis",
        "<td class=\"cell s5\" title=\"42 : 7 = 6, Punktestand 5\">",
        "<td class=\"cell s0 ring\" title=\"56 : 7 = 8, Punktestand 0, kommt im nächsten Spiel "
        "dran\">",
        "<td class=\"cell off\" title=\"42 : 6 = 7, Punktestand 5, Reihe nicht eingestellt\">",
        "<td class=\"cell t8 ring\" title=\"42 : 7, 2,1 s, sicher gewusst\">",
        "<p>Sicher gewusst: 1 von 100 Geteiltaufgaben.</p>",
        // The facts with 0 listed.
        "<li>Sicher gewusst: noch keine.</li>",
        "<li>Geübt: 0 · 6 = 0 (0,9 s), 6 · 0 = 0 (1,1 s) und 0 : 6 = 0 (noch nie richtig).</li>",
        "<li>Noch nicht beantwortet: 28 von 31.</li>",
    };
    for (const char* part : expected)
        EXPECT_TRUE(has(page, part)) << part;
    // The sentences come before anything that needs the legend.
    EXPECT_LT(page.find("Als Nächstes: 7"), page.find("<table class=\"heat\">"));
    // The division row 7 down: 7 : 7 first, 70 : 7 last.
    const auto row7 = page.find("<tr><th scope=\"row\">7</th>", page.find("Zeilen Teiler"));
    EXPECT_LT(page.find("title=\"7 : 7 = 1,", row7), page.find("title=\"70 : 7 = 10,", row7));

    // The class sees each kind's known facts where a child practised it.
    ChildData max = child;
    max.name = "Max";
    max.divisionPresent = max.zeroPresent = false;
    max.answers.kindLines = {2, 0, 0};
    const std::string both = test::readReport({child, max}, kToday);
    const auto classTable = both.substr(0, both.find("</table>"));
    EXPECT_TRUE(has(classTable, "<th scope=\"col\">sicher</th><th scope=\"col\">sicher "
                                "geteilt</th><th scope=\"col\">sicher mit 0</th>"));
    EXPECT_TRUE(has(classTable, "Lena</a></th><td class=\"num\">0</td><td>–</td><td "
                                "class=\"num\">–</td><td class=\"num\">1</td><td "
                                "class=\"num\">1</td><td class=\"num\">0</td>"));
    EXPECT_TRUE(has(classTable, "<td class=\"num\">1</td><td class=\"num\">–</td><td "
                                "class=\"num\">–</td><td>7 · 8"));

    const std::string csv = renderCsv({child});
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 100 + 100 + 31);
    const char* rows[] = {
        "\r\nLena;Malaufgabe;6 · 7;6;7;42;5;2;2;1450;ja\r\n",
        "\r\nLena;Geteiltaufgabe;42 : 7;42;7;6;5;2;2;2100;ja\r\n",
        "\r\nLena;Geteiltaufgabe;56 : 7;56;7;8;0;1;1;5200;nein\r\n",
        "\r\nLena;Aufgabe mit 0;0 · 6;0;6;0;0;1;1;900;nein\r\n",
        "\r\nLena;Aufgabe mit 0;6 · 0;6;0;0;0;1;1;1100;nein\r\n",
        "\r\nLena;Aufgabe mit 0;0 : 6;0;6;0;0;1;0;;nein\r\n",
    };
    for (const char* row : rows)
        EXPECT_TRUE(has(csv, row)) << row;
}

// What the page says is practised now, and what comes next, follows the
// kinds of aufgaben.txt and division's own rows there, not the rows of the
// multiplication facts (7) nor the kinds practised before: 56 : 7 is the
// weakest division fact of all, 20 : 5 the weakest beside the 7-row.
TEST_F(KindsReportTest, TheKindsAndTheDivisionRowsAreThoseOfTheChoice) {
    struct Case {
        const char* kinds; // aufgaben.txt; nullptr: none
        const char* now;
        const char* next;
        bool row5On, row7On; // of the division maps
        bool damaged;
    };
    const Case cases[] = {
        {"mal\r\ngeteilt 2 5 10\r\nnull\r\n",
         "Gerade übt Lena die 7er-Reihe, die Geteiltaufgaben der 2er-, 5er- und 10er-Reihe und die "
         "Aufgaben mit 0.",
         "Als Nächstes: 7 · 8, 20 : 5 und 8 · 7.", true, false, false},
        {"mal\r\ngeteilt\r\n", "Gerade übt Lena die 7er-Reihe mit den Geteiltaufgaben.",
         "Als Nächstes: 7 · 8, 56 : 7 und 8 · 7.", false, true, false},
        {"mal\r\ngeteilt 7\r\n", "Gerade übt Lena die 7er-Reihe mit den Geteiltaufgaben.",
         "Als Nächstes: 7 · 8, 56 : 7 und 8 · 7.", false, true, false},
        {"geteilt 1 2 3 4 5 6 7 8 9 10\n",
         "Gerade übt Lena die Geteiltaufgaben des ganzen Einmaleins.",
         "Als Nächstes: 56 : 7 und 20 : 5.", true, true, false},
        // Only 56 : 7 lies below 0 + 2 of its row, as for the Malaufgaben.
        {"geteilt 7\r\n", "Gerade übt Lena die Geteiltaufgaben der 7er-Reihe.",
         "Als Nächstes: 56 : 7.", false, true, false},
        // 0 : 6 was missed; the 28 never answered tie after it.
        {"null\r\n", "Gerade übt Lena die Aufgaben mit 0.", "Als Nächstes: 0 : 6.", false, false,
         false},
        {nullptr, "Gerade übt Lena die 7er-Reihe.", "Als Nächstes: 7 · 8 und 8 · 7.", false, false,
         false},
        {"mal\r\nmal\r\ngeteilt\r\n", "Gerade übt Lena die 7er-Reihe.",
         "Als Nächstes: 7 · 8 und 8 · 7.", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds ? c.kinds : "no aufgaben.txt");
        TempDir dir;
        writeMixedFolder(dir);
        Lines division(100, "5");
        division[static_cast<std::size_t>(factIndex(8, 7))] = "0";
        division[static_cast<std::size_t>(factIndex(4, 5))] = "0";
        dir.write("geteilt.lrn", crlf(division));
        if (c.kinds) dir.write("aufgaben.txt", c.kinds);
        const ChildData child = readChild(dir.path(), "Lena", kToday);
        EXPECT_EQ(child.problems.size(), c.damaged ? 1U : 0U);
        if (c.damaged && !child.problems.empty()) {
            EXPECT_TRUE(child.problems.front().ends_with(
                "Der Bericht zeigt die Malaufgaben allein als eingestellt."))
                << child.problems.front();
        }
        const std::string page = test::readReport({child}, kToday);
        EXPECT_TRUE(has(page, std::string("<p>") + c.now + "</p>")) << c.now;
        EXPECT_TRUE(has(page, std::string("<p>") + c.next + "</p>")) << c.next;
        // The division maps show the rows the next game asks, and ring
        // what it draws.
        for (const auto& [cell, on] : {std::pair("20 : 5 = 4, Punktestand 0", c.row5On),
                                       std::pair("56 : 7 = 8, Punktestand 0", c.row7On)}) {
            const std::string title = std::string("title=\"") + cell;
            EXPECT_TRUE(has(page, title + (on ? ", kommt im nächsten Spiel dran\""
                                              : ", Reihe nicht eingestellt\"")))
                << cell;
        }
    }
}

// A child who practised only the multiplication facts sees no other kind,
// and before the first games the page says in one line that the facts tie.
TEST_F(KindsReportTest, OnlyMultiplicationShowsNoOtherKindAndFirstGamesSayTheyTie) {
    writeMixedFolder(dir);
    std::filesystem::remove(dir.path() + "/geteilt.lrn");
    std::filesystem::remove(dir.path() + "/null.lrn");
    dir.write("antworten.csv", joined({kHeader, answer(6, 'x', 7, 'R', 1500, 12)}));
    ChildData child = readFolder("Lena");
    std::string page = test::readReport({child}, kToday);
    EXPECT_TRUE(has(page, "<p>Lena kann 0 Malaufgaben auswendig: schnell richtig an zwei "
                          "Tagen.</p>"));
    EXPECT_TRUE(has(page, "<p>Gerade übt Lena die 7er-Reihe.</p>"));
    EXPECT_FALSE(has(page, "Geteilt"));
    EXPECT_FALSE(has(page, "Aufgaben mit 0"));
    EXPECT_FALSE(has(page, "sicher mit 0"));
    const std::string csv = renderCsv({child});
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 101);

    dir.write("basis.lrn", crlf(Lines(100, "0")));
    std::filesystem::remove(dir.path() + "/antworten.csv");
    child = readFolder("Lena");
    page = test::readReport({child}, kToday);
    EXPECT_TRUE(has(page, "<p>Als Nächstes: Noch liegen die meisten Aufgaben gleichauf; welche "
                          "drankommt, entscheidet das Spiel zufällig.</p>"));
    EXPECT_TRUE(has(page, "<p>Was Lena auswendig kann, zeigt der Bericht ab dem nächsten "
                          "Spiel.</p>"));
}

// Printed, a term never breaks: in the page's text every product, quotient
// and equation is held by no-break spaces, in the class table and on the
// child's page alike. What a screen reader reads in a cell's title, and the
// CSV, keep plain spaces.
TEST_F(KindsReportTest, EveryTermOfThePrintedTextIsHeldOnOneLine) {
    writeMixedFolder(dir);
    dir.write("aufgaben.txt", "mal\r\ngeteilt\r\nnull\r\n");
    const ChildData child = readFolder("Lena");
    ChildData max = child;
    max.name = "Max";
    const std::string page = renderReport({child, max}, kToday);
    // A date's "·" before a count is no term.
    const std::regex plainTerm("(^|[^0-9.])[0-9]+ (·|:|\\+|−|=) [0-9]+");
    const std::regex heldTerm("[0-9]+\u00a0(·|:|\\+|−|=)\u00a0[0-9]+");
    int held = 0;
    // The text between the tags, the style sheet left out.
    const std::size_t body = page.find("<body>");
    ASSERT_NE(body, std::string::npos);
    for (std::size_t i = body; i < page.size();) {
        const std::size_t tagEnd = page.find('>', i);
        if (tagEnd == std::string::npos) break;
        const std::size_t next = std::min(page.find('<', tagEnd), page.size());
        const std::string text = page.substr(tagEnd + 1, next - tagEnd - 1);
        EXPECT_FALSE(std::regex_search(text, plainTerm)) << "a term that may break: " << text;
        held += static_cast<int>(std::distance(
            std::sregex_iterator(text.begin(), text.end(), heldTerm), std::sregex_iterator()));
        i = next;
    }
    EXPECT_GT(held, 50) << "the maps' and lists' terms";
    for (const char* held :
         {"<td>7\u00a0·\u00a08", "<p>Als Nächstes: 7\u00a0·\u00a08, 56\u00a0:\u00a07 "
                                 "und 8\u00a0·\u00a07.</p>"})
        EXPECT_TRUE(has(page, held)) << held;
    EXPECT_TRUE(has(page, "title=\"42 : 7 = 6, Punktestand 5\"")) << "a title as it is read";
    const std::string csv = renderCsv({child});
    EXPECT_TRUE(has(csv, "42 : 7")) << "the CSV as it was";
    EXPECT_EQ(csv.find("\u00a0"), std::string::npos);
}

} // namespace
} // namespace kalumo::report
