// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The report's HTML and CSV for a class with every kind and every kind of
// damage, byte for byte against files the report wrote before it was made
// to stream (and then again once its terms were held on one line, which
// changed nothing but spaces into no-break spaces). Run with
// KALUMO_WRITE_EXPECTED=1 to write those files anew (only from a build whose
// output is known good).
#include "command.h"
#include "csv.h"
#include "html.h"
#include "reportfolder.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kalumo::report {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;

const std::tm kToday = test::kReportDay;
constexpr const char* kHeader =
    "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art";

// `count` answers of child `seed` over the first two weeks of December:
// multiplication, and with `kinds` division and the facts with 0 as well.
std::string answers(int count, unsigned seed, bool kinds) {
    std::string log = std::string(kHeader) + "\n";
    unsigned x = seed * 2654435761u + 7;
    for (int k = 0; k < count; ++k) {
        x = x * 1103515245u + 12345u;
        int a = static_cast<int>(x >> 16) % 10 + 1;
        int b = static_cast<int>(x >> 8) % 10 + 1;
        const int form = kinds ? static_cast<int>(x >> 4) % 4 : 0;
        const bool divided = form == 1 || form == 3;
        if (form == 2) a = 0;
        if (form == 3) a = 0; // 0 : b
        const int result = divided ? (form == 3 ? 0 : a) : a * b;
        const int shownA = divided && form == 1 ? a * b : a;
        const int verdict = static_cast<int>(x % 9);
        const std::string typed = verdict == 0   ? ""
                                  : verdict == 1 ? std::to_string(result + 1)
                                                 : std::to_string(result);
        const char* word = verdict == 0 ? "zu langsam" : verdict == 1 ? "falsch" : "richtig";
        const int day = 1 + k * 14 / count;
        const int ms = 600 + static_cast<int>(x % 4000);
        char line[160];
        std::snprintf(
            line, sizeof line, "2026-12-%02dT%02d:%02d:00+01:00;%d;%d;%s;%s;%s;%d;%d;%d;%s\n", day,
            8 + k % 10, k % 60, shownA, b, typed.c_str(), word, x % 11 == 0 ? "ja" : "nein", ms / 3,
            ms, k % 5 == 0 ? 200 : 0, divided ? "geteilt" : "mal");
        log += line;
    }
    return log;
}

Lines scores(unsigned seed, std::size_t n) {
    Lines s;
    for (std::size_t i = 0; i < n; ++i)
        s.push_back(std::to_string((i * 7 + seed) % 10));
    return s;
}

Lines games(int count) {
    Lines g;
    for (int i = 0; i < count; ++i)
        g.push_back((i % 2 == 0 ? std::to_string(10 + i % 18) + ".11.2026 10:15:07 Uhr"
                                : "11/" + std::to_string(10 + i % 18) + "/2026 10:05:07 PM Uhr") +
                    ": Zeit: 120  //  Richtig: " + std::to_string(i % 17) + "  //   Falsch: " +
                    std::to_string(i % 4) + " // zu langsam: " + std::to_string(i % 3));
    return g;
}

