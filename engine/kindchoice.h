// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "choice.h"
#include "clock.h"
#include "draw.h"
#include "kinds.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kalumo {

// Every kind's scores by line; the facts with 0 take the first 31 entries
// of theirs and leave the rest empty.
using KindScores = std::array<ScoreTable, kKindCount>;

// A kind's score file as the choice reads it: without a file (a kind never
// played) every fact at 0; otherwise its lines, where a line that is no
// number has no score and takes no part.
ScoreTable scoreTableOf(Kind kind, const std::optional<std::string>& bytes);

// The order in which a game asks its kinds, one turn each, over and over.
// Not the weakest of all: a kind just chosen starts at 0 everywhere and
// would be asked alone for weeks. Multiplication and division have two
// turns in a round each, as a fact and its division are learnt together;
// the 31 facts with 0 follow three rules and have one, so that they stay
// present without crowding out the table (a fifth of a game beside both,
// a third beside one). A round is "mal, geteilt, mal, geteilt, null" with
// the kinds not chosen, or without a fact asked, left out. A fixed order
// keeps the share in the shortest game, whatever the random draws.
std::vector<Kind> kindTurns(const KindsChosen& kinds, const RowFlags& timesRows);

// Which fact a game asks next, across its kinds. The kind comes first, by
// turn; then, within that kind, exactly today's choice (choice.h): the
// lowest score of the kind's asked facts as the last scan found it, and a
// draw among those below it + 2 (or what another DrawPolicy lets through).
// A scan happens at the game's start and after each right answer, for every
// kind. The missed fact asked again is the game's (game.h), not the choice's.
class KindChoice {
public:
    // kalumo::Error (German) when the choice asks no fact at all.
    KindChoice(const KindsChosen& kinds, const RowFlags& timesRows);

    void scan(const KindScores& scores);
    // `game` is what the draw sees of the game (draw.h).
    Fact next(const KindScores& scores, Random& random, const DrawPolicy& draw = weakestFirst(),
              const GameState& game = {});
    // `scores` as they are after the answer's step.
    void answered(const Fact& fact, bool right, const KindScores& scores);

    // What a draw of this kind picks from now.
    FactSet pool(Kind kind, const KindScores& scores, const DrawPolicy& draw = weakestFirst(),
                 const GameState& game = {}) const;
    const std::vector<Kind>& turns() const { return turns_; }

private:
    KindsChosen kinds_;
    RowFlags timesRows_;
    std::vector<Kind> turns_;
    std::size_t turn_ = 0;
    std::array<int, kKindCount> lowest_{kNoScore, kNoScore, kNoScore};
};

// Why a game cannot start from such a choice.
inline constexpr std::string_view kNothingToAsk =
    "Es ist keine Aufgabe zum Üben ausgewählt. Bitte in den Einstellungen mindestens eine "
    "Reihe ankreuzen oder die Aufgaben mit 0 wählen.";

} // namespace kalumo
