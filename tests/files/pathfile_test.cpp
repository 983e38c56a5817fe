// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childfolder.h"
#include "childsave.h"
#include "pace.h"
#include "pathfile.h"
#include "tempdir.h"
#include "testpassword.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kalumo {
namespace {

using namespace std::literals;

const long long kJan4 = *dayFromText("2027-01-04");

TEST(PathFileTest, GoodFilesAreRead) {
    PathRecord two = startingPath(1, 3);
    two.reached = {kJan4, kJan4 + 7};
    two.divisions[1] = two.divisions[22] = two.divisions[99] = true;
    PathRecord rows = startingPath(2, 5);
    rows.follows = false;
    rows.reached = {kJan4, kJan4};
    const struct {
        std::string_view bytes;
        PathRecord path;
    } cases[] = {
        {"lernweg ja\r\nab 1\r\nbis 5\r\n", startingPath()},
        {"lernweg ja\nab 1\nbis 5", startingPath()}, // LF, no end after the last line
        {"lernweg ja\rab 1\rbis 5\r", startingPath()},
        {"  lernweg\t ja \r\nab  1\r\nbis 5\r\n", startingPath()},
        {"lernweg ja\r\nab 1\r\nbis 3\r\nstufe 1 2027-01-04\r\nstufe 2 2027-01-11\r\n"
         "geteilt 1 22 99\r\n",
         two},
        {"lernweg nein\r\nab 2\r\nbis 5\r\nstufe 1 2027-01-04\r\nstufe 2 2027-01-04\r\n", rows},
    };
    for (const auto& c : cases) {
        const PathRead read = parsePath(c.bytes);
        ASSERT_TRUE(read.path) << c.bytes << ": " << read.damage;
        EXPECT_EQ(*read.path, c.path) << c.bytes;
    }
}

TEST(PathFileTest, BadFilesAreDamageWithAReason) {
    const std::string head = "lernweg ja\r\nab 1\r\nbis 5\r\n";
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {"", "ist leer"},
        {"lernweg ja\r\n\r\nab 1\r\nbis 5\r\n", "Zeile 2 ist leer"},
        {"lernweg ja\r\nab 1\r\n", "hat nur 2 von 3 Zeilen"},
        {"Lernweg ja\r\nab 1\r\nbis 5\r\n", "Zeile 1 beginnt nicht mit „lernweg“"},
        {"lernweg Ja\r\nab 1\r\nbis 5\r\n", "Zeile 1 sagt nicht „ja“ oder „nein“"},
        {"lernweg ja nein\r\nab 1\r\nbis 5\r\n", "Zeile 1 sagt nicht „ja“ oder „nein“"},
        {"lernweg ja\r\nab 0\r\nbis 5\r\n", "Zeile 2 nennt keine Stufe von 1 bis 5 nach „ab“"},
        {"lernweg ja\r\nab 6\r\nbis 5\r\n", "Zeile 2 nennt keine Stufe von 1 bis 5 nach „ab“"},
        {"lernweg ja\r\nab 01\r\nbis 5\r\n", "Zeile 2 nennt keine Stufe von 1 bis 5 nach „ab“"},
        {"lernweg ja\r\nab +1\r\nbis 5\r\n", "Zeile 2 nennt keine Stufe von 1 bis 5 nach „ab“"},
        {"lernweg ja\r\nbis 5\r\nab 1\r\n", "Zeile 2 nennt keine Stufe von 1 bis 5 nach „ab“"},
        {"lernweg ja\r\nab 1\r\nbis 9\r\n", "Zeile 3 nennt keine Stufe von 1 bis 5 nach „bis“"},
        {"lernweg ja\r\nab 3\r\nbis 2\r\n",
         "Zeile 3 endet vor der Stufe, bei der der Weg beginnt"},
        {head + "stufe 2 2027-01-04\r\n", "Zeile 4 nennt nicht die Stufe 1 mit ihrem Tag"},
        {head + "stufe 1\r\n", "Zeile 4 nennt nicht die Stufe 1 mit ihrem Tag"},
        {head + "stufe 1 2027-02-30\r\n", "Zeile 4 nennt keinen Tag (JJJJ-MM-TT)"},
        {head + "stufe 1 4.1.2027\r\n", "Zeile 4 nennt keinen Tag (JJJJ-MM-TT)"},
        {head + "stufe 1 2027-01-04\r\nstufe 2 2027-01-03\r\n",
         "Zeile 5 liegt vor der Stufe davor"},
        {head + "stufe 1 2027-01-04\r\nstufe 1 2027-01-05\r\n",
         "Zeile 5 nennt nicht die Stufe 2 mit ihrem Tag"},
        {head + "stufe 1 2027-01-04\r\nstufe 2 2027-01-04\r\nstufe 3 2027-01-04\r\n"
                "stufe 4 2027-01-04\r\nstufe 5 2027-01-04\r\nstufe 6 2027-01-04\r\n",
         "Zeile 9 nennt mehr als 5 Stufen"},
        {head + "geteilt\r\n", "Zeile 4 beginnt nicht mit „stufe“"},
        {head + "geteilt 3 3\r\n",
         "Zeile 4 nennt die Geteiltaufgaben nicht als aufsteigende Zeilen von 0 bis 99"},
        {head + "geteilt 5 4\r\n",
         "Zeile 4 nennt die Geteiltaufgaben nicht als aufsteigende Zeilen von 0 bis 99"},
        {head + "geteilt 100\r\n",
         "Zeile 4 nennt die Geteiltaufgaben nicht als aufsteigende Zeilen von 0 bis 99"},
        {head + "geteilt 1\r\ngeteilt 2\r\n", "Zeile 5 ist zu viel"},
        {head + "mal\r\n", "Zeile 4 beginnt nicht mit „stufe“"},
        {"lernweg ja\r\nab 1\0\r\nbis 5\r\n"s, "enthält ein Nullbyte"},
        {std::string(kPathFileLimit + 1, ' '), "ist viel zu groß"},
    };
    for (const auto& c : cases) {
        const PathRead read = parsePath(c.bytes);
        EXPECT_FALSE(read.path) << c.bytes;
        EXPECT_EQ(read.damage, c.why) << c.bytes;
    }
}