// The class: each child shows some other part of what a folder may hold.
std::vector<Source> writeClass(const TempDir& dir) {
    std::vector<Source> sources;
    const auto child = [&](const std::string& sub, const std::string& name) {
        std::filesystem::create_directories(dir.file(sub));
        sources.push_back({dir.file(sub), name, false});
        return sub + "/";
    };
    // A log begun before the extra time and the operation.
    std::string p = child("alt", "Ali");
    dir.write(p + "basis.lrn", crlf(scores(1, 100)));
    dir.write(p + "einstellungen.lrn", crlf(test::settingsWithRows({2, 3, 5})));
    dir.write(p + "resultate.txt", crlf(games(70)));
    dir.write(p + "antworten.csv",
              "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort\n"
              "2026-12-01T09:00:00+01:00;3;4;12;richtig;nein;300;900\n"
              "2026-12-02T09:00:00+01:00;3;4;12;richtig;nein;;1200\n"
              "2026-12-03T09:00:00+01:00;3;4;13;falsch;nein;300;2000\n"
              "2026-12-03T16:00:00+01:00;5;5;25;richtig;ja;300;800\n");
    // Every kind, chosen.
    p = child("alle", "Berta <b>&\"'");
    dir.write(p + "basis.lrn", crlf(scores(2, 100)));
    dir.write(p + "geteilt.lrn", crlf(scores(3, 100)));
    dir.write(p + "null.lrn", crlf(scores(4, 31)));
    dir.write(p + "einstellungen.lrn",
              crlf(test::settingsWithRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})));
    dir.write(p + "aufgaben.txt", "mal\r\ngeteilt 2 5 10\r\nnull\r\n");
    dir.write(p + "resultate.txt", crlf(games(5)));
    dir.write(p + "antworten.csv", answers(900, 2, true));
    // Damage of every kind in the answer log, and the other files damaged.
    p = child("kaputt", "Carl");
    Lines damaged = scores(5, 100);
    damaged[3] = "x";
    damaged.resize(90);
    dir.write(p + "basis.lrn", crlf(damaged));
    dir.write(p + "einstellungen.lrn", crlf({"120", "5"}));
    dir.write(p + "aufgaben.txt", "mal\r\nmal\r\n");
    dir.write(p + "resultate.txt", crlf(games(3)) + "kein Spiel\r\n" + std::string("a\0b\r\n", 5));
    std::string log = answers(300, 5, true);
    log += std::string("2026-12-14T09:00:00+01:00;3;4;1\0"
                       "2;richtig;nein;1;900;0;mal\n",
                       52);
    log += "2026-12-14T09:00:00+01:00;3;4;\"12\";richtig;nein;1;900;0;mal\n";
    log += "2026-12-14T09:00:01+01:00;3;4;\"1\"\"2\";falsch;nein;1;900;0;mal\n";
    log += "2026-12-14T09:00:02+01:00;3;4;\"1;2\";falsch;nein;1;900;0;mal\n";
    log += "2026-12-14T09:00:03+01:00;3;4;12;richtig;nein;1;900;0;mal\r\n";
    log += std::string(kHeader) + "\n";
    log += "2026-12-14T09:00:04Z;3;4;12;richtig;nein;1;900;0;mal\n";
    log += "2026-12-24T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal\n"; // forged: ahead
    log += "1999-12-24T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal\n"; // forged: too early
    log += "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900000;0;mal\n";
    log += "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal;x\n";
    log += "2026-12-14T09:00:00+01:00;30;4;12;richtig;nein;1;900;0;mal\n";
    log += "2026-12-14T09:00:00+01:00;7;0;12;richtig;nein;1;900;0;geteilt\n";
    log +=
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal" + std::string(700, ' ') + "\n";
    log += "\n\n";
    log += "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal"; // torn
    dir.write(p + "antworten.csv", log);
    // Not played yet.
    p = child("neu", "Dora");
    dir.write(p + "basis.lrn", crlf(Lines(100, "0")));
    dir.write(p + "einstellungen.lrn", crlf(test::settingsWithRows({2})));
    dir.write(p + "resultate.txt", "");
    // Games without an answer log, and a pace file.
    p = child("ohne", "Emil");
    dir.write(p + "basis.lrn", crlf(scores(6, 100)));
    dir.write(p + "einstellungen.lrn", crlf(test::settingsWithRows({4, 6})));
    dir.write(p + "resultate.txt", crlf(games(200)));
    // Slow everywhere, all multiplication.
    p = child("langsam", "Frieda");
    dir.write(p + "basis.lrn", crlf(scores(7, 100)));
    dir.write(p + "einstellungen.lrn",
              crlf(test::settingsWithRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})));
    dir.write(p + "resultate.txt", crlf(games(12)));
    std::string slow = std::string(kHeader) + "\n";
    for (int d = 1; d <= 3; ++d)
        for (int a = 1; a <= 10; ++a)
            for (int b = 1; b <= 10; ++b)
                slow += "2026-12-0" + std::to_string(d * 3) + "T10:00:00+01:00;" +
                        std::to_string(a) + ";" + std::to_string(b) + ";" + std::to_string(a * b) +
                        ";richtig;nein;100;" + std::to_string(3500 + a * b) + ";0;mal\n";
    dir.write(p + "antworten.csv", slow);
    // A folder missing, a file in a child's place, one not yet begun.
    sources.push_back({dir.file("fehlt"), "Gustav", false});
    dir.write("datei", "x");
    sources.push_back({dir.file("datei"), "Hanna", false});
    sources.push_back({dir.file("heim"), "Ida", true});
    return sources;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary folder's path stands in the notes; it is replaced by @DIR@.
