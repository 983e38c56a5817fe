// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childdata.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kalumo::report {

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

// A fact's place in the table: first factor down, second across, 1..10.
int tableOrder(int index);

// The first `limit` of `facts` (score lines) by `urgency(fact)`, a tuple led
// by the fact's score, lowest first and in table order among equals; a run
// of equals that would cross the limit ends the list as a tie instead.
template <typename Urgency>
Ranking rankFacts(std::vector<int> facts, Urgency&& urgency, std::size_t limit) {
    std::stable_sort(facts.begin(), facts.end(), [&](int x, int y) {
        const auto kx = urgency(x);
        const auto ky = urgency(y);
        return kx != ky ? kx < ky : tableOrder(x) < tableOrder(y);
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

// The numbers a child's page shows, derived from what could be read.
// The games' totals are in ChildData::games.
struct Summary {
    std::array<bool, 100> enabled{};
    // The facts the next game draws from, as the game decides.
    std::array<bool, 100> next{};
    int nextCount = 0;
    int nextLowest = 0; // the lowest score among them
    // Facts of `next`: the lowest score first, then the most misses among
    // the last three answers, then the slowest (no time counting as 3 s).
    Ranking practise;     // at most 10
    Ranking weakFive;     // the same, at most 5, for the class overview
    int knownAll = 0;     // facts known by heart
    int knownEnabled = 0; // ... among the enabled ones
    // Facts answered right, the slowest (by median) first, at most 10.
    std::vector<int> slowest;
    // Slow everywhere, also where a fact needs no thought: see slowEverywhere.
    bool suggestPace = false;
};

Summary summarise(const ChildData& child);

// Whether a child answers slowly everywhere, even at · 1 and · 10: then the
// time is more likely spent hearing the problem or typing than at the facts.
// At least kEasyFactsNeeded facts with a factor 1 or 10 and kFactsNeeded
// facts in all have a median; the easy ones' median of medians and three in
// four of all lie above kQuickMs (each answer less its own extra time).
inline constexpr int kEasyFactsNeeded = 3;
inline constexpr int kFactsNeeded = 10;
bool slowEverywhere(const AnswerHistory& answers);

// The median of the children's median times of a fact, and of how many
// children; `children` is 0 where none has answered the fact right.
struct ClassTempo {
    int medianMs = 0;
    int children = 0;
};
std::array<ClassTempo, 100> classMedians(const std::vector<ChildData>& children);

// Whether a child has played at all: a game or an answer on record.
bool hasPlayed(const ChildData& child);

// The figures of the page before the children's: only children who have
// played count; the others are listed by name.
struct ClassSummary {
    std::vector<std::size_t> played;    // indices into the children, in their order
    std::vector<std::size_t> notPlayed; // the same, of those without a game
    // How many of the children who played draw each fact in their next game.
    std::array<int, 100> drawnBy{};
    std::array<ClassTempo, 100> medians{};
    // The class's slowest facts by their median, at most 10, slowest first.
    std::vector<int> slowest;
};
ClassSummary summariseClass(const std::vector<ChildData>& children,
                            const std::vector<Summary>& summaries);

// Labels along an axis, each `widths[i]` wide and centred on `centres[i]`
// (ascending): which of them can be drawn without any two touching, with
// `gap` between them. The first and the last are always among them.
std::vector<bool> labelsThatFit(const std::vector<double>& centres,
                                const std::vector<double>& widths, double gap);

} // namespace kalumo::report
