// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A child's two logs as the report reads them: written under other locales,
// damaged by a NUL, made huge on purpose or grown past their bound.

#include "childdata.h"
#include "logread.h"
#include "reportfolder.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace kalumo::report {
namespace {

using test::calendar;
using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;

const std::tm kToday = test::kReportDay;

std::string answer(const std::string& date) {
    return date + "T09:14:03+01:00;3;4;12;richtig;nein;400;1200";
}

// A folder with everything but the logs, which each test writes.
void writeScoresAndSettings(const TempDir& dir) {
    dir.write("basis.lrn", crlf(Lines(100, "0")));
    dir.write("einstellungen.lrn", crlf(test::settingsWithRows({1})));
}

// Bytes added at a log's end as a game's save or a pupil adds them.
void append(const TempDir& dir, const std::string& log, const std::string& bytes) {
    const int fd = ::open(dir.file(log).c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

Lines barDates(const ChildData& child) {
    Lines dates;
    for (const auto& bar : child.games.bars)
        dates.push_back(bar.from);
    return dates;
}

// The short dates of the locales a class's computers may run under, as
// their locale data gives them (%x).
TEST(ReportDatesTest, TheWholeLogTellsTheOrderAndDayFirstWhereItCannot) {
    struct Case {
        const char* locale;
        const char* format;
        Lines toldBy20March; // 5 March, 20 March, 2 April
        Lines nothingTells;  // 5 March, 2 April
    };
    const Lines right{"05.03.2026", "20.03.2026", "02.04.2026"};
    const Lines dayFirst{"05.03.2026", "02.04.2026"};
    const Lines monthFirstReadDayFirst{"03.05.2026", "04.02.2026"};
    const Case cases[] = {
        {"en_GB", "%d/%m/%y", right, dayFirst},
        {"fr_FR", "%d/%m/%Y", right, dayFirst},
        {"nl_NL", "%d-%m-%y", right, dayFirst},
        {"en_US", "%m/%d/%Y", right, monthFirstReadDayFirst},
        {"C", "%m/%d/%y", right, monthFirstReadDayFirst},
        {"de_DE", "%d.%m.%Y", right, dayFirst},
        {"sv_SE", "%Y-%m-%d", right, dayFirst},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const TimeFormatter computer(c.format, "%H:%M:%S");
        auto log = [&](const std::vector<std::tm>& days) {
            Lines lines;
            for (const auto& day : days)
                lines.push_back(resultsLine(computer.date(day), computer.time(day), 60, 5, 1, 0));
            return crlf(lines);
        };
        TempDir dir;
        writeScoresAndSettings(dir);
        dir.write("resultate.txt",
                  log({calendar(2026, 3, 5), calendar(2026, 3, 20), calendar(2026, 4, 2)}));
        ChildData child = readChild(dir.path(), "Lena", kToday);
        EXPECT_TRUE(child.problems.empty());
        EXPECT_EQ(barDates(child), c.toldBy20March);
        EXPECT_EQ(child.games.lastGame, "02.04.2026");

        dir.write("resultate.txt", log({calendar(2026, 3, 5), calendar(2026, 4, 2)}));
        child = readChild(dir.path(), "Lena", kToday);
        EXPECT_EQ(barDates(child), c.nothingTells);
    }

    // Computers of one class under two locales: each separator tells its own order.
    TempDir dir;
    writeScoresAndSettings(dir);
    const std::string tail = " 10:00:00 Uhr: Zeit: 60  //  Richtig: 5  //   Falsch: 1 // zu "
                             "langsam: 0";
    dir.write("resultate.txt", crlf({"03/05/2026" + tail, "03/20/2026" + tail, "05-03-26" + tail,
                                     "04/02/2026" + tail}));
    EXPECT_EQ(barDates(readChild(dir.path(), "Lena", kToday)),
              (Lines{"05.03.2026", "20.03.2026", "05.03.2026", "02.04.2026"}));
}

// `printf '\0' >> resultate.txt` by a classmate, then the child plays on.
class ReportLogsTest : public test::ReportFolder {};

TEST_F(ReportLogsTest, ANulInEachLogIsOneLineLeftOutAndTheLaterOnesCount) {
    writeScoresAndSettings(dir);
    const std::string game =
        "24.06.2004 10:15:07 Uhr: Zeit: 60  //  Richtig: 5  //   Falsch: 1 // zu langsam: 0";
    dir.write("resultate.txt", game + "\r\n");
    dir.write("antworten.csv", std::string(kAnswerLogHeader) + "\n" + answer("2026-12-13") + "\n");
    // The NUL, then the next game's lines after a line end of their own.
    append(dir, "resultate.txt", std::string(1, '\0') + "\r\n" + game + "\r\n");
    append(dir, "antworten.csv", std::string(1, '\0') + "\n" + answer("2026-12-14") + "\n");

    const ChildData child = readFolder("Lena");
    EXPECT_EQ(child.games.games, 2);
    EXPECT_EQ(child.answers.lines, 2);
    EXPECT_EQ(child.answers.facts[34].answers, 2) << "the answer after the NUL counts";
    EXPECT_EQ(child.problems,
              (Lines{"Eine Zeile im Spielprotokoll „resultate.txt“ hat nicht das erwartete "
                     "Format und fehlt im Bericht (Zeile 2).",
                     "Eine Zeile in den Antwortzeiten „antworten.csv“ ist beschädigt und fehlt "
                     "im Bericht."}));
}

double cpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// `truncate -s 4G` on both logs costs a pupil no disk space; the report
// reads their ends and says that the rest was left out.
TEST_F(ReportLogsTest, FourGigabyteSparseLogsAreReadFromTheirEnds) {
    writeScoresAndSettings(dir);
    dir.write("resultate.txt", "");
    dir.write("antworten.csv", std::string(kAnswerLogHeader) + "\n");
    for (const char* log : {"resultate.txt", "antworten.csv"})
        ASSERT_EQ(::truncate(dir.file(log).c_str(), off_t{4} << 30), 0);
    append(dir, "resultate.txt",
           "\r\n15.12.2026 10:15:07 Uhr: Zeit: 60  //  Richtig: 5  //   Falsch: 1 // zu "
           "langsam: 0\r\n");
    append(dir, "antworten.csv", "\n" + answer("2026-12-15") + "\n");

    const double before = cpuSeconds();
    const ChildData child = readFolder("Lena");
    EXPECT_LT(cpuSeconds() - before, 1.0);
    EXPECT_EQ(child.games.games, 1);
    EXPECT_EQ(child.games.lastGame, "15.12.2026");
    EXPECT_EQ(child.answers.lines, 1);
    EXPECT_EQ(child.answers.skipped, 0) << "the zeros' line is cut off with the older part";
    EXPECT_EQ(child.problems,
              (Lines{"Das Spielprotokoll „resultate.txt“ ist zu groß, um es ganz zu lesen: Der "
                     "Bericht zeigt nur die neuesten Spiele, ältere Zeilen sind ausgelassen.",
                     "Die Antwortzeiten „antworten.csv“ sind zu groß, um sie ganz zu lesen: Der "
                     "Bericht zeigt nur die neuesten Antworten, ältere Zeilen sind ausgelassen."}));
}

// Decades of real games beyond the results log's bound: the newest are shown.
TEST_F(ReportLogsTest, ALogPastItsBoundShowsItsNewestGames) {
    writeScoresAndSettings(dir);
    std::string log;
    int games = 0;
    while (log.size() <= kResultsLogBound.bytes) {
        log += resultsLine(std::to_string(games % 28 + 1) + ".01.2026", "10:00:00", 60, games % 7,
                           1, 0) +
               "\r\n";
        ++games;
    }
    log += "kaputt\r\n" + resultsLine("15.12.2026", "10:00:00", 60, 9, 0, 0) + "\r\n";
    dir.write("resultate.txt", log);
    const ChildData child = readFolder("Lena");
    EXPECT_GT(child.games.games, games / 2);
    EXPECT_LT(child.games.games, games);
    EXPECT_EQ(child.games.lastGame, "15.12.2026");
    EXPECT_EQ(child.problems,
              (Lines{"Das Spielprotokoll „resultate.txt“ ist zu groß, um es ganz zu lesen: Der "
                     "Bericht zeigt nur die neuesten Spiele, ältere Zeilen sind ausgelassen.",
                     "Eine Zeile im Spielprotokoll „resultate.txt“ hat nicht das erwartete Format "
                     "und fehlt im Bericht."}))
        << "no line numbers: they would count from the part read";
}

} // namespace
} // namespace kalumo::report
