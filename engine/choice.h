// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "datafiles.h"

#include <array>
#include <optional>

namespace kalumo {

// What the next problem is drawn from, as one rule for the game and for
// anyone who wants to tell in advance. Unknown scores (a report that could
// not read a line) take no part; the game reads every score first.
using ScoreTable = std::array<std::optional<int>, kFacts>;
using FactSet = std::array<bool, kFacts>;

inline constexpr int kNoScore = 10000; // no enabled fact lies below this score

// The lowest score among enabled facts, kNoScore when none lies below it.
int lowestEnabledScore(const ScoreTable& scores, const RowFlags& rowEnabled);

// Whether an enabled fact at `score` is drawn when the lowest was `lowest`:
// anything below the lowest + 2.
constexpr bool drawable(int score, int lowest) {
    return static_cast<long long>(score) < static_cast<long long>(lowest) + 2;
}

// The facts a problem is drawn from, given the lowest enabled score found
// when the scores were last scanned: the enabled ones below it + 2; when
// none is (every enabled score at kNoScore + 2 or above), every enabled fact.
FactSet drawFrom(const ScoreTable& scores, const RowFlags& rowEnabled, int lowest);

// What the next game's first problem is drawn from: drawFrom with the
// lowest of these scores.
FactSet nextDraw(const ScoreTable& scores, const RowFlags& rowEnabled);

} // namespace kalumo
