// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "choice.h"

#include "facts.h"

#include <algorithm>

namespace kalumo {

int lowestEnabledScore(const ScoreTable& scores, const RowFlags& rowEnabled) {
    int lowest = kNoScore;
    for (int i = 0; i < kFacts; ++i) {
        const auto [a, b] = factors(i);
        const auto& score = scores[static_cast<std::size_t>(i)];
        if (score && enabled(rowEnabled, a, b)) lowest = std::min(lowest, *score);
    }
    return lowest;
}

FactSet nextDraw(const ScoreTable& scores, const RowFlags& rowEnabled) {
    return drawFrom(scores, rowEnabled, lowestEnabledScore(scores, rowEnabled));
}

FactSet drawFrom(const ScoreTable& scores, const RowFlags& rowEnabled, int lowest) {
    FactSet pool{};
    bool any = false;
    for (int pass = 0; pass < 2 && !any; ++pass) {
        for (int i = 0; i < kFacts; ++i) {
            const auto [a, b] = factors(i);
            const auto& score = scores[static_cast<std::size_t>(i)];
            // The second pass is the game's way out when nothing qualifies.
            pool[static_cast<std::size_t>(i)] = score && enabled(rowEnabled, a, b) &&
                                                (pass == 1 || drawable(*score, lowest));
            any = any || pool[static_cast<std::size_t>(i)];
        }
    }
    return pool;
}

} // namespace kalumo
