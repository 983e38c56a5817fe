// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childdata.h"
#include "childfolder.h"
#include "csv.h"
#include "html.h"
#include "readreport.h"
#include "reportfolder.h"
#include "summary.h"
#include "tempdir.h"
#include "tempo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <random>

namespace kalumo::report {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;

const std::tm kToday = test::kReportDay;
constexpr const char* kHeader = "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort";

// One answer as the log holds it: R1200 right in 1200 ms, F wrong, L late;
// given on December `day` at `hour` (UTC+1), and a repeat of a missed fact
// right after its correction when `repeat`.
struct Answer {
    char verdict;
    int ms;
    int day = 14;
    std::string hour = "09:14";
    bool repeat = false;
};

std::string logLine(int a, int b, Answer x, std::string date = "") {
    if (date.empty()) date = "2026-12-" + std::to_string(x.day);
    const char* verdict = x.verdict == 'R' ? "richtig" : x.verdict == 'F' ? "falsch" : "zu langsam";
    const std::string typed = x.verdict == 'R'   ? std::to_string(a * b)
                              : x.verdict == 'F' ? "7"
                                                 : "";
    return date + "T" + x.hour + ":03+01:00;" + std::to_string(a) + ";" + std::to_string(b) + ";" +
           typed + ";" + verdict + ";" + (x.repeat ? "ja" : "nein") + ";" +
           (typed.empty() ? "" : "400") + ";" + std::to_string(x.ms);
}

class TempoTest : public test::ReportFolder {};

TEST_F(TempoTest, KnownByHeartNeedsQuickRightAnswersOnTwoDaysAndTheMedianTakesEveryRightOne) {
    struct Case {
        const char* name;
        std::vector<Answer> history; // oldest first
        std::optional<int> median;
        bool known;
        int misses;
    };
    const Case cases[] = {
        {"never asked", {}, std::nullopt, false, 0},
        {"one quick right answer is not enough", {{'R', 900}}, 900, false, 0},
        {"two quick right answers in one afternoon are short-term memory",
         {{'R', 1000}, {'R', 2001, 14, "16:00"}},
         1501,
         false,
         0},
        {"two quick right answers on two days: their mean",
         {{'R', 1000}, {'R', 2001, 15}},
         1501,
         true,
         0},
        {"a game over midnight is one sitting",
         {{'R', 1000, 14, "23:50"}, {'R', 1000, 15, "00:05"}},
         1000,
         false,
         0},
        {"six hours over midnight are two days",
         {{'R', 1000, 14, "20:00"}, {'R', 1000, 15, "02:00"}},
         1000,
         true,
         0},
        {"3000 ms is still quick", {{'R', 3000}, {'R', 3000, 16}}, 3000, true, 0},
        {"3001 ms is not", {{'R', 3001}, {'R', 2000, 16}}, 2501, false, 0},
        {"two of three quick on two days, one wrong",
         {{'R', 1000}, {'F', 800, 15}, {'R', 2000, 15}},
         1500,
         true,
         1},
        {"the median of three", {{'R', 5000}, {'R', 1000, 15}, {'R', 2000, 16}}, 2000, true, 0},
        {"only the last three right answers count",
         {{'R', 9000, 13}, {'R', 1000, 14}, {'R', 2000, 15}, {'R', 3000, 16}},
         2000,
         true,
         0},
        {"late answers are never right, however quick",
         {{'R', 1000}, {'L', 2000, 15}, {'L', 1500, 16}},
         1000,
         false,
         2},
        {"knowledge is lost by recent misses",
         {{'R', 1000}, {'R', 1000, 15}, {'F', 500, 16}, {'F', 500, 16}, {'L', 5000, 16}},
         1000,
         false,
         3},
        {"and won back on two days",
         {{'F', 500}, {'F', 500}, {'R', 1200, 15}, {'R', 2900, 16}},
         2050,
         true,
         1},
        {"a repeat after its correction is left out, not counted as wrong",
         {{'R', 1000, 14}, {'F', 800, 15}, {'R', 900, 15, "09:15", true}},
         950,
         false,
         1},
        {"so a repeat cannot make a fact known",
         {{'R', 1000, 14}, {'R', 900, 15, "09:15", true}},
         950,
         false,
         0},
        {"nor push a quick answer out of the last three",
         {{'R', 1000, 14},
          {'R', 1100, 15},
          {'F', 700, 16},
          {'R', 800, 16, "09:15", true},
          {'F', 700, 16, "09:20", true}},
         1000,
         true,
         1},
        {"never right", {{'F', 500}, {'L', 6000, 15}}, std::nullopt, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rule as the report reads it from a log.
        AnswerReader reader(kToday);
        for (const auto& a : c.history)
            reader.line(logLine(6, 7, a), false, true);
        const auto t = reader.finish().facts[67];
        EXPECT_EQ(t.medianMs(), c.median);
        EXPECT_EQ(t.known(), c.known);
        EXPECT_EQ(t.recentMisses(), c.misses);
        EXPECT_EQ(t.answers, static_cast<long long>(c.history.size()));
    }
}

TEST_F(TempoTest, AnAnswersTimeIsReadInItsOwnOffset) {
    const auto a = answerTime("2026-12-14T23:30:00+01:00");
    const auto b = answerTime("2026-12-14T22:30:00Z");
    const auto c = answerTime("2026-12-15T00:30:00+02:00");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->instant, b->instant);
    EXPECT_EQ(c->instant, a->instant) << "one moment";
    EXPECT_EQ(a->day, b->day);
    EXPECT_EQ(c->day, a->day + 1) << "the date part as written, in its own offset";
    for (const char* bad : {"2026-12-14 09:14:03+01:00", "2026-12-14T24:00:00Z",
                            "2026-12-14T09:14:03+0100", "2026-12-14T09:14:03"})
        EXPECT_FALSE(answerTime(bad)) << bad;
}

TEST_F(TempoTest, ADamagedLogIsReadAsFarAsItGoes) {
    const std::string good = logLine(3, 4, {'R', 1200});
    const Lines lines{
        kHeader,
        good,
        "Spiel am Montag: gut",                                          // garbage
        logLine(0, 4, {'R', 1200}),                                      // factor out of range
        logLine(3, 11, {'R', 1200}),                                     // factor out of range
        "2026-12-14T09:14:03+01:00;3;4;12;richtig;nein;400;-5",          // negative time
        "2026-12-14T09:14:03+01:00;3;4;12;richtig;nein;400;99999999",    // absurd time
        "2026-12-14T09:14:03+01:00;3;4;12;gut;nein;400;1000",            // no verdict
        "2026-12-14T09:14:03+01:00;3;4;\"13\";falsch;ja;400;1000",       // a quoted answer
        "2026-12-14T09:14:03+01:00;3;4;\"12;1\"\"\";falsch;ja;400;1000", // a quoted non-number
        "2026-12-14T09:14:03+01:00;3;4;\"12;falsch;ja;400;1000",         // a quote left open
        "2026-12-14T09:14:03+01:00;3;4;12;richtig;nein;400;1000;0;9",    // a cell too many
        "2026-13-14T09:14:03+01:00;3;4;12;richtig;nein;400;1000",        // no month 13
        "2026-12-14T09:14:03+01:00;3;4;1" + std::string(1, '\0') + "2;richtig;nein;400;1000", // NUL
        "0000-01-01T09:14:03+01:00;3;4;12;richtig;nein;400;1000",    // forged: before any game
        "9999-12-31T09:14:03+01:00;3;4;12;richtig;nein;400;1000",    // forged: in the future
        "2026-12-14T09:14:03+01:00;3;4;zwölf;richtig;nein;400;1000", // forged: no number
        good + "\r",                                                 // a Windows line end
        kHeader,                                                     // two logs joined
        "",
        std::string(5000, 'x'), // far too long
        good,
    };
    std::string bytes;
    for (const auto& l : lines)
        bytes += l + "\n";
    bytes += good.substr(0, good.size() - 2); // torn by a crash mid-write
    dir.write("antworten.csv", bytes);
    const AnswerHistory h = readAnswers(ChildFolder(dir.path()), kToday);
    EXPECT_TRUE(h.present);
    EXPECT_EQ(h.lines, 4) << "three good 3 x 4 lines and the quoted wrong answer";
    EXPECT_EQ(h.skipped, 16);
    EXPECT_EQ(h.facts[34].answers, 4);
    EXPECT_EQ(h.facts[34].right, 3);
    EXPECT_EQ(h.facts[34].medianMs(), 1200);
    for (std::size_t i = 0; i < 100; ++i) {
        if (i == 34) continue;
        EXPECT_EQ(h.facts[i].answers, 0) << i;
    }

    dir.write("basis.lrn", crlf(Lines(100, "0")));
    dir.write("einstellungen.lrn", crlf({"120", "5", "2", "2", "true", "false", "false", "false",
                                         "false", "false", "false", "false", "false", "false"}));
    dir.write("resultate.txt", "");
    const ChildData child = readFolder("Lena");
    EXPECT_EQ(child.problems,
              Lines{"16 Zeilen in den Antwortzeiten „antworten.csv“ sind beschädigt und fehlen im "
                    "Bericht."});
}

// A pupil may put a pipe or a device in place of any file of a child's
// folder; the report must not wait on it (the test's time limit would stop a
// read that blocks).
TEST_F(TempoTest, APipeOrADeviceIsNotRead) {
    for (const char* file : {"antworten.csv", "basis.lrn", "resultate.txt"})
        ASSERT_EQ(::mkfifo(dir.file(file).c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("einstellungen.lrn"));
    const ChildData child = readFolder("Lena");
    EXPECT_TRUE(child.answers.present);
    EXPECT_EQ(child.answers.lines, 0);
    ASSERT_EQ(child.problems.size(), 4u);
    EXPECT_EQ(child.problems.back(),
              "Die Antwortzeiten „antworten.csv“ können nicht gelesen werden (das ist keine "
              "gewöhnliche Datei).");
}

TEST_F(TempoTest, KnownFactsAreCountedAtTheEndOfEachDayOfPractice) {
    AnswerReader reader(kToday);
    // Day 1: nothing known yet; day 2: 2 x 3 known; day 3: 4 x 5 known too,
    // and 2 x 3 lost again.
    for (const auto& [a, b, x, date] : {std::tuple{2, 3, Answer{'R', 900}, "2026-10-19"},
                                        {4, 5, {'R', 1100}, "2026-10-19"},
                                        {2, 3, {'R', 900}, "2026-10-21"},
                                        {4, 5, {'R', 900}, "2026-10-22"},
                                        {2, 3, {'F', 900}, "2026-10-22"},
                                        {2, 3, {'L', 900}, "2026-10-22"}})
        reader.line(logLine(a, b, x, date), false, true);
    const auto days = reader.finish().days;
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].date, "2026-10-19");
    EXPECT_EQ(days[0].known, 0);
    EXPECT_EQ(days[1].known, 1);
    EXPECT_EQ(days[2].date, "2026-10-22");
    EXPECT_EQ(days[2].known, 1);
}

