// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "management.h"

#include "childfiles.h"
#include "childwords.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace kalumo::profiles {
namespace {

// The list marks a child with notes as the notes box would show them:
// notes of nothing but white space, of any kind, are none.
TEST(ManagementTest, AChildHasNotesWhereTheyHoldMoreThanWhiteSpace) {
    struct Case {
        const char* what;
        const char* notes; // nullptr: no notes file
        bool marked;
    } const cases[] = {
        {"no file", nullptr, false},
        {"empty", "", false},
        {"blank lines", "\n \t\r\n\v\f\n", false},
        {"no-break and ideographic spaces", "\u00a0\u3000\u2009\n", false},
        {"a note", "Kalumo war in zwei Fenstern offen.\n", true},
        {"a note after blanks", "\n\u00a0x\n", true},
    };
    test::TempDir dir;
    std::vector<Child> children;
    for (const Case& c : cases) {
        const std::string name = std::to_string(children.size());
        std::filesystem::create_directory(dir.file(name));
        if (c.notes != nullptr) dir.write(name + "/" + std::string(kNotesFile), c.notes);
        children.push_back({c.what, dir.file(name)});
    }
    children.push_back({"a folder that is gone", dir.file("weg")});
    const std::vector<bool> marked = withNotes(children);
    ASSERT_EQ(marked.size(), children.size());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(marked[i], cases[i].marked) << cases[i].what;
    EXPECT_FALSE(marked.back());
    EXPECT_TRUE(notesOf(children.back()).text.empty());
}

// A child's line is heard as it reads, without the signs a synthesizer says.
TEST(ManagementTest, AChildsLineIsHeardWithoutItsSigns) {
    struct Case {
        Child child;
        const char* state;
        bool notes;
        const char* shown;
        const char* spoken;
    } const cases[] = {
        {{"Anna", "/k/anna"}, "", false, "Anna", "Anna"},
        {{"Anna", "/k/anna"}, " – noch nicht gespielt", true, "Anna – noch nicht gespielt – Hinweis",
         "Anna, noch nicht gespielt, Hinweis"},
        {{"Ben (ben2)", "/k/ben2", true}, "", false, "Ben (ben2) – doppelter Name",
         "Ben, ben2, doppelter Name"},
    };
    for (const Case& c : cases) {
        const ListedWords words = managedRow(c.child, c.state, c.notes);
        EXPECT_EQ(words.shown, c.shown);
        EXPECT_EQ(words.spoken, c.spoken);
    }
    EXPECT_EQ(chooserSpoken("Mia", true), "Mia, übt gerade");
    EXPECT_EQ(chooserSpoken("Mia", false), "Mia");
    EXPECT_EQ(childWindowSpoken("Kalumo 4.0", "Mia"), "Kalumo 4.0, Mia") << "without the dash";
}

// The list's lines follow the children, each with its own state and notes;
// children past the states given have none.
TEST(ManagementTest, TheListHasALinePerChildWithItsNotes) {
    test::TempDir dir;
    std::vector<Child> children;
    for (const char* name : {"Anna", "Ben", "Cem"}) {
        std::filesystem::create_directory(dir.file(name));
        children.push_back({name, dir.file(name)});
    }
    dir.write(std::string("Ben/") + std::string(kNotesFile), "Ein Hinweis.\n");
    const auto rows = managedRows(children, {" – noch nicht gespielt", ""});
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].shown, "Anna – noch nicht gespielt");
    EXPECT_EQ(rows[1].shown, "Ben – Hinweis");
    EXPECT_EQ(rows[1].spoken, "Ben, Hinweis");
    EXPECT_EQ(rows[2].shown, "Cem");
    EXPECT_TRUE(managedRows({}, {" – nicht lesbar"}).empty());
}

// The management says whose children it shows, never the path a
// synthesizer would spell out sign by sign.
TEST(ManagementTest, TheManagedClassIsHeardWithoutItsPath) {
    const std::string removed =
        "Entfernte Kinder liegen mit allen Dateien in einem eigenen Ordner.";
    struct Case {
        const char* what;
        std::optional<ClassFolder> folder;
        std::optional<ClassHomes> homes;
        std::string spoken;
    } const cases[] = {
        {"the teacher's own children", std::nullopt, std::nullopt, removed},
        {"a class folder without a name", ClassFolder{"/srv/k/3b", ""}, std::nullopt,
         "Die Kinder eines Klassenordners. " + removed},
        {"a named class folder", ClassFolder{"/srv/k/3b", "3b (Frau Roth)"}, std::nullopt,
         "Klasse 3b, Frau Roth. " + removed},
        {"homes named by their folder", std::nullopt, ClassHomes{"/home/klasse-4a", "", ""},
         "Die Schüler der Klasse klasse-4a aus ihren persönlichen Ordnern."},
        {"named homes, a class folder too", ClassFolder{"/srv/k/3b", "3b"},
         ClassHomes{"/home/4a", "4a: Herr Kühn", ""},
         "Die Schüler der Klasse 4a, Herr Kühn aus ihren persönlichen Ordnern."},
    };
    for (const Case& c : cases) {
        Account account;
        account.classFolder = c.folder;
        account.classHomes = c.homes;
        const std::string spoken = managedFolderSpoken(account);
        EXPECT_EQ(spoken, c.spoken) << c.what;
        EXPECT_EQ(spoken.find('/'), std::string::npos) << c.what;
    }
}

} // namespace
} // namespace kalumo::profiles
