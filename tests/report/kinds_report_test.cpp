// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childdata.h"
#include "childfolder.h"
#include "facts.h"
#include "tempdir.h"
#include "tempo.h"

#include <gtest/gtest.h>

namespace kalumo::report {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;

const std::tm kToday = test::calendar(2026, 12, 15);
constexpr const char* kHeader =
    "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art";

// One answer as the log holds it today: `a op b` ('x' or ':'), right in
// `ms` or wrong ('F'), on December `day`.
std::string answer(int a, char op, int b, char verdict, int ms, int day) {
    const int result = op == 'x' ? a * b : a / b;
    const std::string typed = verdict == 'R' ? std::to_string(result) : std::to_string(result + 1);
    return "2026-12-" + std::to_string(day) + "T09:14:03+01:00;" + std::to_string(a) + ";" +
           std::to_string(b) + ";" + typed + ";" + (verdict == 'R' ? "richtig" : "falsch") +
           ";nein;400;" + std::to_string(ms) + ";0;" + (op == 'x' ? "mal" : "geteilt");
}

// A child who played all three kinds: 6 · 7 and 42 : 7 quick on two days,
// 0 · 6 and 6 · 0 once each, 0 : 6 wrong, 56 : 7 slow.
Lines mixedLog() {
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
    for (const auto& l : lines)
        bytes += l + "\n";
    return bytes;
}

// A practice transfers to the same operation only, so each kind's facts are
// told apart; the chart over days counts the multiplication facts alone.
TEST(KindsTempoTest, EachKindsFactsAreReadApart) {
    TempDir dir;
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

TEST(KindsTempoTest, AKindsScoreFileIsReadWhereItStandsAndItsAbsenceIsNoProblem) {
    TempDir dir;
    dir.write("basis.lrn", crlf(Lines(100, "0")));
    dir.write("einstellungen.lrn", crlf({"120", "5", "2", "2", "true", "false", "false", "false",
                                         "false", "false", "false", "false", "false", "false"}));
    dir.write("resultate.txt", "");
    ChildData child = readChild(dir.path(), "Lena", kToday);
    EXPECT_FALSE(child.divisionPresent);
    EXPECT_FALSE(child.zeroPresent);
    EXPECT_EQ(child.problems, Lines{});

    Lines division(100, "0");
    division[static_cast<std::size_t>(factIndex(6, 7))] = "4";
    division[3] = "vier";
    dir.write("geteilt.lrn", crlf(division));
    dir.write("null.lrn", crlf(Lines(20, "2")));
    child = readChild(dir.path(), "Lena", kToday);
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

} // namespace
} // namespace kalumo::report
