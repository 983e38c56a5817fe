// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "hint.h"

#include <string_view>
#include <utility>

namespace kalumo {

namespace {

constexpr std::string_view kTimes = " · ";
constexpr std::string_view kMinus = " − ";

std::string n(int v) {
    return std::to_string(v);
}

std::string times(int x, int y) {
    return n(x) + std::string(kTimes) + n(y);
}

// The easier facts a factor splits into, and whether the second is taken away.
struct Split {
    int first;
    int second; // 1 means the other factor itself
    bool minus;
};

constexpr Split splitOf(int f) {
    switch (f) {
    case 3:
        return {2, 1, false};
    case 4:
        return {2, 2, false};
    case 6:
        return {5, 1, false};
    case 7:
        return {5, 2, false};
    case 8:
        return {10, 2, true};
    default:
        return {10, 1, true}; // 9
    }
}

// How far a factor is from a core one: 3, 6 and 9 take one step, 4, 7 and 8 two.
constexpr int steps(int f) {
    return splitOf(f).second;
}

// `count` rows of b from row `from` (side 0), or `count` columns of a from
// column `from` (side 1).
DotBlock slice(int a, int b, int side, int from, int count) {
    return side == 0 ? DotBlock{from, 0, count, b} : DotBlock{0, from, a, count};
}

std::vector<DotPart> partsOf(const HintPlan& p) {
    const int f = p.side == 0 ? p.a : p.b;
    const int other = p.side == 0 ? p.b : p.a;
    const auto cut = [&p](int from, int count) { return slice(p.a, p.b, p.side, from, count); };
    switch (p.way) {
    case HintPlan::Way::One:
        // "einmal 7": one row of 7, whichever side the 1 stands on.
        return {{DotBlock{0, 0, 1, other}}};
    case HintPlan::Way::Ten: {
        // Each ten is a row or column of ten dots across the factor 10.
        std::vector<DotPart> tens;
        for (int i = 0; i < other; ++i)
            tens.push_back({slice(p.a, p.b, 1 - p.side, i, 1)});
        return tens;
    }
    case HintPlan::Way::Double:
        return {{cut(0, 1)}, {cut(1, 1), false, 1}};
    case HintPlan::Way::Half:
        return {{cut(0, 10)}, {cut(5, 5), true, 1}};
    case HintPlan::Way::Split:
        break;
    }
    const Split s = splitOf(f);
    if (s.minus) return {{cut(0, s.first)}, {cut(f, s.second), true, 1}};
    return {{cut(0, s.first)}, {cut(s.first, s.second), false, 1}};
}

std::string description(const HintPlan& p) {
    const DotBlock fact{0, 0, p.picture.rows, p.picture.columns};
    const std::string field = "Im Hunderterfeld: ";
    if (p.way == HintPlan::Way::Ten)
        return field + n(static_cast<int>(p.picture.parts.size())) + " Zehner, jeder " +
               blockInWords(p.picture.parts.front().block) + ", zusammen " + blockInWords(fact) +
               ".";
    return field + partsInWords(p.picture.parts, fact) + ".";
}

// How a part is named in the sentence: its rows × columns, or for a single
// row or column the number of its dots.
std::string term(const HintPlan& p, const DotPart& part) {
    const int count = p.side == 0 ? part.block.rows : part.block.columns;
    return count == 1 ? n(part.block.dots()) : times(part.block.rows, part.block.columns);
}

std::string sum(const HintPlan& p, bool asTerms) {
    std::string text;
    for (const DotPart& part : p.picture.parts) {
        if (!text.empty()) text += part.takenAway ? std::string(kMinus) : std::string(" + ");
        text += asTerms ? term(p, part) : n(part.block.dots());
    }
    return text;
}

} // namespace

HintPlan hintPlan(int a, int b) {
    HintPlan plan{a, b, HintPlan::Way::Split, steps(a) <= steps(b) ? 0 : 1, {a, b, {}, {}}};
    const std::pair<int, HintPlan::Way> cores[] = {{1, HintPlan::Way::One},
                                                   {10, HintPlan::Way::Ten},
                                                   {2, HintPlan::Way::Double},
                                                   {5, HintPlan::Way::Half}};
    for (const auto& [factor, way] : cores)
        if (a == factor || b == factor) {
            plan.way = way;
            plan.side = a == factor ? 0 : 1;
            break;
        }
    plan.picture.parts = partsOf(plan);
    if (plan.way == HintPlan::Way::One) {
        plan.picture.rows = 1;
        plan.picture.columns = plan.side == 0 ? b : a;
    }
    plan.picture.description = description(plan);
    return plan;
}

std::string hintSentence(const HintPlan& p) {
    const int other = p.side == 0 ? p.b : p.a;
    const std::string fact = times(p.a, p.b);
    const std::string product = n(p.a * p.b);
    const std::string square = p.a == p.b ? "Eine Quadratzahl: " : "";
    const auto& parts = p.picture.parts;
    switch (p.way) {
    case HintPlan::Way::One:
        return square + fact + " = " + product + ": einmal " + n(other) + " ist " + n(other) + ".";
    case HintPlan::Way::Ten:
        // Tens, not "a nought appended": the child sees the tens in the field.
        return square + fact + " = " + product + ": zehnmal " + n(other) + " sind " +
               n(static_cast<int>(parts.size())) + " Zehner = " + product + ".";
    case HintPlan::Way::Double:
        return square + fact + " = " + sum(p, false) + " = " + product + ": das Doppelte von " +
               n(other) + ".";
    case HintPlan::Way::Half:
        return square + fact + " = " + product + ": die Hälfte von " + term(p, parts.front()) +
               " = " + n(parts.front().block.dots()) + ".";
    case HintPlan::Way::Split:
        break;
    }
    return square + fact + " = " + sum(p, true) + " = " + sum(p, false) + " = " + product + ".";
}

std::string hintSentence(int a, int b) {
    return hintSentence(hintPlan(a, b));
}

std::string typeTheProduct(int product) {
    return "Tippe " + n(product) + " ein.";
}

std::string spokenSums(const std::string& sentence) {
    std::string out;
    for (std::size_t i = 0; i < sentence.size();) {
        const std::string_view rest = std::string_view(sentence).substr(i);
        if (rest.starts_with(kTimes)) {
            out += " mal ";
            i += kTimes.size();
        } else if (rest.starts_with(kMinus)) {
            out += " minus ";
            i += kMinus.size();
        } else if (rest.starts_with(" + ")) {
            out += " plus ";
            i += 3;
        } else if (rest.starts_with(" = ")) {
            out += " gleich ";
            i += 3;
        } else if (rest.starts_with(" : ")) {
            out += " geteilt durch ";
            i += 3;
        } else if (rest.starts_with(": ")) {
            // A synthesizer says the colon; a comma is the pause it stands for.
            out += ", ";
            i += 2;
        } else {
            out += sentence[i++];
        }
    }
    return out;
}

} // namespace kalumo
