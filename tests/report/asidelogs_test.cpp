// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "asidelogs.h"

#include "childfolder.h"
#include "datafiles.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo::report {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

const std::string kHeader = std::string(kAnswerLogHeader) + "\n";
const std::string kA1 = "2026-12-14T10:00:00+01:00;3;4;12;richtig;nein;900;2100;0;mal\n";
const std::string kA2 = "2026-12-14T10:00:05+01:00;5;6;30;richtig;nein;900;2100;0;mal\n";
const std::string kA3 = "2026-12-14T10:00:09+01:00;7;8;56;richtig;nein;900;2100;0;mal\n";
const std::string kR1 = resultsLine("14.12.2026", "10:00:00", 60, 1, 0, 0) + "\r\n";
const std::string kR2 = resultsLine("15.12.2026", "10:00:00", 60, 2, 0, 0) + "\r\n";

std::tm today() {
    return test::calendar(2026, 12, 16);
}

// What the page says of each log set aside: why, as the entry still shows
// it, and how many of its lines stand in the log read now. An old version's
// set-aside, which kept its lines to itself, is told as not counted.
TEST(SetAsideLogsTest, EachLogSetAsideIsToldWithWhyAndWhatOfItIsCounted) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> make;
        std::vector<std::string> says; // one sentence each, in parts
    };
    const std::string aside = ".beschaedigt-2026-12-15-090000";
    const Case cases[] = {
        {"nothing set aside", [](const TempDir& d) { d.write(kAnswerLogFile, kHeader + kA1); }, {}},
        {"taken over whole",
         [&](const TempDir& d) {
             d.write(kAnswerLogFile, kHeader + kA1 + kA2 + kA3);
             d.write(std::string(kAnswerLogFile) + aside, kHeader + kA1 + kA2 + "kaputt\n");
             ::link(d.file(std::string(kAnswerLogFile) + aside).c_str(), d.file(".x").c_str());
         },
         {"„antworten.csv“ (die Antwortzeiten) musste am 15.12.2026 beiseitegelegt werden, weil "
          "die Datei mit einer anderen Datei verknüpft war (ein harter Link); sie liegt als "
          "„antworten.csv.beschaedigt-2026-12-15-090000“ im Ordner des Kindes. Sie enthält 2 "
          "lesbare Zeilen: Alle stehen auch in der neuen Datei und sind hier gezählt."}},
        {"an old version's, kept to itself",
         [&](const TempDir& d) {
             d.write(kResultsFile, "");
             d.write(std::string(kResultsFile) + aside, kR1 + kR2);
             ::chmod(d.file(std::string(kResultsFile) + aside).c_str(), 0440);
         },
         {"„resultate.txt“ (das Spielprotokoll) musste am 15.12.2026 beiseitegelegt werden, weil "
          "die Datei schreibgeschützt war; sie liegt als",
          "Sie enthält 2 lesbare Zeilen: Sie fehlen in der neuen Datei und sind hier nicht "
          "gezählt."}},
        {"partly in the new one",
         [&](const TempDir& d) {
             d.write(kResultsFile, kR2);
             d.write(std::string(kResultsFile) + aside, kR1 + kR2);
         },
         {"weil die Datei nicht weitergeschrieben werden konnte",
          "Sie enthält 2 lesbare Zeilen: Eine davon steht auch in der neuen Datei und ist hier "
          "gezählt, eine Zeile nicht."}},
        {"a link, never read through",
         [&](const TempDir& d) {
             d.write(".ziel", kHeader + kA1);
             ::symlink(d.file(".ziel").c_str(),
                       d.file(std::string(kAnswerLogFile) + aside).c_str());
         },
         {"weil die Datei eine Verknüpfung war, keine Datei",
          "Ihr Ziel liest der Bericht nicht: Es ist nicht die Datei des Kindes."}},
        {"a pipe, never opened",
         [&](const TempDir& d) {
             ::mkfifo(d.file(std::string(kGameLogFile) + aside).c_str(), 0600);
         },
         {"„spiele.csv“ (die Eckdaten der Spiele) musste am 15.12.2026 beiseitegelegt werden, "
          "weil die Datei keine gewöhnliche Datei war",
          "Der Bericht kann sie nicht lesen."}},
        {"a planted name without a date, and many of them",
         [&](const TempDir& d) {
             for (const char* tail : {"x", "2026-12-01-100000", "2026-12-02-100000",
                                      "2026-12-03-100000", "2026-12-04-100000"})
                 d.write(std::string(kGameLogFile) + ".beschaedigt-" + tail, "");
         },
         {"„spiele.csv“ (die Eckdaten der Spiele) musste beiseitegelegt werden",
          "„spiele.csv.beschaedigt-2026-12-04-100000“",
          "„spiele.csv.beschaedigt-2026-12-03-100000“",
          "Dazu liegen 2 ältere beiseitegelegte Fassungen von „spiele.csv“ im Ordner des Kindes."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir);
        const auto told = setAsideLogs(ChildFolder(dir.path()), today());
        std::string all;
        for (const auto& sentence : told)
            all += sentence + "\n";
        if (c.says.empty()) {
            EXPECT_TRUE(told.empty()) << all;
        }
        for (const auto& part : c.says)
            EXPECT_NE(all.find(part), std::string::npos) << part << "\nin\n" << all;
    }
}

} // namespace
} // namespace kalumo::report