std::string placed(std::string text, const std::string& dir) {
    for (std::size_t at; (at = text.find(dir)) != std::string::npos;)
        text.replace(at, dir.size(), "@DIR@");
    return text;
}

void compare(const std::string& name, const std::string& actual) {
    const std::string path = std::string(KALUMO_EXPECTED_DIR) + "/" + name;
    if (std::getenv("KALUMO_WRITE_EXPECTED") != nullptr) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    const std::string expected = readAll(path);
    ASSERT_FALSE(expected.empty()) << path;
    EXPECT_TRUE(actual == expected) << name << " differs from " << path << " (" << actual.size()
                                    << " bytes against " << expected.size() << ")";
}

class ReportExpectedTest : public test::ReportFolder {};

TEST_F(ReportExpectedTest, TheClassReportAndTableAreThoseWrittenBefore) {
    const auto sources = writeClass(dir);
    for (const std::string className : {"", "3a"}) {
        const std::string html = dir.file("bericht.html"), csv = dir.file("tabelle.csv");
        writeReport(sources, {html, csv}, kToday, className);
        const std::string suffix = className.empty() ? "" : "-" + className;
        compare("class" + suffix + ".html", placed(readAll(html), dir.path()));
        compare("class" + suffix + ".csv", placed(readAll(csv), dir.path()));
    }
}

TEST_F(ReportExpectedTest, EachChildsOwnReportIsThatWrittenBefore) {
    const auto sources = writeClass(dir);
    for (const auto& source : sources) {
        if (!std::filesystem::is_directory(source.folder)) continue;
        const std::string html = dir.file("bericht.html"), csv = dir.file("tabelle.csv");
        writeReport({source}, {html, csv}, kToday);
        const std::string name = std::filesystem::path(source.folder).filename().string();
        compare("child-" + name + ".html", placed(readAll(html), dir.path()));
        compare("child-" + name + ".csv", placed(readAll(csv), dir.path()));
    }
}

// More children than are read at once, so that pages written while others
// are still being read come out in the children's order, after the class
// page, as the report drawn whole in memory has them.
TEST_F(ReportExpectedTest, AClassReadInTurnsIsThePageDrawnWhole) {
    std::vector<Source> sources;
    std::vector<ChildData> children;
    for (int c = 0; c < 41; ++c) {
        const std::string sub = "kind" + std::to_string(c);
        std::filesystem::create_directories(dir.file(sub));
        dir.write(sub + "/basis.lrn", crlf(scores(static_cast<unsigned>(c), 100)));
        dir.write(sub + "/einstellungen.lrn",
                  crlf(test::settingsWithRows({1 + c % 10, 2 + c % 9})));
        // Every seventh has not played: its row, and no page.
        dir.write(sub + "/resultate.txt", c % 7 == 3 ? "" : crlf(games(1 + c)));
        if (c % 7 != 3)
            dir.write(sub + "/antworten.csv",
                      answers(50 + 10 * c, static_cast<unsigned>(c), c % 2 == 0));
        if (c % 5 == 1) dir.write(sub + "/aufgaben.txt", "mal\r\ngeteilt\r\nnull\r\n");
        sources.push_back({dir.file(sub), "Kind " + std::to_string(c), false});
        children.push_back(readChild(dir.file(sub), sources.back().name, kToday));
    }
    const std::string html = dir.file("bericht.html"), csv = dir.file("tabelle.csv");
    const Written written = writeReport(sources, {html, csv}, kToday, "4b");
    EXPECT_TRUE(written.complete());
    const std::string whole = renderReport(children, kToday, "4b");
    EXPECT_TRUE(readAll(html) == whole)
        << readAll(html).size() << " bytes against " << whole.size();
    EXPECT_TRUE(readAll(csv) == renderCsv(children));
    for (int c : {0, 16, 18, 40})
        EXPECT_NE(whole.find("id=\"kind-" + std::to_string(c + 1) + "\""), std::string::npos) << c;
    EXPECT_EQ(whole.find("id=\"kind-18\""), std::string::npos) << "17 has not played";
    // Nothing is left beside the report.
    EXPECT_EQ(TempDir::entriesOf(dir.path()).size(), 41u + 2u);
}

} // namespace
} // namespace kalumo::report
