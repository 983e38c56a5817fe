// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "dotpicture.h"

#include <string>

namespace kalumo {

// How a hint builds a × b (both 1..10) from a fact that is easier to know.
// The sentence and the picture are both read from it, so they tell the same:
//  - a square says so first;
//  - a factor 1, 10, 2 or 5 (looked for in this order, either side) is a core
//    fact and is explained itself: one times, ten times as tens, the double,
//    half of ten times;
//  - otherwise the factor nearer to a core one is split, the first on a tie:
//    3 = 2 + 1, 6 = 5 + 1, 9 = 10 − 1, then 4 = 2 + 2, 7 = 5 + 2, 8 = 10 − 2.
// The picture is a rows of b, but one times is one row, as "einmal 7" reads;
// a split of a cuts rows, a split of b columns.
struct HintPlan {
    enum class Way { One, Ten, Double, Half, Split };
    int a = 0, b = 0;
    Way way = Way::One;
    // The factor explained or split: 0 for a (the rows), 1 for b (the columns).
    int side = 0;
    DotPicture picture;
};

HintPlan hintPlan(int a, int b);

// The plan as one sentence ending in the product, with "·" for times:
// "3 · 4 = 2 · 4 + 4 = 8 + 4 = 12." Each term of the sum is a part of the
// picture: "2 · 4" its rows × columns, "4" a single row or column.
std::string hintSentence(const HintPlan& plan);
std::string hintSentence(int a, int b);

// What a calm correction asks for: "Tippe 12 ein."
std::string typeTheProduct(int product);

// A text with sums as a screen reader should say it ("mal", "plus", "minus",
// "gleich", "geteilt durch"), its colons as the pauses they are.
std::string spokenSums(const std::string& text);

} // namespace kalumo
