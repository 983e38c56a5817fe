// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "errors.h"
#include "pupillist.h"

#include <gtest/gtest.h>

using namespace kalumo;
using namespace kalumo::profiles;

namespace {

std::vector<std::string> shown(const std::vector<PupilLine>& pupils) {
    std::vector<std::string> out;
    for (const auto& p : pupils)
        out.push_back(std::to_string(p.line) + " " + p.login + "|" + p.name);
    return out;
}

} // namespace

// What a teacher writes in an editor, and what a spreadsheet saves as CSV.
TEST(PupilListTest, ListsAsTeachersWriteThem) {
    struct Case {
        std::string text;
        std::vector<std::string> pupils;
    } cases[] = {
        {"mia.w;Mia\nben.k;Ben\n", {"1 mia.w|Mia", "2 ben.k|Ben"}},
        {"# Klasse 3a\n\n  \nmia.w;Mia", {"4 mia.w|Mia"}},
        {"\xEF\xBB\xBFmia.w;Mia W.\r\nben.k ; Ben K. \r\n", {"1 mia.w|Mia W.", "2 ben.k|Ben K."}},
        // Empty columns after the name, as a spreadsheet leaves them.
        {"mia.w;Mia;;;\n", {"1 mia.w|Mia"}},
        {"\"mia.w\";\"Mia \"\"Mimi\"\" W.\"\n", {"1 mia.w|Mia \"Mimi\" W."}},
        {"\"koch;a\";Ana\n", {"1 koch;a|Ana"}},
        {"", {}},
        {"# nur ein Kommentar\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shown(parsePupilList(c.text, "liste.csv")), c.pupils);
    }
}

// A spreadsheet's export may begin with a line naming its columns: skipped
// and said, only as the first line that counts, in any case and after a
// byte-order mark. Anywhere else such a line is a pupil.
TEST(PupilListTest, AFirstLineNamingTheColumnsIsSkippedAndSaid) {
    struct Case {
        std::string text;
        std::vector<std::string> pupils;
        std::string header; // "" when nothing was skipped
    } cases[] = {
        {"Name;Vorname\nmia.w;Mia\n",
         {"2 mia.w|Mia"},
         "Zeile 1 der Schülerliste „liste.csv“ („Name;Vorname“) nennt die Spalten; Kalumo "
         "überspringt sie."},
        {"\xEF\xBB\xBF\"Benutzername\";\"Name\"\r\nmia.w;Mia\r\n",
         {"2 mia.w|Mia"},
         "Zeile 1 der Schülerliste „liste.csv“ („\"Benutzername\";\"Name\"“) nennt die Spalten; "
         "Kalumo überspringt sie."},
        {"# Klasse 3a\n\nLOGIN;Kind\nmia.w;Mia\n",
         {"4 mia.w|Mia"},
         "Zeile 3 der Schülerliste „liste.csv“ („LOGIN;Kind“) nennt die Spalten; Kalumo "
         "überspringt sie."},
        {"anmeldename;name;;\n",
         {},
         "Zeile 1 der Schülerliste „liste.csv“ („anmeldename;name;;“) nennt die Spalten; Kalumo "
         "überspringt sie."},
        {"mia.w;Mia\nname;Name\n", {"1 mia.w|Mia", "2 name|Name"}, ""},
        {"Namen;Mia\n", {"1 Namen|Mia"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string header = "stale";
        EXPECT_EQ(shown(parsePupilList(c.text, "liste.csv", &header)), c.pupils);
        EXPECT_EQ(header, c.header);
    }
}

// A broken line is named with its number, and nothing is taken from the list.
TEST(PupilListTest, ABrokenLineIsToldWithItsNumber) {
    const std::string head = "In der Schülerliste „liste.csv“, Zeile ";
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"mia.w;Mia\nben.k Ben\n",
         "2: es fehlt das „;“ zwischen Anmeldename und Name (etwa „mia.k;Mia K.“)."},
        {"mia.w;Mia;3a\n",
         "1: nach dem Namen steht noch etwas; eine Zeile ist „Anmeldename;Name“."},
        {"\n;Mia\n", "2: der Anmeldename fehlt."},
        {"../mia;Mia\n", "1: ein Anmeldename enthält kein „/“ und keine Steuerzeichen."},
        {"..;Mia\n", "1: „..“ ist kein Anmeldename."},
        {"mia.w;\n", "1: der Name „“ geht nicht: Bitte einen Namen eingeben."},
        {"mia.w;Mi\xE2\x80\x8B"
         "a\n",
         "1: der Name „Mi\xE2\x80\x8B"
         "a“ geht nicht: Der Name darf keine unsichtbaren Zeichen "
         "enthalten (etwa ein Leerzeichen ohne Breite oder eine Schreibrichtungsmarke)."},
        {"mia.w;Mia\nmia.w;Ben\n", "2: der Anmeldename „mia.w“ steht schon in Zeile 1."},
        {"mia.w;Strauß\n#\nben.k;STRAUSS\n", "3: „STRAUSS“ steht schon in Zeile 1."},
        {"mia.w;\"Mia\n", "1: ein Anführungszeichen wird nicht geschlossen."},
        {"mia.w;Mia\nben.k;B\xFF"
         "en\n",
         "2: die Zeile ist kein UTF-8-Text."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parsePupilList(c.text, "liste.csv");
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), head + c.error);
        }
    }
}