TEST_F(TempoTest, YearsOfPracticeKeepABoundedCourseEndingToday) {
    AnswerReader reader(kToday);
    const int kDays = 3000;
    for (int d = 0; d < kDays; ++d) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2000 + d / 300, d / 25 % 12 + 1,
                      d % 25 + 1);
        reader.line(logLine(1 + d % 10, 1 + d / 10 % 10, {'R', 1000}, date), false, true);
    }
    const auto days = reader.finish().days;
    EXPECT_LE(days.size(), kMaxDays + 1);
    EXPECT_GE(days.size(), kMaxDays / 2);
    EXPECT_EQ(days.front().date, "2000-01-01");
    EXPECT_EQ(days.back().date, "2009-12-25") << "the last day is where the child stands";
    for (std::size_t i = 1; i < days.size(); ++i)
        ASSERT_LT(days[i - 1].date, days[i].date) << "in the log's order";
}

// Rows 3 only, all at score 0 but 3 x 9 at 1; `log` as lines of the answer log.
ChildData rowThree(const Lines& log) {
    ChildData child;
    child.name = "Lena";
    child.rowEnabled.set(3, true);
    for (auto& s : child.scores)
        s = 0;
    child.scores[39] = 1;
    AnswerReader reader(kToday);
    for (const auto& l : log)
        reader.line(l, false, true);
    child.answers = reader.finish();
    return child;
}

