// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "management.h"

#include "childfiles.h"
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

} // namespace
} // namespace kalumo::profiles
