// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "practice.h"

#include "facts.h"
#include "kindchoice.h"
#include "path.h"
#include "pathreport.h"
#include "tempo.h"

#include <algorithm>
#include <tuple>

namespace kalumo::report {

namespace {

std::size_t at(int n) {
    return static_cast<std::size_t>(n);
}

// The scores as the game reads them: a kind's missing file starts at 0.
KindScores gameScores(const ChildData& child) {
    KindScores scores{};
    scores[at(kindNumber(Kind::Times))] = child.scores;
    ScoreTable& division = scores[at(kindNumber(Kind::Division))];
    ScoreTable& zero = scores[at(kindNumber(Kind::Zero))];
    for (int line = 0; line < kFacts; ++line)
        division[at(line)] = child.divisionPresent ? child.divisionScores[at(line)] : 0;
    for (int line = 0; line < kZeroFacts; ++line)
        zero[at(line)] = child.zeroPresent ? child.zeroScores[at(line)] : 0;
    return scores;
}

Ranking rankKind(const ChildData& child, const KindScores& scores, Kind kind, const Draw& draw,
                 std::size_t limit) {
    std::vector<int> lines;
    for (int line = 0; line < factCount(kind); ++line)
        if (draw.facts[at(line)]) lines.push_back(line);
    const ScoreTable& table = scores[at(kindNumber(kind))];
    // What sets a fact apart from another of the draw, most urgent first: a
    // lower score, more recent misses, a slower median. A fact without a
    // time stands at the border of fluency: behind slow facts, before
    // fluent ones. A fact of the draw always has its score.
    const auto urgency = [&](int line) {
        const FactTempo& tempo = tempoOf(child, {kind, line});
        return std::tuple(table[at(line)].value_or(0), -tempo.recentMisses(),
                          -tempo.medianMs().value_or(kQuickMs));
    };
    return rankFacts(std::move(lines), urgency, limit,
                     [kind](int line) { return mapOrder({kind, line}); });
}

} // namespace

std::optional<int> gameScore(const ChildData& child, const Fact& f) {
    return gameScores(child)[at(kindNumber(f.kind))][at(f.line)];
}

const FactTempo& tempoOf(const ChildData& child, const Fact& f) {
    return f.kind == Kind::Times      ? child.answers.facts[at(f.line)]
           : f.kind == Kind::Division ? child.answers.division[at(f.line)]
                                      : child.answers.zero[at(f.line)];
}

KindsChosen practises(const ChildData& child) {
    KindsChosen kinds = child.kinds;
    // The path always asks the Malaufgaben, whatever the file says.
    if (child.path && child.path->follows) kinds.times = true;
    return kinds;
}

// On the path, the game's own choice of what it draws (path.h).
Draws pathDraws(const ChildData& child) {
    Draws draws{};
    const KindScores scores = gameScores(child);
    const OpenFacts open = openFacts(*child.path, pathKinds(practises(child)));
    if (openCount(open) == 0) return draws;
    PathChoice choice(open, pathMarksOf(child.answers));
    choice.scan(scores);
    const OpenFacts pool = choice.pool(scores);
    for (Kind kind : kKinds) {
        Draw& draw = draws[at(kindNumber(kind))];
        draw.facts = pool[at(kindNumber(kind))];
        for (int line = 0; line < factCount(kind); ++line) {
            if (!draw.facts[at(line)]) continue;
            const int score = scores[at(kindNumber(kind))][at(line)].value_or(0);
            draw.lowest = draw.count == 0 ? score : std::min(draw.lowest, score);
            ++draw.count;
        }
    }
    return draws;
}

Draws nextDraws(const ChildData& child) {
    if (child.path && child.path->follows) return pathDraws(child);
    Draws draws{};
    const KindsChosen kinds = practises(child);
    if (kindTurns(kinds, child.rowEnabled).empty()) return draws;
    const KindScores scores = gameScores(child);
    KindChoice choice(kinds, child.rowEnabled);
    choice.scan(scores);
    for (Kind kind : kKinds) {
        Draw& draw = draws[at(kindNumber(kind))];
        if (!kinds.has(kind)) continue;
        draw.facts = choice.pool(kind, scores);
        const ScoreTable& table = scores[at(kindNumber(kind))];
        for (int line = 0; line < factCount(kind); ++line) {
            if (!draw.facts[at(line)]) continue;
            const int score = *table[at(line)];
            draw.lowest = draw.count == 0 ? score : std::min(draw.lowest, score);
            ++draw.count;
        }
    }
    return draws;
}

bool Practice::tied() const {
    return std::any_of(ties.begin(), ties.end(), [](const auto& t) { return t.has_value(); });
}

Practice practiceOrder(const ChildData& child, const Draws& draws, std::size_t places) {
    Practice p;
    std::vector<Kind> turns;
    for (Kind kind : kindTurns(practises(child), child.rowEnabled))
        if (draws[at(kindNumber(kind))].count > 0) turns.push_back(kind);
    if (turns.empty()) return p;
    const KindScores scores = gameScores(child);

    // Each kind's share by the turns, then the places a kind listed whole
    // leaves empty given round again to those that could use them.
    std::array<std::size_t, kKindCount> share{};
    std::array<bool, kKindCount> whole{};
    std::array<Ranking, kKindCount> ranked{};
    const auto give = [&](std::size_t count) {
        std::size_t given = 0;
        for (std::size_t t = 0; given < count; ++t) {
            const auto k = at(kindNumber(turns[t % turns.size()]));
            if (whole[k]) continue;
            ++share[k];
            ++given;
        }
    };
    give(places);
    for (;;) {
        std::size_t spare = 0;
        for (Kind kind : kKinds) {
            const auto k = at(kindNumber(kind));
            if (whole[k] || share[k] == 0) continue;
            ranked[k] = rankKind(child, scores, kind, draws[k], share[k]);
            if (!ranked[k].tie && ranked[k].facts.size() < share[k]) {
                spare += share[k] - ranked[k].facts.size();
                share[k] = ranked[k].facts.size();
                whole[k] = true;
            }
        }
        const bool open = std::any_of(turns.begin(), turns.end(),
                                      [&](Kind kind) { return !whole[at(kindNumber(kind))]; });
        if (spare == 0 || !open) break;
        give(spare);
    }

    // Laid out in the turns, each kind's facts in its own order.
    std::array<std::size_t, kKindCount> next{};
    for (std::size_t t = 0, idle = 0; idle < turns.size(); ++t) {
        const auto k = at(kindNumber(turns[t % turns.size()]));
        if (next[k] < ranked[k].facts.size()) {
            p.facts.push_back({turns[t % turns.size()], ranked[k].facts[next[k]++]});
            idle = 0;
        } else {
            ++idle;
        }
    }
    for (Kind kind : kKinds) {
        const auto k = at(kindNumber(kind));
        if (ranked[k].tie) p.ties[k] = ranked[k].tie;
    }
    return p;
}

int mapOrder(const Fact& fact) {
    if (fact.kind == Kind::Zero) return fact.line;
    const auto [a, b] = factors(fact.line);
    // A division's line is that of a · b with b its divisor.
    return fact.kind == Kind::Times ? a * 100 + b : b * 100 + a;
}

} // namespace kalumo::report
