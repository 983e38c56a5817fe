// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "choice.h"
#include "kinds.h"
#include "state.h"

namespace kalumo {

// What a draw sees when it asks which facts it may take.
struct DrawInput {
    // The game as it stands: its settings, rows and counters; the open fact
    // is the one answered last.
    const GameState& game;
    // The kind whose turn it is: Kind::Times in a game of the Malaufgaben.
    Kind kind;
    // That kind's scores by line (for the facts with 0 the first 31); a line
    // the game does not ask has none.
    const ScoreTable& scores;
    // The rows that let a line through (every row for a kind beside the
    // multiplication, whose asked facts are told by `scores` alone).
    const RowFlags& rows;
    // The lowest score of the asked facts as the last scan found it.
    int lowestScore;
};

// Which facts the next draw may choose from. The game draws a line of the
// kind's whole list at random until it meets one of the set this returns, so
// the set must hold at least one fact the game asks; the fact drawn is then
// asked, scored and logged as every other. A learning path implements this
// to lead the child through the facts in an order of its own; everything
// else of the game (the turns of the kinds, the missed fact asked again, the
// scores) stays as it is.
class DrawPolicy {
public:
    virtual ~DrawPolicy() = default;
    // By default the weakest facts: those asked whose score is below the
    // last scan's lowest + 2 (choice.h, drawFrom).
    virtual FactSet drawable(const DrawInput& input) const;
};

// The default draw, shared by every game that has no other.
const DrawPolicy& weakestFirst();

} // namespace kalumo
