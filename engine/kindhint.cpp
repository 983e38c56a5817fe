// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "kindhint.h"

#include "hint.h"

#include <array>
#include <string_view>

namespace kalumo {

namespace {

// A word, not a digit, where the sentence says it as a child does.
constexpr std::array<std::string_view, 11> kNumberWords = {
    "null", "eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun", "zehn"};
constexpr std::array<std::string_view, 11> kTimesWords = {
    "nullmal",  "einmal",    "zweimal", "dreimal", "viermal", "fünfmal",
    "sechsmal", "siebenmal", "achtmal", "neunmal", "zehnmal"};

std::string_view timesWord(int n) {
    return kTimesWords[static_cast<std::size_t>(n)];
}

std::string_view numberWord(int n) {
    return kNumberWords[static_cast<std::size_t>(n)];
}

HintStep stepOf(const Saying& saying, std::optional<DotPicture> picture = std::nullopt) {
    return {saying.shown, saying.spoken, std::move(picture)};
}

std::string dotsInWords(int n) {
    return n == 1 ? "ein Punkt" : std::to_string(n) + " Punkte";
}

// The dividend's dots laid out as the multiplication's rows of the divisor,
// one part a row, all alike: the division counts them row by row.
DotPicture divisionPicture(const Operation& division) {
    const int rows = division.result;
    const int columns = division.right;
    DotPicture picture{rows, columns, {}, {}};
    for (int row = 0; row < rows; ++row)
        picture.parts.push_back({DotBlock{row, 0, 1, columns}});
    std::string text = "Im Hunderterfeld: ";
    text.append(dotsInWords(division.left)).append(" in Reihen mit je ");
    text.append(columns == 1 ? "einem Punkt" : std::to_string(columns) + " Punkten");
    text.append(": ").append(partsInWords(picture.parts, {0, 0, rows, columns})).append(".");
    picture.description = text;
    return picture;
}

std::vector<HintStep> divisionHint(const Fact& fact, bool multiplicationSure) {
    const Operation division = operationOf(fact);
    const Operation times = operationOf(multiplicationOf(fact));
    Saying saying;
    saying.problem(division).equals().number(division.result).words(", denn ");
    saying.problem(times).equals().number(times.result).words(".");
    std::vector<HintStep> steps{stepOf(saying, divisionPicture(division))};
    if (!multiplicationSure) {
        const HintPlan plan = hintPlan(times.left, times.right);
        const std::string sentence = hintSentence(plan);
        steps.push_back({sentence, spokenSums(sentence), plan.picture});
    }
    return steps;
}

HintStep zeroHint(const Operation& o) {
    Saying saying;
    saying.problem(o).equals();
    if (o.op == Operation::Op::Divided) {
        // Division undoes multiplication: what times a makes 0?
        saying.number(0).words(", denn ").number(0).times().number(o.right).equals();
        saying.number(0).words(".");
        return stepOf(saying);
    }
    if (o.left == 0) {
        const std::string_view what = o.right == 0 ? "nichts" : numberWord(o.right);
        saying.number(0).reason().words("nullmal ").words(what).words(" ist nichts.");
        return stepOf(saying);
    }
    // Times as repeated addition, as the table is first taught.
    if (o.left > 1) {
        for (int i = 0; i < o.left; ++i) {
            if (i > 0) saying.plus();
            saying.number(0);
        }
        saying.equals();
    }
    saying.number(0).reason().words(timesWord(o.left)).words(" nichts ist nichts.");
    return stepOf(saying);
}

} // namespace

std::vector<HintStep> kindHint(const Fact& fact, bool multiplicationSure) {
    switch (fact.kind) {
    case Kind::Times: {
        const Operation o = operationOf(fact);
        const HintPlan plan = hintPlan(o.left, o.right);
        const std::string sentence = hintSentence(plan);
        return {{sentence, spokenSums(sentence), plan.picture}};
    }
    case Kind::Division:
        return divisionHint(fact, multiplicationSure);
    case Kind::Zero:
        break;
    }
    return {zeroHint(operationOf(fact))};
}

} // namespace kalumo
