// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The teacher's notes: the newest are shown within a bound, never cut inside
// a character, and dismissing them removes exactly what was shown.

#include "childfolder.h"
#include "notes.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kalumo {
namespace {

using test::TempDir;

std::tm morning() {
    return test::calendar(2026, 12, 15, 9, 0, 0);
}

// Old notes up to about `bytes`, each with umlauts and a quote of two bytes each.
std::string olderNotes(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += "Hinweis " + std::to_string(i) + ": „Jürgen“ übte ruhig.\n";
    return text;
}

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

TEST(NotesTest, AHundredKibibytesShowTheNewestAndKeepWhatWasNotShown) {
    TempDir dir;
    const std::string older = olderNotes(100 * 1024);
    const std::string newest = "Am 15.12.2026 wurde ein Spiel von „Mia“ zweimal gespielt.\n";
    dir.write("hinweise.txt", older + newest);
    const ChildFolder folder(dir.path());

    const ShownNotes shown = readNotes(folder);
    EXPECT_EQ(shown.error, 0);
    ASSERT_LE(shown.text.size(), kNotesShownBound);
    EXPECT_TRUE(shown.text.ends_with(newest));
    EXPECT_TRUE(shown.text.starts_with("Hinweis ")) << "the line the bound cut is dropped";
    EXPECT_TRUE(validUtf8(shown.text));
    EXPECT_TRUE(shown.olderLeftOut());
    EXPECT_TRUE(shown.olderCounted);
    EXPECT_EQ(shown.from, older.size() + newest.size() - shown.text.size());
    // Every note before the shown ones is counted as left out.
    const auto notesBefore = std::count(older.begin(), older.begin() + shown.from, '\n');
    EXPECT_EQ(shown.olderNotes, static_cast<std::uint64_t>(notesBefore));

    const std::string appended = "Ein Spiel endete, während die Hinweise offen waren.\n";
    appendNote(ChildFolder(dir.path()), appended.substr(0, appended.size() - 1));

    EXPECT_TRUE(dismissNotes(folder, shown, morning()));
    EXPECT_EQ(dir.read("hinweise.txt"), older.substr(0, shown.from) + appended)
        << "only the shown notes go";
    // Once read, the older ones come next, up to the oldest.
    int rounds = 0;
    for (ShownNotes next = readNotes(folder); next.error == 0; next = readNotes(folder)) {
        ASSERT_TRUE(validUtf8(next.text));
        ASSERT_TRUE(dismissNotes(folder, next, morning()));
        ASSERT_LT(++rounds, 40);
    }
    EXPECT_FALSE(dir.exists("hinweise.txt"));
    EXPECT_GT(rounds, 10);
}

// Where the bound falls inside a character or inside a long line.
TEST(NotesTest, TheCutNeverFallsInsideACharacter) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t bound;
        std::string shown;
    };
    const std::string ae = "\xC3\xA4";            // ä, two bytes
    const std::string euro = "\xE2\x82\xAC";      // €, three bytes
    const std::string smile = "\xF0\x9F\x98\x80"; // four bytes
    const Case cases[] = {
        {"bound inside ä of a cut line", "xx" + ae + "b\nneu\n", 7, "neu\n"},
        {"bound right after a line end", "alt\nneu\n", 4, "neu\n"},
        {"one line longer than the bound, cut inside ä", "a" + ae + ae + "\n", 4, ae + "\n"},
        {"one line longer than the bound, cut inside €", euro + euro + "\n", 5, euro + "\n"},
        {"one line longer than the bound, cut inside four bytes", smile + smile, 6, smile},
        {"a torn last line ends before its torn character", "alt\nneu " + euro.substr(0, 2), 100,
         "alt\nneu "},
        {"all fits", "eins\nzwei " + ae + "\n", 100, "eins\nzwei " + ae + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("hinweise.txt", c.bytes);
        const ChildFolder folder(dir.path());
        const ShownNotes shown = readNotes(folder, c.bound);
        EXPECT_EQ(shown.text, c.shown);
        EXPECT_TRUE(validUtf8(shown.text));
        EXPECT_EQ(c.bytes.substr(shown.from, shown.to - shown.from), shown.text);
        ASSERT_TRUE(dismissNotes(folder, shown, morning()));
        const std::string rest = c.bytes.substr(0, shown.from) + c.bytes.substr(shown.to);
        if (rest.empty())
            EXPECT_FALSE(dir.exists("hinweise.txt"));
        else
            EXPECT_EQ(dir.read("hinweise.txt"), rest);
    }
}