// The fullest path there can be fits the bound, and every path is read back as written.
TEST(PathFileTest, WhatIsWrittenIsReadBackAsIt) {
    PathRecord full = startingPath(2, 5);
    full.follows = false;
    for (int s = 0; s < kStages; ++s)
        full.reached.push_back(kJan4 + s);
    full.divisions.fill(true);
    for (const PathRecord& path : {startingPath(), startingPath(3, 4), full}) {
        const std::string bytes = pathBytes(path);
        EXPECT_LE(bytes.size(), kPathFileLimit);
        EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << "CR LF";
        const PathRead read = parsePath(bytes);
        ASSERT_TRUE(read.path) << read.damage;
        EXPECT_EQ(*read.path, path);
    }
    EXPECT_EQ(startingPathBytes(), "lernweg ja\r\nab 1\r\nbis 5\r\n");
}

std::string notesOf(const test::TempDir& dir) {
    return dir.exists(kNotesFile) ? dir.read(kNotesFile) : "";
}

// Damage falls back to the last good copy, else to the path from Stufe 1
// with a note for the teacher; never to rows and all the facts.
TEST(PathFileTest, ADamagedFileIsItsGoodCopyOrThePathFromStufe1) {
    const std::tm now = [] {
        std::tm t{};
        t.tm_year = 127;
        t.tm_mday = 4;
        t.tm_hour = 9;
        return t;
    }();
    PathRecord reached = startingPath();
    reached.reached = {kJan4, kJan4};
    const struct {
        const char* what;
        bool goodCopy;
        void (*plant)(const test::TempDir&);
    } cases[] = {
        {"damaged", false, [](const test::TempDir& d) { d.write(kPathFile, "lernweg vielleicht\r\n"); }},
        {"damaged", true, [](const test::TempDir& d) { d.write(kPathFile, "lernweg vielleicht\r\n"); }},
        {"link", false,
         [](const test::TempDir& d) {
             d.write("woanders.txt", "lernweg ja\r\nab 5\r\nbis 5\r\n");
             ASSERT_EQ(::symlink("woanders.txt", d.file(kPathFile).c_str()), 0);
         }},
        {"link", true,
         [](const test::TempDir& d) {
             d.write("woanders.txt", "lernweg ja\r\nab 5\r\nbis 5\r\n");
             ASSERT_EQ(::symlink("woanders.txt", d.file(kPathFile).c_str()), 0);
         }},
        {"pipe", false,
         [](const test::TempDir& d) { ASSERT_EQ(::mkfifo(d.file(kPathFile).c_str(), 0600), 0); }},
        {"pipe", true,
         [](const test::TempDir& d) { ASSERT_EQ(::mkfifo(d.file(kPathFile).c_str(), 0600), 0); }},
        {"removed", true, [](const test::TempDir&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.goodCopy ? " with a good copy" : ""));
        test::TempDir dir;
        ChildFolder folder(dir.path(), test::kStartingFiles);
        if (c.goodCopy) savePath(folder, reached);
        ::unlink(dir.file(kPathFile).c_str());
        c.plant(dir);
        EXPECT_EQ(readPath(folder), std::nullopt) << "nothing planted is ever read as a path";
        mendBeforePlay(folder, now);
        const auto path = readPath(folder);
        ASSERT_TRUE(path) << "never rows: the child stays on the path";
        EXPECT_EQ(*path, c.goodCopy ? reached : startingPath());
        EXPECT_NE(notesOf(dir).find("Die Lernwegdatei"), std::string::npos) << notesOf(dir);
        if (!c.goodCopy) {
            EXPECT_NE(notesOf(dir).find("ab Stufe 1"), std::string::npos);
        }
        if (std::string_view(c.what) == "link") {
            EXPECT_EQ(dir.read("woanders.txt"), "lernweg ja\r\nab 5\r\nbis 5\r\n");
        }
    }
}

TEST(PathFileTest, AChildWithoutTheFilePlaysByRowsAndTheReportNeverWritesIt) {
    test::TempDir dir;
    ChildFolder folder(dir.path(), test::kStartingFiles);
    mendBeforePlay(folder, std::tm{});
    EXPECT_FALSE(dir.exists(kPathFile)) << "a missing file is no damage";
    EXPECT_EQ(readPath(folder), std::nullopt);
    EXPECT_TRUE(ownsName("lernweg.txt"));
    EXPECT_TRUE(ownsName(".lernweg.txt.gut"));
    EXPECT_TRUE(ownsName("lernweg.txt.beschaedigt-2027"));
}

} // namespace
} // namespace kalumo
