// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The report and a child's extra time: each answer counts less the extra
// time it was given, the page names the child's extra time, and suggests
// one for a child slow everywhere.

#include "childdata.h"
#include "html.h"
#include "readreport.h"
#include "summary.h"
#include "tempdir.h"
#include "tempo.h"

#include <gtest/gtest.h>

namespace kalumo::report {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;

const std::tm kToday = test::calendar(2026, 12, 15);

// A right answer to a · b on December `day` at 09:14 (UTC+1), in `ms`, with
// `extra` ms of extra time; `extra` below 0: a line from before the column.
std::string right(int a, int b, int day, int ms, int extra, const char* hour = "09:14") {
    std::string line = "2026-12-" + std::to_string(day) + "T" + hour + ":03+01:00;" +
                       std::to_string(a) + ";" + std::to_string(b) + ";" + std::to_string(a * b) +
                       ";richtig;nein;400;" + std::to_string(ms);
    if (extra >= 0) line += ";" + std::to_string(extra);
    return line;
}

AnswerHistory read(const Lines& lines) {
    AnswerReader reader(kToday);
    for (const auto& line : lines)
        reader.line(line, false, true);
    return reader.finish();
}

TEST(PaceReportTest, EachAnswerCountsLessItsOwnExtraTime) {
    const struct {
        const char* name;
        Lines lines;
        int median;
        bool known;
    } cases[] = {
        {"4 s with 2 s extra is quick",
         {right(3, 4, 13, 4000, 2000), right(3, 4, 14, 4000, 2000)},
         2000,
         true},
        {"4 s without extra is not",
         {right(3, 4, 13, 4000, 0), right(3, 4, 14, 4000, 0)},
         4000,
         false},
        {"an older line without the column had none",
         {right(3, 4, 13, 4000, -1), right(3, 4, 14, 4000, 2000)},
         3000,
         false},
        {"each keeps its own: a later measurement changes no earlier answer",
         {right(3, 4, 12, 5000, 3000), right(3, 4, 13, 3500, 500), right(3, 4, 14, 9000, 1000)},
         3000,
         true},
        {"never below 0", {right(3, 4, 13, 1000, 5000)}, 0, false},
    };
    for (const auto& c : cases) {
        const AnswerHistory h = read(c.lines);
        EXPECT_EQ(h.skipped, 0) << c.name;
        const FactTempo& fact = h.facts[34];
        EXPECT_EQ(fact.medianMs(), c.median) << c.name;
        EXPECT_EQ(fact.known(), c.known) << c.name;
    }
}

// A child of `ms` per right answer on every fact of rows 1, 2, 5 and 10.
Lines everywhere(int ms) {
    Lines lines{"zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz"};
    for (int a : {1, 2, 5, 10})
        for (int b = 1; b <= 10; ++b)
            lines.push_back(right(a, b, 14, ms, 0));
    return lines;
}

TEST(PaceReportTest, AChildSlowEverywhereIsSuggestedAnExtraTime) {
    EXPECT_TRUE(slowEverywhere(read(everywhere(4500))));
    EXPECT_FALSE(slowEverywhere(read(everywhere(2500))));
    // Slow only at the hard facts: that is the facts, not the child's pace.
    Lines hard = everywhere(1500);
    for (int a : {6, 7, 8, 9})
        for (int b = 6; b <= 9; ++b)
            hard.push_back(right(a, b, 14, 7000, 0));
    EXPECT_FALSE(slowEverywhere(read(hard)));
    // Too little known to tell.
    EXPECT_FALSE(slowEverywhere(read({right(1, 4, 14, 5000, 0), right(10, 3, 14, 5000, 0)})));
}

TEST(PaceReportTest, ThePageNamesTheExtraTimeAndSuggestsOneWhereItHelps) {
    const struct {
        const char* name;
        std::string file; // "": none
        int ms;
        std::string shown;
        bool suggested;
    } cases[] = {
        {"none", "", 4500, "Zusatzzeit: keine", true},
        {"none, quick", "", 2000, "Zusatzzeit: keine", false},
        {"measured", "1600\r\n2026-12-14\r\nmessen\r\n", 4500,
         "Zusatzzeit: 1,6 s (gemessen am 14.12.2026)", false},
        {"waiting for its warm-up", "0\r\n\r\nmessen\r\n", 4500,
         "Zusatzzeit: wird vor dem nächsten Spiel gemessen", false},
        {"fixed", "2500\r\n2026-12-01\r\nfest\r\n", 4500, "Zusatzzeit: 2,5 s (fest eingestellt)",
         true},
        {"damaged", "99999\r\n\r\nfest\r\n", 4500, "Zusatzzeit: keine", true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Lines scores(100, "5");
        dir.write("basis.lrn", crlf(scores));
        Lines settings{"120", "5", "2", "2"};
        for (int r = 1; r <= 10; ++r)
            settings.push_back("true");
        dir.write("einstellungen.lrn", crlf(settings));
        dir.write("resultate.txt", "");
        std::string log;
        for (const auto& line : everywhere(c.ms))
            log += line + "\n";
        dir.write("antworten.csv", log);
        if (!c.file.empty()) dir.write("zusatzzeit.txt", c.file);
        const ChildData child = readChild(dir.path(), "Mia", kToday);
        EXPECT_EQ(summarise(child).suggestPace, c.suggested) << c.name;
        const std::string html = test::readReport({child}, kToday);
        EXPECT_NE(html.find(c.shown), std::string::npos) << c.name;
        EXPECT_EQ(html.find("auch bei · 1 und · 10") != std::string::npos, c.suggested) << c.name;
        const bool damaged = std::string(c.name) == "damaged";
        EXPECT_EQ(html.find("Die Datei der Zusatzzeit") != std::string::npos, damaged) << c.name;
        EXPECT_EQ(child.problems.size(), damaged ? 1u : 0u) << c.name;
    }
}

} // namespace
} // namespace kalumo::report