std::string facts(const std::vector<int>& indices) {
    std::string text;
    for (int i : indices)
        text += (text.empty() ? "" : " ") + std::to_string(i / 10 == 0 ? 10 : i / 10) + "x" +
                std::to_string(i % 10 == 0 ? 10 : i % 10);
    return text;
}

// The same of a list of any kind; a fact of another kind shows as "?".
std::string facts(const std::vector<Fact>& list) {
    std::string text;
    for (const Fact& f : list)
        text += f.kind == Kind::Times ? facts(std::vector<int>{f.line}) + " " : std::string("? ");
    return text.empty() ? text : text.substr(0, text.size() - 1);
}

TEST(PractiseTest, TiesAreToldNotPicked) {
    // Never played: all 19 facts of row 3 lie at 0 or 1 and nothing else tells them apart.
    Summary s = summarise(rowThree({}));
    EXPECT_EQ(s.nextOf(Kind::Times).count, 19);
    EXPECT_EQ(facts(s.practise.facts), "");
    ASSERT_TRUE(s.practise.tie(Kind::Times));
    EXPECT_EQ(s.practise.tie(Kind::Times)->facts, 18);
    EXPECT_EQ(s.practise.tie(Kind::Times)->score, 0);

    // Recent misses first, then the slowest; the rest still tie.
    s = summarise(rowThree({logLine(3, 6, {'R', 4000}), logLine(3, 4, {'F', 800}),
                            logLine(3, 4, {'L', 5000}), logLine(3, 5, {'F', 900}),
                            logLine(3, 7, {'R', 2000}), logLine(3, 9, {'F', 900})}));
    EXPECT_EQ(facts(s.practise.facts), "3x4 3x5 3x6") << "3 x 7, fluent, after the untimed";
    ASSERT_TRUE(s.practise.tie(Kind::Times));
    EXPECT_EQ(s.practise.tie(Kind::Times)->facts, 14);
    EXPECT_EQ(facts(s.weakFive.facts), "3x4 3x5 3x6");
    EXPECT_EQ(s.weakFive.tie(Kind::Times)->facts, 14);

    // A run that fits is listed whole, and what is less urgent is left out silently.
    ChildData few = rowThree({});
    for (auto& score : few.scores)
        score = 5;
    few.scores[31] = few.scores[32] = 0;
    few.scores[13] = 1;
    s = summarise(few);
    EXPECT_EQ(facts(s.practise.facts), "3x1 3x2 1x3");
    EXPECT_FALSE(s.practise.tied());

    const std::string html = test::readReport({rowThree({})}, kToday);
    EXPECT_NE(html.find("Das nächste Spiel wählt unter 19 Aufgaben der eingestellten Reihen: "
                        "denen mit dem niedrigsten Punktestand (0) und einem Punkt mehr."),
              std::string::npos);
    EXPECT_NE(html.find("An erster Stelle stehen 18 Aufgaben mit Punktestand 0 gleichauf: gleich "
                        "oft verfehlt und gleich schnell. Welche davon drankommt, entscheidet das "
                        "Spiel zufällig."),
              std::string::npos);
    EXPECT_EQ(html.find("<li>3 · 1 = 3"), std::string::npos) << "no arbitrary ten";
}

