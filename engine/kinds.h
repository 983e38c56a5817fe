// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "datafiles.h"
#include "kindsfile.h"

#include <optional>
#include <string>

namespace kalumo {

// One fact of any kind: its line (from 0) in the kind's score file.
//  - Times: the lines of basis.lrn (facts.h).
//  - Division: line i of geteilt.lrn is the division of line i of basis.lrn:
//    for a · b there, (a · b) : b = a; its row is its divisor b.
//  - Zero: 0 · 0 to 0 · 10, then 1 · 0 to 10 · 0, then 0 : 1 to 0 : 10.
struct Fact {
    Kind kind = Kind::Times;
    int line = 0;

    bool operator==(const Fact&) const = default;
};

// What a fact asks: left op right = result.
struct Operation {
    enum class Op { Times, Divided };
    int left = 0;
    Op op = Op::Times;
    int right = 0;
    int result = 0;

    bool operator==(const Operation&) const = default;
};

Operation operationOf(const Fact& fact);

// The fact that asks this, if any kind has it (never a division by 0).
std::optional<Fact> factOf(const Operation& operation);

// The multiplication a division fact undoes: the same line of basis.lrn.
constexpr Fact multiplicationOf(const Fact& division) {
    return {Kind::Times, division.line};
}

// The rows division is asked from: its own, or the multiplication rows.
RowFlags divisionRows(const KindsChosen& kinds, const RowFlags& timesRows);

// Whether a game with this choice asks the fact. A multiplication belongs
// to the rows of either factor, a division to the row of its divisor only
// ("die Geteiltaufgaben der 7er-Reihe" are 7 : 7 to 70 : 7); the facts with
// 0 belong to no row and are on or off as a kind.
bool asked(const Fact& fact, const KindsChosen& kinds, const RowFlags& timesRows);

// A text built from words once, for the eye and for the ear, so that a
// screen reader never has to guess what a glyph means (":" divides in
// "42 : 7" and introduces a reason in "0 · 6 = 0: ...").
struct Saying {
    std::string shown;
    std::string spoken;

    Saying& number(int value);
    Saying& times();   // " · ", " mal "
    Saying& divided(); // " : ", " geteilt durch "
    Saying& plus();
    Saying& equals();
    Saying& words(std::string_view same);        // the same for both
    Saying& reason();                            // ": ", ", "
    Saying& problem(const Operation& operation); // "42 : 7"
};

// The problem as the window shows it: "42 : 7 =", "0 · 6 =", "6 · 7 =".
std::string problemText(const Fact& fact);
// As a screen reader says it, from words: "42 geteilt durch 7", "0 mal 6".
std::string spokenProblem(const Fact& fact);

} // namespace kalumo