// What stands at the name is no longer what was shown: nothing goes.
TEST(NotesTest, NothingIsDismissedFromAFileThatChangedUnderTheShownNotes) {
    struct Case {
        const char* name;
        void (*change)(const TempDir&);
    };
    const Case cases[] = {
        {"replaced by another file",
         [](const TempDir& d) {
             d.write("neu.txt", "alt\nneu\n");
             ASSERT_EQ(::rename(d.file("neu.txt").c_str(), d.file("hinweise.txt").c_str()), 0);
         }},
        {"set aside and begun anew",
         [](const TempDir& d) {
             ASSERT_EQ(::rename(d.file("hinweise.txt").c_str(), d.file("weg.txt").c_str()), 0);
             d.write("hinweise.txt", "ein neuer Hinweis\n");
         }},
        {"rewritten in place",
         [](const TempDir& d) {
             const std::string bytes = d.read("hinweise.txt");
             std::string changed = bytes;
             changed[changed.size() - 2] = 'X';
             FILE* f = std::fopen(d.file("hinweise.txt").c_str(), "r+");
             ASSERT_NE(f, nullptr);
             std::fwrite(changed.data(), 1, changed.size(), f);
             std::fclose(f);
         }},
        {"cut shorter",
         [](const TempDir& d) { ASSERT_EQ(::truncate(d.file("hinweise.txt").c_str(), 4), 0); }},
        {"removed", [](const TempDir& d) { std::remove(d.file("hinweise.txt").c_str()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("hinweise.txt", "alt\nneu\n");
        const ChildFolder folder(dir.path());
        const ShownNotes shown = readNotes(folder);
        ASSERT_EQ(shown.text, "alt\nneu\n");
        c.change(dir);
        const std::string before = dir.exists("hinweise.txt") ? dir.read("hinweise.txt") : "";
        EXPECT_FALSE(dismissNotes(folder, shown, morning()));
        EXPECT_EQ(dir.exists("hinweise.txt") ? dir.read("hinweise.txt") : "", before);
    }
}

// A file far bigger than any notes (a sparse one costs a pupil nothing) is
// read within the bound and, once its newest notes are read, kept aside whole.
TEST(NotesTest, AGiantFileIsReadFromItsEndAndKeptAsideWhole) {
    TempDir dir;
    dir.write("hinweise.txt", "");
    ASSERT_EQ(::truncate(dir.file("hinweise.txt").c_str(), off_t{1} << 32), 0);
    const ChildFolder folder(dir.path());
    appendNote(folder, "Der neueste Hinweis.");
    const ShownNotes shown = readNotes(folder);
    EXPECT_EQ(shown.text, "Der neueste Hinweis.\n");
    EXPECT_FALSE(shown.olderCounted);
    ASSERT_TRUE(dismissNotes(folder, shown, morning()));
    EXPECT_TRUE(dir.exists("hinweise.txt.beschaedigt-2026-12-15-090000"));
    struct stat aside {};
    ASSERT_EQ(::stat(dir.file("hinweise.txt.beschaedigt-2026-12-15-090000").c_str(), &aside), 0);
    EXPECT_GT(aside.st_size, off_t{1} << 32) << "nothing of it is lost";
    EXPECT_NE(dir.read("hinweise.txt").find("beiseitegelegt"), std::string::npos);
}

} // namespace
} // namespace kalumo