TEST(ReportTempoTest, WordsSayWhatTheyMean) {
    const std::string oneDay =
        test::readReport({rowThree({logLine(3, 4, {'F', 800}), logLine(3, 5, {'F', 800}),
                                    logLine(3, 5, {'R', 1200})})},
                         kToday);
    EXPECT_NE(oneDay.find("3 · 4 = 12 (Punktestand 0, beim letzten Mal verfehlt)"),
              std::string::npos);
    EXPECT_NE(oneDay.find("3 · 5 = 15 (Punktestand 0, zuletzt 1 von 2 verfehlt, 1,2 s)"),
              std::string::npos);
    EXPECT_NE(oneDay.find("Bisher ein Übungstag (14.12.2026): 0 Aufgaben sicher gewusst."),
              std::string::npos);
    EXPECT_EQ(oneDay.find("Sicher gewusste Aufgaben an 1 Übungstagen"), std::string::npos)
        << "no chart of a single dot";
    const std::string twoDays = test::readReport(
        {rowThree({logLine(3, 4, {'R', 800}), logLine(3, 4, {'R', 900, 15})})}, kToday);
    EXPECT_NE(twoDays.find("Sicher gewusste Aufgaben an 2 Übungstagen, zuletzt 1 von 100"),
              std::string::npos);
}

