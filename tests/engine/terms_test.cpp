// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "terms.h"

#include <gtest/gtest.h>

#include <string>

namespace kalumo {
namespace {

// "~" for a no-break space, so that a case reads as its line does.
std::string marked(std::string text) {
    for (std::size_t at; (at = text.find(kNoBreakSpace)) != std::string::npos;)
        text.replace(at, kNoBreakSpace.size(), "~");
    return text;
}

// Where a line of a hint, the result page or the report may break: between
// the steps of a chain of equations, never inside a product, a sum or its
// last step, never after a sign; everything else as it was.
TEST(TermsTest, ALineBreaksOnlyBetweenTerms) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"7 · 7 = 5 · 7 + 2 · 7 = 35 + 14 = 49.", "7~·~7 =~5~·~7~+~2~·~7 =~35~+~14~=~49."},
        {"7 · 5 = 35: die Hälfte von 7 · 10 = 70.", "7~·~5~=~35: die Hälfte von 7~·~10~=~70."},
        {"7 · 10 = 70: zehnmal 7 sind 7 Zehner = 70.",
         "7~·~10~=~70: zehnmal 7 sind 7 Zehner~=~70."},
        {"Eine Quadratzahl: 3 · 3 = 2 · 3 + 3 = 6 + 3 = 9.",
         "Eine Quadratzahl: 3~·~3 =~2~·~3~+~3 =~6~+~3~=~9."},
        {"63 : 7 = 9, denn 9 · 7 = 63.\n9 · 7 = 10 · 7 − 7 = 70 − 7 = 63.",
         "63~:~7~=~9, denn 9~·~7~=~63.\n9~·~7 =~10~·~7~−~7 =~70~−~7~=~63."},
        // Nine noughts fit no line: the long sum may break before a sign.
        {"9 · 0 = 0 + 0 + 0 + 0 = 0: neunmal", "9~·~0 =~0 +~0 +~0 +~0~=~0: neunmal"},
        {"6 · 0 = 0 + 0 + 0 = 0.", "6~·~0 =~0~+~0~+~0~=~0."},
        {"Neu sicher gewusst: 7 · 4, 7 · 5 und 42 : 7.",
         "Neu sicher gewusst: 7~·~4, 7~·~5 und 42~:~7."},
        {"Geübt: 0 · 6 = 0 (0,9 s)", "Geübt: 0~·~6~=~0 (0,9 s)"},
        {"auch bei · 1 und · 10)", "auch bei ·~1 und ·~10)"},
        // No term: a date, a time, a word with a colon.
        {"Stand: 03.01.2027 · 5 von 7", "Stand: 03.01.2027 · 5 von 7"},
        {"In 60 Sekunden: 3 richtig, 0 falsch.", "In 60 Sekunden: 3 richtig, 0 falsch."},
        {"Tippe 12 ein.", "Tippe 12 ein."},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(marked(keepTermsTogether(c.text)), c.shown) << c.text;
        std::string back = keepTermsTogether(c.text);
        for (std::size_t at; (at = back.find(kNoBreakSpace)) != std::string::npos;)
            back.replace(at, kNoBreakSpace.size(), " ");
        EXPECT_EQ(back, c.text) << "only spaces change";
    }
}

} // namespace
} // namespace kalumo
