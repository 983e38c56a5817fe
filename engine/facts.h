// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "datafiles.h"

namespace kalumo {

// Fact index i (0..99) is also the fact's line in the score file. Its factors
// are i div 10 and i mod 10, a 0 standing for 10: index 0 is 10 x 10.
struct Factors {
    int a;
    int b;
};

constexpr Factors factors(int index) {
    const int a = index / 10;
    const int b = index % 10;
    return {a == 0 ? 10 : a, b == 0 ? 10 : b};
}

constexpr int factIndex(int a, int b) {
    return (a % 10) * 10 + b % 10;
}

// A fact belongs to every row that one of its factors names.
inline bool enabled(const RowFlags& rowEnabled, int a, int b) {
    return rowEnabled[a] || rowEnabled[b];
}

} // namespace kalumo
