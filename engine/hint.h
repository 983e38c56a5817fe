// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>

namespace kalumo {

// One sentence that builds a × b (both 1..10) from a fact that is easier to
// know, ending in the product, with "·" for times:
//  - a square says so first;
//  - a factor 1, 10, 2 or 5 (looked for in this order, either side) is a core
//    fact and is explained itself: one times, a nought added, the double,
//    half of ten times;
//  - otherwise the factor nearer to a core one is split, the first on a tie:
//    3 = 2 + 1, 6 = 5 + 1, 9 = 10 − 1, then 4 = 2 + 2, 7 = 5 + 2, 8 = 10 − 2.
std::string hintSentence(int a, int b);

// What a calm correction asks for: "Tippe 12 ein."
std::string typeTheProduct(int product);

// A text with sums as a screen reader should say it ("mal", "plus", "minus",
// "gleich").
std::string spokenSums(const std::string& text);

} // namespace kalumo
