// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "management.h"

#include "childfiles.h"
#include "childwords.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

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
}

} // namespace
} // namespace kalumo::profiles
