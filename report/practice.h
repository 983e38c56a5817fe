// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childdata.h"
#include "kinds.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <tuple>
#include <vector>

namespace kalumo::report {

// What the child practises now: the kinds the next game asks. Every page
// that tells it asks here, so that whatever comes to decide it decides it
// everywhere; today it is aufgaben.txt (ChildData::kinds).
KindsChosen practises(const ChildData& child);

// A fact's score as the game reads it: a kind without its file at 0.
std::optional<int> gameScore(const ChildData& child, const Fact& fact);
// A fact's answers, of whatever kind.
const FactTempo& tempoOf(const ChildData& child, const Fact& fact);

// One kind's facts the next game draws from, as the game decides.
struct Draw {
    std::array<bool, kFacts> facts{}; // by line of the kind's score file
    int count = 0;
    int lowest = 0; // the lowest score among them
};
using Draws = std::array<Draw, kKindCount>;

// Each kind's draw by the game's own rule (kindchoice.h, or path.h for a
// child on the learning path) from the scores as the game reads them (a
// kind without its file at 0 everywhere); nothing for a kind the child
// does not practise.
Draws nextDraws(const ChildData& child);

// Facts in the order they most need practice, as far as anything tells them
// apart. Where the list would have to pick some of a run of facts that
// nothing tells apart, it stops and `tie` says how many there are instead.
struct Ranking {
    struct Tie {
        int facts = 0;
        int score = 0;
    };
    std::vector<int> facts;
    std::optional<Tie> tie;
};

// The first `limit` of `facts` (score lines) by `urgency(fact)`, a tuple led
// by the fact's score, lowest first and by `order` among equals; a run of
// equals that would cross the limit ends the list as a tie instead.
template <typename Urgency, typename Order>
Ranking rankFacts(std::vector<int> facts, Urgency&& urgency, std::size_t limit, Order&& order) {
    std::stable_sort(facts.begin(), facts.end(), [&](int x, int y) {
        const auto kx = urgency(x);
        const auto ky = urgency(y);
        return kx != ky ? kx < ky : order(x) < order(y);
    });
    Ranking r;
    for (std::size_t first = 0; first < facts.size() && r.facts.size() < limit;) {
        std::size_t end = first + 1;
        while (end < facts.size() && urgency(facts[end]) == urgency(facts[first]))
            ++end;
        if (r.facts.size() + (end - first) > limit && end - first > 1) {
            r.tie = Ranking::Tie{static_cast<int>(end - first), std::get<0>(urgency(facts[first]))};
            break;
        }
        r.facts.insert(r.facts.end(), facts.begin() + static_cast<std::ptrdiff_t>(first),
                       facts.begin() + static_cast<std::ptrdiff_t>(end));
        first = end;
    }
    return r;
}

// The facts of the draws in the order they most need practice: within a
// kind the lowest score first, then the most misses among the last three
// answers, then the slowest (no time counting as kQuickMs), then in the
// order of the kind's map; the kinds in the game's turns (kindTurns). Each
// kind has its share of the places as the turns give them; a kind whose
// draw is listed whole leaves the rest of its share to the others. Where a
// kind would have to pick some of a run of equals, its list ends there and
// `ties` says how many there are.
struct Practice {
    std::vector<Fact> facts;
    std::array<std::optional<Ranking::Tie>, kKindCount> ties{};

    const std::optional<Ranking::Tie>& tie(Kind kind) const {
        return ties[static_cast<std::size_t>(kindNumber(kind))];
    }
    bool tied() const;
};
Practice practiceOrder(const ChildData& child, const Draws& draws, std::size_t places);

// The order of a kind's facts on its map, for facts that nothing else
// tells apart: a multiplication by its factors, a division by divisor
// then result, a fact with 0 by its line.
int mapOrder(const Fact& fact);

} // namespace kalumo::report
