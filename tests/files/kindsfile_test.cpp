// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childfolder.h"
#include "errors.h"
#include "kindsfile.h"
#include "linefile.h"
#include "tempdir.h"
#include "testpassword.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kalumo {
namespace {

using namespace std::literals;

// The choice as one comparable text: "mal geteilt(2 5) null", "geteilt(*)"
// for division by the multiplication rows.
std::string summary(const KindsChosen& k) {
    std::string s;
    const auto add = [&s](std::string_view word) {
        if (!s.empty()) s += ' ';
        s += word;
    };
    if (k.times) add("mal");
    if (k.division) {
        add("geteilt(");
        if (!k.divisionRows) s += '*';
        for (int row = 1; row <= 10; ++row)
            if (k.divisionRows && (*k.divisionRows)[row])
                s += (s.back() == '(' ? "" : " ") + std::to_string(row);
        s += ')';
    }
    if (k.zero) add("null");
    return s;
}

TEST(KindsFileTest, GoodFilesAreRead) {
    const struct {
        std::string_view bytes;
        const char* kinds;
    } cases[] = {
        {"mal\r\n", "mal"},
        {"mal", "mal"}, // no line end after the last line
        {"geteilt\r\n", "geteilt(*)"},
        {"null\r\n", "null"}, // a game of them alone needs no row
        {"mal\r\ngeteilt\r\nnull\r\n", "mal geteilt(*) null"},
        {"null\r\nmal\r\n", "mal null"}, // any order
        {"geteilt 2 5 10\r\n", "geteilt(2 5 10)"},
        {"geteilt 10 5 2\r\n", "geteilt(2 5 10)"},
        {"geteilt 1 2 3 4 5 6 7 8 9 10\r\n", "geteilt(1 2 3 4 5 6 7 8 9 10)"},
        {"mal\ngeteilt 7\nnull\n", "mal geteilt(7) null"},   // LF from a teacher's editor
        {"mal\rnull\r", "mal null"},                         // CR alone
        {"mal\r\ngeteilt 3\nnull\r", "mal geteilt(3) null"}, // mixed
        {"  mal \t\r\ngeteilt\t 4  6\r\n", "mal geteilt(4 6)"},
    };
    for (const auto& c : cases) {
        const KindsRead read = parseKinds(c.bytes);
        ASSERT_TRUE(read.kinds) << c.bytes << ": " << read.damage;
        EXPECT_EQ(read.damage, "");
        EXPECT_EQ(summary(*read.kinds), c.kinds) << c.bytes;
    }
}

// Whatever a pupil plants is damage with a reason, never a choice.
TEST(KindsFileTest, BadFilesAreDamageWithAReason) {
    const struct {
        std::string_view bytes;
        const char* why;
    } cases[] = {
        {"", "ist leer"},
        {"\r\n", "Zeile 1 ist leer"},
        {" \t\r\n", "Zeile 1 ist leer"},
        {"mal\r\n\r\n", "Zeile 2 ist leer"},
        {"mal\r\n\r\nnull\r\n", "Zeile 2 ist leer"},
        {"mal\r\nmal\r\n", "Zeile 2 nennt „mal“ ein zweites Mal"},
        {"geteilt 2\r\ngeteilt 3\r\n", "Zeile 2 nennt „geteilt“ ein zweites Mal"},
        {"null\nmal\nnull\n", "Zeile 3 nennt „null“ ein zweites Mal"},
        {"Mal\r\n", "Zeile 1: „Mal“ ist keine Aufgabenart (erlaubt sind „mal“, „geteilt“ und "
                    "„null“)"},
        {"plus\r\n", "Zeile 1: „plus“ ist keine Aufgabenart (erlaubt sind „mal“, „geteilt“ und "
                     "„null“)"},
        {"mal, null\r\n", "Zeile 1: „mal,“ ist keine Aufgabenart (erlaubt sind „mal“, "
                          "„geteilt“ und „null“)"},
        {"\xEF\xBB\xBFmal\r\n", "Zeile 1: „ï»¿mal“ ist keine Aufgabenart (erlaubt sind „mal“, "
                                "„geteilt“ und „null“)"},
        {"mal 3\r\n", "Zeile 1: nach „mal“ steht noch „3“"},
        {"null alle\r\n", "Zeile 1: nach „null“ steht noch „alle“"},
        {"geteilt 0\r\n", "Zeile 1: „0“ ist keine Reihe von 1 bis 10"},
        {"geteilt 11\r\n", "Zeile 1: „11“ ist keine Reihe von 1 bis 10"},
        {"geteilt -2\r\n", "Zeile 1: „-2“ ist keine Reihe von 1 bis 10"},
        {"geteilt +2\r\n", "Zeile 1: „+2“ ist keine Reihe von 1 bis 10"},
        {"geteilt 05\r\n", "Zeile 1: „05“ ist keine Reihe von 1 bis 10"},
        {"geteilt 0x5\r\n", "Zeile 1: „0x5“ ist keine Reihe von 1 bis 10"},
        {"geteilt $A\r\n", "Zeile 1: „$A“ ist keine Reihe von 1 bis 10"},
        {"geteilt 2,5\r\n", "Zeile 1: „2,5“ ist keine Reihe von 1 bis 10"},
        {"geteilt 4294967298\r\n", "Zeile 1: „4294967298“ ist keine Reihe von 1 bis 10"},
        {"geteilt 2 5 2\r\n", "Zeile 1 nennt die Reihe 2 zweimal"},
        {"mal\r\n\0null\r\n"sv, "enthält ein Nullbyte"},
        {"mal\0"sv, "enthält ein Nullbyte"},
        // A planted word is shown without its controls and cut short.
        {"\x1b[31mmal\r\n", "Zeile 1: „?[31mmal“ ist keine Aufgabenart (erlaubt sind „mal“, "
                            "„geteilt“ und „null“)"},
        {"geteilt abcdefghijklmnopqrstuvwxyz\r\n",
         "Zeile 1: „abcdefghijklmnopqrst…“ ist keine Reihe von 1 bis 10"},
    };
    for (const auto& c : cases) {
        const KindsRead read = parseKinds(c.bytes);
        EXPECT_FALSE(read.kinds) << c.bytes;
        EXPECT_EQ(read.damage, c.why) << c.bytes;
    }
    const std::string huge(kKindsFileLimit + 1, 'a');
    EXPECT_EQ(parseKinds(huge).damage, "ist viel zu groß");
    std::string longest = "mal\r\n";
    while (longest.size() + 6 <= kKindsFileLimit)
        longest += "\t    ";
    longest += "null";
    EXPECT_EQ(summary(*parseKinds(longest).kinds), "mal null") << "the bound itself is read";
}

TEST(KindsFileTest, WhatIsWrittenIsReadBackAsIt) {
    for (int bits = 0; bits < 8; ++bits)
        for (int rowsPattern : {-1, 0b1, 0b1000010010, 0b1111111111, 0b1000000000}) {
            KindsChosen k;
            k.times = (bits & 1) != 0;
            k.division = (bits & 2) != 0;
            k.zero = (bits & 4) != 0;
            if (rowsPattern >= 0) {
                RowFlags rows;
                for (int row = 1; row <= 10; ++row)
                    rows.set(row, (rowsPattern >> (row - 1) & 1) != 0);
                k.divisionRows = rows;
            }
            if (!k.any()) {
                EXPECT_THROW(kindsBytes(k), Error) << "no kind";
                continue;
            }
            const std::string bytes = kindsBytes(k);
            EXPECT_NE(bytes.find("\r\n"), std::string::npos);
            EXPECT_EQ(bytes.find('\n', 0), bytes.find("\r\n") + 1) << "CR LF only";
            const KindsRead read = parseKinds(bytes);
            ASSERT_TRUE(read.kinds) << bytes << read.damage;
            if (!k.division) k.divisionRows.reset(); // rows belong to the word
            EXPECT_EQ(summary(*read.kinds), summary(k)) << bytes;
        }
    KindsChosen all;
    all.division = all.zero = true;
    RowFlags rows;
    rows.set(2, true);
    rows.set(5, true);
    rows.set(10, true);
    all.divisionRows = rows;
    EXPECT_EQ(kindsBytes(all), "mal\r\ngeteilt 2 5 10\r\nnull\r\n");
    all.divisionRows = RowFlags{};
    EXPECT_THROW(kindsBytes(all), Error) << "division with no row of its own";
}

TEST(KindsFileTest, AChildsFolderKeepsTheChoice) {
    test::TempDir dir;
    const ChildFolder folder(dir.path());
    const KindsRead missing = readKinds(folder);
    ASSERT_TRUE(missing.kinds) << "a missing file is no damage";
    EXPECT_EQ(summary(*missing.kinds), "mal") << "the multiplication facts alone, as before";

    KindsChosen k;
    k.times = false;
    k.zero = true;
    saveKinds(folder, k);
    EXPECT_EQ(dir.read(kKindsFile), "null\r\n");
    EXPECT_EQ(summary(*readKinds(folder).kinds), "null");

    dir.write(kKindsFile, "geteilt 12\r\n");
    const KindsRead bad = readKinds(folder);
    EXPECT_FALSE(bad.kinds);
    EXPECT_EQ(kindsDamageSentence(folder, bad.damage),
              "Die Aufgabendatei „" + dir.file(kKindsFile) +
                  "“ Zeile 1: „12“ ist keine Reihe von 1 bis 10.");

    // A planted folder, pipe or link is damage, never a hang or a choice.
    ::unlink(dir.file(kKindsFile).c_str());
    ASSERT_EQ(::mkfifo(dir.file(kKindsFile).c_str(), 0600), 0);
    EXPECT_EQ(readKinds(folder).damage, "ist keine gewöhnliche Datei");
    ::unlink(dir.file(kKindsFile).c_str());
    dir.write("woanders.txt", "mal\r\n");
    ASSERT_EQ(::symlink("woanders.txt", dir.file(kKindsFile).c_str()), 0);
    EXPECT_EQ(readKinds(folder).damage, "ist eine Verknüpfung, keine Datei");
    ::unlink(dir.file(kKindsFile).c_str());
    dir.write(kKindsFile, std::string(1 << 20, 'm'));
    EXPECT_EQ(readKinds(folder).damage, "ist viel zu groß");
}

// The score files of the new kinds start as basis.lrn does and are judged
// as it is.
TEST(KindsFileTest, TheNewScoreFilesStartAtNoughtAndAreJudgedAsTheScores) {
    EXPECT_EQ(startingScores(Kind::Times), readBytes(dataPath(test::kStartingFiles, kScoreFile)));
    EXPECT_EQ(splitLines(startingScores(Kind::Division)).size(), 100u);
    EXPECT_EQ(splitLines(startingScores(Kind::Zero)).size(), 31u);
    for (Kind kind : kKinds) {
        const DataFileRule& rule = scoreRule(kind);
        EXPECT_EQ(rule.lines, static_cast<std::size_t>(factCount(kind)));
        EXPECT_EQ(formatDamage(rule, startingScores(kind)), std::nullopt);
        std::vector<std::string> lines(rule.lines, "3");
        lines.pop_back();
        EXPECT_EQ(formatDamage(rule, test::crlf(lines)),
                  "hat nur " + std::to_string(rule.lines - 1) + " von " +
                      std::to_string(rule.lines) + " Zeilen");
        lines.push_back("x");
        EXPECT_EQ(formatDamage(rule, test::crlf(lines)),
                  "Zeile " + std::to_string(rule.lines) + " ist keine Zahl");
    }
    EXPECT_EQ(scoreRule(Kind::Division).name, "geteilt.lrn");
    EXPECT_EQ(scoreRule(Kind::Zero).name, "null.lrn");
}

// Rows that only repeat the multiplication rows are not kept, so that the
// division follows them when they change.
TEST(KindsFileTest, DivisionKeepsRowsOfItsOwnOnlyWhereTheyDiffer) {
    RowFlags times, division;
    times.set(7, true);
    division.set(7, true);
    EXPECT_EQ(ownDivisionRows(division, times), std::nullopt);
    division.set(2, true);
    ASSERT_TRUE(ownDivisionRows(division, times).has_value());
    EXPECT_TRUE((*ownDivisionRows(division, times))[2]);
}

} // namespace
} // namespace kalumo
