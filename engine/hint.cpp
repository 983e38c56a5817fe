// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "hint.h"

#include <string_view>

namespace kalumo {

namespace {

constexpr std::string_view kTimes = " · ";
constexpr std::string_view kMinus = " − ";

std::string n(int v) {
    return std::to_string(v);
}

// a · b with the factor at `split` (0: a, 1: b) replaced by `by`.
std::string with(int a, int b, int split, int by) {
    return split == 0 ? n(by) + std::string(kTimes) + n(b) : n(a) + std::string(kTimes) + n(by);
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

std::string core(int a, int b, int side) {
    const int f = side == 0 ? a : b;
    const int other = side == 0 ? b : a;
    const std::string fact = n(a) + std::string(kTimes) + n(b);
    const std::string product = n(a * b);
    switch (f) {
    case 1:
        return fact + " = " + product + ": einmal " + n(other) + " ist " + n(other) + ".";
    case 10:
        return fact + " = " + product + ": an die " + n(other) + " eine Null anhängen.";
    case 2:
        return fact + " = " + n(other) + " + " + n(other) + " = " + product +
               ": das Doppelte von " + n(other) + ".";
    default: // 5
        return fact + " = " + product + ": die Hälfte von " + with(a, b, side, 10) + " = " +
               n(10 * other) + ".";
    }
}

std::string derived(int a, int b) {
    const int side = steps(a) <= steps(b) ? 0 : 1;
    const int f = side == 0 ? a : b;
    const int other = side == 0 ? b : a;
    const Split s = splitOf(f);
    const std::string part1 = with(a, b, side, s.first);
    const std::string part2 = s.second == 1 ? n(other) : with(a, b, side, s.second);
    const std::string op = s.minus ? std::string(kMinus) : std::string(" + ");
    return n(a) + std::string(kTimes) + n(b) + " = " + part1 + op + part2 + " = " +
           n(s.first * other) + op + n(s.second * other) + " = " + n(a * b) + ".";
}

} // namespace

std::string hintSentence(int a, int b) {
    std::string sentence;
    if (a == b) sentence = "Eine Quadratzahl: ";
    for (int coreFactor : {1, 10, 2, 5}) {
        if (a == coreFactor) return sentence + core(a, b, 0);
        if (b == coreFactor) return sentence + core(a, b, 1);
    }
    return sentence + derived(a, b);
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
        } else {
            out += sentence[i++];
        }
    }
    return out;
}

} // namespace kalumo