TEST(ReportTempoTest, TheTempoMapShowsMediansMarksAndCounts) {
    ChildData child = rowThree({logLine(3, 4, {'R', 1200}), logLine(3, 4, {'R', 1800, 15}),
                                logLine(7, 8, {'R', 6400}), logLine(7, 8, {'R', 5000, 15}),
                                logLine(7, 8, {'R', 5200, 16}), logLine(2, 2, {'F', 700}),
                                logLine(5, 5, {'R', 800}), logLine(5, 5, {'R', 700, 15})});
    const Summary s = summarise(child);
    EXPECT_EQ(s.knownAll, 2) << "3 x 4 and 5 x 5";
    EXPECT_EQ(s.knownEnabled, 1) << "only 3 x 4 is in row 3";
    EXPECT_EQ(facts(s.slowest), "7x8 3x4 5x5");

    const std::string html = test::readReport({child}, kToday);
    for (const char* cell :
         {"<td class=\"cell t9 ring\" title=\"3 · 4, 1,5 s, sicher gewusst\"",
          "<td class=\"cell t2\" title=\"7 · 8, 5,2 s\"",
          "<td class=\"cell never\" title=\"2 · 2, noch nie richtig\"><span class=\"sr\">2 · 2, "
          "noch nie richtig: </span>nie</td>",
          "<td class=\"cell t10 ring\" title=\"5 · 5, 0,8 s, sicher gewusst\"",
          "<td class=\"cell none\" title=\"9 · 9, noch nicht beantwortet\""})
        EXPECT_NE(html.find(cell), std::string::npos) << cell;
    EXPECT_NE(html.find("<dt>Sicher gewusst</dt><dd>2 von 100</dd>"), std::string::npos);
    EXPECT_NE(html.find("<dt>In den eingestellten Reihen</dt><dd>1 von 19</dd>"),
              std::string::npos);
    EXPECT_NE(html.find("<li>7 · 8 = 56 (5,2 s)</li>"), std::string::npos);
    EXPECT_EQ(html.find("ab dem nächsten Spiel aufgezeichnet"), std::string::npos);

    // An older folder without a log: said so, and no map pretends to know.
    const std::string old = test::readReport({rowThree({})}, kToday);
    ChildData none = rowThree({});
    none.answers = {};
    const std::string older = test::readReport({none}, kToday);
    EXPECT_NE(older.find("Antwortzeiten gibt es für dieses Kind noch nicht: sie werden ab dem "
                         "nächsten Spiel aufgezeichnet."),
              std::string::npos);
    EXPECT_EQ(older.find("class=\"cell none\""), std::string::npos);
    EXPECT_EQ(older.find("Sicher gewusst"), std::string::npos);
}

TEST(ReportTempoTest, TheClassSeesKnownCountsAndItsSlowestFacts) {
    std::vector<ChildData> children;
    // 7 x 8: 6.0, 4.0 and 2.0 s: the class's median is 4.0 s.
    for (int ms : {6000, 4000, 2000})
        children.push_back(rowThree({logLine(7, 8, {'R', ms}), logLine(3, 3, {'R', 1000}),
                                     logLine(3, 3, {'R', 1000, 15})}));
    children.push_back(rowThree({}));
    children.back().answers = {};
    const auto medians = classMedians(children);
    EXPECT_EQ(medians[78].medianMs, 4000);
    EXPECT_EQ(medians[78].children, 3);
    EXPECT_EQ(medians[33].medianMs, 1000);
    EXPECT_EQ(medians[44].children, 0);
    const std::string html = test::readReport(children, kToday);
    EXPECT_NE(html.find("<th scope=\"col\">sicher</th>"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"num\">1</td><td>17 gleichauf bei Punktestand 0</td>"),
              std::string::npos)
        << "3 x 3, known by heart, after those without a time";
    EXPECT_NE(html.find("<li>7 · 8 = 56 (4,0 s, 3 Kinder)</li>"), std::string::npos);
    EXPECT_NE(html.find("<li>3 · 3 = 9 (1,0 s, 3 Kinder)</li>"), std::string::npos);
}

