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

// The dividend's dots drawn as the multiplication's hint splits them, so
// that the picture tells what the multiplication's sentence says.
DotPicture divisionPicture(const Operation& division, const HintPlan& times) {
    DotPicture picture = times.picture;
    std::string parts = partsInWords(picture.parts, {0, 0, picture.rows, picture.columns});
    if (const auto semicolon = parts.find("; "); semicolon != std::string::npos)
        parts[semicolon] = ',';
    picture.description =
        std::string("Im Hunderterfeld ") + dotsInWords(division.left) + " als " + parts + ".";
    return picture;
}

// "sechsmal nichts": as many empty rows as the sum has noughts. "nullmal
// sieben": the row of 7 is named but taken no time, an outline around no
// dots; a nought divided by 7 undoes that. Nought times nothing is nothing.
DotPicture zeroPicture(const Operation& o) {
    const bool rowsOfNothing = o.op == Operation::Op::Times && o.right == 0;
    const int rows = rowsOfNothing ? o.left : 0;
    const int columns = rowsOfNothing ? 0 : o.right;
    DotPicture picture{rows, columns, {}, {}};
    for (int row = 0; row < rows; ++row)
        picture.parts.push_back({DotBlock{row, 0, 1, 0}});
    const std::string field = "Im Hunderterfeld ";
    if (rows > 1)
        picture.description = field + std::to_string(rows) + " leere Reihen ohne Punkte.";
    else if (rows == 1)
        picture.description = field + "eine leere Reihe ohne Punkte.";
    else if (columns > 0)
        picture.description = field + "keine " +
                              blockInWords({0, 0, 1, columns}).substr(std::string("eine ").size()) +
                              ", also kein Punkt.";
    else
        picture.description = field + "keine Reihe und kein Punkt.";
    return picture;
}

std::vector<HintStep> divisionHint(const Fact& fact, bool multiplicationSure) {
    const Operation division = operationOf(fact);
    const Operation times = operationOf(multiplicationOf(fact));
    Saying saying;
    saying.problem(division).equals().number(division.result).words(", denn ");
    saying.problem(times).equals().number(times.result).words(".");
    const HintPlan plan = hintPlan(times.left, times.right);
    std::vector<HintStep> steps{stepOf(saying, divisionPicture(division, plan))};
    if (!multiplicationSure) {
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
        return stepOf(saying, zeroPicture(o));
    }
    if (o.left == 0) {
        const std::string_view what = o.right == 0 ? "nichts" : numberWord(o.right);
        saying.number(0).reason().words("nullmal ").words(what).words(" ist nichts.");
        return stepOf(saying, zeroPicture(o));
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
    return stepOf(saying, zeroPicture(o));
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
