// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "errors.h"
#include "names.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kalumo::profiles {
namespace {

std::string errorOf(std::string_view typed, const std::vector<std::string>& others = {}) {
    try {
        checkedName(typed, others);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

TEST(NameTest, NamesATeacherTypesAreKeptAsTyped) {
    const std::vector<std::string> others{"Anna", "Jürgen"};
    struct Case {
        std::string typed, kept;
    } cases[] = {
        {"Lena", "Lena"},
        {"  Lena Marie  ", "Lena Marie"},
        {"Zoë", "Zoë"},
        {"Łukasz", "Łukasz"},
        {"Ali/Baba", "Ali/Baba"},
        {"..", ".."},
        {"O'Brien & Co <b>", "O'Brien & Co <b>"},
        {"Juergen", "Juergen"},         // another name than "Jürgen"
        {"Zo\u0065\u0308", "Zo\u00EB"}, // a pasted decomposed umlaut is kept composed
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkedName(c.typed, others), c.kept) << c.typed;
}

TEST(NameTest, RefusedNamesSayWhyInGerman) {
    const std::vector<std::string> others{"Anna", "Jürgen", "Strauß"};
    const std::string kInvisible = "Der Name darf keine unsichtbaren Zeichen enthalten (etwa ein "
                                   "Leerzeichen ohne Breite oder eine Schreibrichtungsmarke).";
    struct Case {
        std::string typed, error;
    } cases[] = {
        {"", "Bitte einen Namen eingeben."},
        {"   ", "Bitte einen Namen eingeben."},
        {"Tab\tName", "Der Name darf keine Steuerzeichen enthalten."},
        {"Zeile\nzwei", "Der Name darf keine Steuerzeichen enthalten."},
        {"\x7f", "Der Name darf keine Steuerzeichen enthalten."},
        {"\xc3\x28", "Der Name enthält Zeichen, die Kalumo nicht lesen kann."},
        {"\xc0\xaf", "Der Name enthält Zeichen, die Kalumo nicht lesen kann."}, // overlong "/"
        {"anna", "Es gibt schon ein Kind mit dem Namen „Anna“."},
        {" ANNA ", "Es gibt schon ein Kind mit dem Namen „Anna“."},
        {"JÜRGEN", "Es gibt schon ein Kind mit dem Namen „Jürgen“."},
        {std::string(41, 'x'), "Der Name darf höchstens 40 Zeichen lang sein."},
        // Invisible format characters would make two children look alike.
        {"Anna\u200B", kInvisible},
        {"\u202EannA", kInvisible},
        {"\uFEFFBen", kInvisible},
        {"Lu\u00ADkas", kInvisible},
        {"Max\u2060", kInvisible},
        // Compared as a reader sees them: composed, with full case folding.
        {"Ju\u0308rgen", "Es gibt schon ein Kind mit dem Namen „Jürgen“."},
        {"STRAUSS", "Es gibt schon ein Kind mit dem Namen „Strauß“."},
        {"strauss", "Es gibt schon ein Kind mit dem Namen „Strauß“."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.typed, others), c.error) << c.typed;
    EXPECT_EQ(errorOf(std::string(40, 'x')), "");
}

TEST(FolderNameTest, SafeOnEveryFileSystemAndNeverOutsideTheFolder) {
    struct Case {
        std::string name, folder;
    } cases[] = {
        {"Jürgen", "juergen"},
        {"Ärger Öl Übel Straße", "aerger-oel-uebel-strasse"},
        {"Zoë Renée", "zoe-renee"},
        {"../../etc", "etc"},
        {"..", "kind"},
        {"/", "kind"},
        {"Ali/Baba", "ali-baba"},
        {"李", "kind"},
        {"  -Max-  ", "max"},
        {std::string(60, 'a'), std::string(40, 'a')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folderNameFor(c.name, {}), c.folder) << c.name;
    // A clash, ignoring case as shared drives do, gets a number.
    EXPECT_EQ(folderNameFor("Anna", {"ANNA", "anna-2"}), "anna-3");
    EXPECT_EQ(folderNameFor("李", {"kind"}), "kind-2");
}

// German order, not the code points': umlauts and accents beside their
// letters, not after Z; "Jürgen" and "Juergen" stay two names.
TEST(GermanOrderTest, NamesSortAsAGermanReaderExpects) {
    std::vector<std::string> names{"Zoe",      "Ümit",     "Özlem", "Émile", "Otto",    "Emil",
                                   "ümit2",    "anna",     "Anna",  "Ulla",  "Juergen", "Jürgen",
                                   "Jonas W.", "Jonas S.", "Éva",   "Eva"};
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return before(a, b); });
    EXPECT_EQ(names, (std::vector<std::string>{"anna", "Anna", "Emil", "Émile", "Eva", "Éva",
                                               "Jonas S.", "Jonas W.", "Juergen", "Jürgen", "Otto",
                                               "Özlem", "Ulla", "Ümit", "ümit2", "Zoe"}));
}

TEST(GermanOrderTest, TypedLettersFindANameAtTheBaseLevel) {
    const struct {
        const char* name;
        const char* typed;
        bool found;
    } cases[] = {
        {"Ümit", "u", true},
        {"Ümit", "Ü", true},
        {"Émile", "emi", true},
        {"Jonas W.", "jonas w", true},
        {"Jonas S.", "jonas w", false},
        {"Özlem", "oz", true},
        {"Jürgen", "jue", false},
        {"Juergen", "jü", true},
        {"Anna", "anna b", false},
        {"Ulla", "", true},
        {"E\u0301mile", "ém", true} // a decomposed accent
    };
    for (const auto& c : cases)
        EXPECT_EQ(beginsLike(c.name, c.typed), c.found) << c.name << " / " << c.typed;
}

// Typed letters go first to a name that begins with them as written (case
// ignored), and only when there is none to one that begins like them at the
// base level: "ö" finds Özlem, though Otto comes first and "o" finds him.
TEST(GermanOrderTest, TypedLettersPreferTheNameWrittenSo) {
    const std::vector<std::string> names{"Emil",    "Émile",  "Jonas S.", "Jonas W.",
                                         "Juergen", "Jürgen", "Otto",     "Özlem",
                                         "Ulla",    "Ümit",   "Zoë"};
    const struct {
        const char* typed;
        const char* found; // "" for none
    } cases[] = {
        {"ö", "Özlem"},   {"Ö", "Özlem"},    {"o", "Otto"},  {"oz", "Özlem"},
        {"öt", "Otto"},   {"é", "Émile"},    {"e", "Emil"},  {"emile", "Émile"},
        {"jü", "Jürgen"}, {"ju", "Juergen"}, {"ü", "Ümit"},  {"u", "Ulla"},
        {"um", "Ümit"},   {"zoe", "Zoë"},    {"ZOË", "Zoë"}, {"jonas w", "Jonas W."},
        {"x", ""},        {"", "Emil"},
    };
    for (const auto& c : cases) {
        const std::size_t i = typedMatch(names, c.typed);
        EXPECT_EQ(i < names.size() ? names[i] : std::string(), c.found) << c.typed;
    }
    EXPECT_EQ(typedMatch({"Otto", "Ümit"}, "u"), 1u) << "the base level when nothing else fits";
    EXPECT_EQ(typedMatch({}, "a"), 0u);
}

TEST(GermanOrderTest, ExactLettersAreTheLettersAsWritten) {
    const struct {
        const char* name;
        const char* typed;
        bool found;
    } cases[] = {
        {"Özlem", "ö", true},          {"Özlem", "o", false},
        {"Otto", "ö", false},          {"OTTO", "ot", true},
        {"E\u0301mile", "é", true}, // a decomposed accent is the same letter
        {"Émile", "e\u0301m", true},   {"E\u0301mile", "e", false},
        {"n\u0308a", "n", false}, // a letter whose accent has no composed form
        {"n\u0308a", "n\u0308", true}, {"Strauß", "STRAUSS", true},
        {"Anna", "anna b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(beginsExactly(c.name, c.typed), c.found) << c.name << " / " << c.typed;
}

} // namespace
} // namespace kalumo::profiles