TEST(ChartLabelTest, NoTwoLabelsTouch) {
    // Ten-character dates (60 units) at 20 units apart: only every fourth fits.
    std::vector<double> at;
    for (int i = 0; i < 30; ++i)
        at.push_back(40 + 20 * i);
    const std::vector<double> widths(at.size(), 60);
    const auto drawn = labelsThatFit(at, widths, 8);
    EXPECT_TRUE(drawn.front());
    EXPECT_TRUE(drawn.back());
    // Random positions and widths: whatever is drawn keeps its distance.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<double> c, w;
        double x = 0;
        for (int i = 0; i < 1 + round % 40; ++i) {
            x += std::uniform_real_distribution<>(0, 50)(random);
            c.push_back(x);
            w.push_back(std::uniform_real_distribution<>(10, 70)(random));
        }
        const auto d = labelsThatFit(c, w, 8);
        ASSERT_TRUE(d.front());
        double right = -1e9;
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (!d[i]) continue;
            ASSERT_GE(c[i] - w[i] / 2 - right, 8) << "round " << round << ", label " << i;
            right = c[i] + w[i] / 2;
        }
    }
}

TEST(CsvTest, CellsAreQuotedAndNeverRunAsFormulas) {
    struct Case {
        std::string name;
        std::string cell;
    };
    const Case cases[] = {
        {"Anna", "Anna"},
        {"Ben;Ali", "\"Ben;Ali\""},
        {"Cem \"der Große\"", "\"Cem \"\"der Große\"\"\""},
        {"=HYPERLINK(\"http://x\";\"y\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\""},
        {"+49", "'+49"},
        {"-3", "'-3"},
        {"@Dora", "'@Dora"},
        {"\tEmil", "'\tEmil"},
        {"\rFritz", "\"'\rFritz\""},
        {"Ö=1", "Ö=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvText(c.name), c.cell) << c.name;

    ChildData child = rowThree(
        {logLine(3, 4, {'R', 1200}), logLine(3, 4, {'F', 900}), logLine(3, 4, {'R', 1801, 15})});
    child.name = "=1+1;\"x\"";
    child.scores[34] = -3;
    child.scores[35] = std::nullopt;
    const std::string csv = renderCsv({child});
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFName;Art;Aufgabe;Zahl 1;Zahl 2;Ergebnis;Punktestand;"
                                "Antworten;Richtig;Median ms;Sicher (von den letzten 3 Antworten "
                                "2 richtig in höchstens 3 s, an 2 Tagen mindestens 6 h "
                                "auseinander)\r\n"));
    EXPECT_NE(csv.find("\r\n\"'=1+1;\"\"x\"\"\";Malaufgabe;3 · 4;3;4;12;-3;3;2;1501;ja\r\n"),
              std::string::npos)
        << "numbers stay numbers, -3 too; the median in whole ms";
    EXPECT_NE(csv.find("\r\n\"'=1+1;\"\"x\"\"\";Malaufgabe;3 · 5;3;5;15;;0;0;;nein\r\n"),
              std::string::npos);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 101);
    child.answers = {};
    child.games.games = 1;
    EXPECT_NE(renderCsv({child}).find(";3 · 4;3;4;12;-3;;;;\r\n"), std::string::npos)
        << "no log: nothing known, not zero";
    child.games.games = 0;
    const std::string none = renderCsv({child});
    EXPECT_EQ(std::count(none.begin(), none.end(), '\n'), 1) << "a child without games has no rows";
}

} // namespace
} // namespace kalumo::report
