// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "kindchoice.h"

#include "convert.h"
#include "errors.h"
#include "linefile.h"

namespace kalumo {

namespace {

RowFlags allRows() {
    RowFlags rows;
    for (int row = 1; row <= 10; ++row)
        rows.set(row, true);
    return rows;
}

// A kind's scores in the shape today's choice reads, so that its rule is
// used as it is: a fact the game does not ask has no score there, and the
// rows then let every remaining one through. The multiplication facts keep
// their rows, which is today's choice exactly.
struct ChoiceInput {
    ScoreTable scores;
    RowFlags rows;
};

ChoiceInput inputOf(Kind kind, const KindScores& all, const KindsChosen& kinds,
                    const RowFlags& timesRows) {
    const ScoreTable& scores = all[static_cast<std::size_t>(kindNumber(kind))];
    if (kind == Kind::Times) return {scores, timesRows};
    ChoiceInput input{{}, allRows()};
    for (int line = 0; line < factCount(kind); ++line)
        if (asked({kind, line}, kinds, timesRows))
            input.scores[static_cast<std::size_t>(line)] = scores[static_cast<std::size_t>(line)];
    return input;
}

bool anyAsked(Kind kind, const KindsChosen& kinds, const RowFlags& timesRows) {
    for (int line = 0; line < factCount(kind); ++line)
        if (asked({kind, line}, kinds, timesRows)) return true;
    return false;
}

} // namespace

ScoreTable scoreTableOf(Kind kind, const std::optional<std::string>& bytes) {
    ScoreTable table{};
    const std::vector<std::string> lines = splitLines(bytes.value_or(startingScores(kind)));
    for (std::size_t line = 0; line < static_cast<std::size_t>(factCount(kind)); ++line)
        if (line < lines.size()) table[line] = parseInt(lines[line]);
    return table;
}

std::vector<Kind> kindTurns(const KindsChosen& kinds, const RowFlags& timesRows) {
    std::vector<Kind> turns;
    const auto take = [&](Kind kind) {
        if (anyAsked(kind, kinds, timesRows)) turns.push_back(kind);
    };
    take(Kind::Times);
    take(Kind::Division);
    take(Kind::Times);
    take(Kind::Division);
    take(Kind::Zero);
    return turns;
}

KindChoice::KindChoice(const KindsChosen& kinds, const RowFlags& timesRows)
    : kinds_(kinds), timesRows_(timesRows), turns_(kindTurns(kinds, timesRows)) {
    if (turns_.empty()) throw Error(std::string(kNothingToAsk));
}

void KindChoice::scan(const KindScores& scores) {
    for (Kind kind : kKinds) {
        const ChoiceInput input = inputOf(kind, scores, kinds_, timesRows_);
        lowest_[static_cast<std::size_t>(kindNumber(kind))] =
            lowestEnabledScore(input.scores, input.rows);
    }
}

FactSet KindChoice::pool(Kind kind, const KindScores& scores, const DrawPolicy& draw,
                         const GameState& game) const {
    const ChoiceInput input = inputOf(kind, scores, kinds_, timesRows_);
    return draw.drawable(
        {game, kind, input.scores, input.rows, lowest_[static_cast<std::size_t>(kindNumber(kind))]});
}

Fact KindChoice::next(const KindScores& scores, Random& random, const DrawPolicy& draw,
                      const GameState& game) {
    const Kind kind = turns_[turn_];
    turn_ = (turn_ + 1) % turns_.size();
    const FactSet from = pool(kind, scores, draw, game);
    bool any = false;
    for (int line = 0; line < factCount(kind); ++line)
        any = any || from[static_cast<std::size_t>(line)];
    // Only a score the game cannot read leaves a kind's pool empty; today's
    // draw would never end then.
    if (!any) throw Error(std::string(kNothingToAsk));
    // Drawn as today: a line of the whole file until one of the pool's.
    int line = 0;
    do {
        line = random.draw(factCount(kind));
    } while (!from[static_cast<std::size_t>(line)]);
    return {kind, line};
}

void KindChoice::answered(const Fact&, bool right, const KindScores& scores) {
    if (right) scan(scores);
}

} // namespace kalumo
