// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfolder.h"
#include "clock.h"
#include "draw.h"
#include "kindchoice.h"
#include "kinds.h"
#include "path.h"
#include "window.h"

#include <optional>
#include <string>
#include <variant>

namespace kalumo {

// A child's game over the kinds a teacher chose beside the Malaufgaben: the
// kind by turn, the weakest fact within it (kindchoice.h), and each kind's
// scores as the game changes them. The multiplication scores stay where the
// game keeps them (its list), so that a game of the Malaufgaben alone is no
// KindGame at all and plays exactly as it always did.
class KindGame {
public:
    // The child's choice, when it asks more than the Malaufgaben alone; a
    // damaged choice (set aside before play) is the Malaufgaben alone.
    static std::optional<KindsChosen> chosen(const KindsChosen& kinds);

    // kalumo::Error (kNothingToAsk) when the choice asks no fact.
    KindGame(const KindsChosen& kinds, const RowFlags& timesRows);
    // On the learning path: the facts it opened, all kinds as one set (the
    // rows are not read); `kinds` are those whose score files it reads.
    KindGame(const KindsChosen& kinds, PathChoice path);

    // The kinds' score files as they are at the game's start.
    void load(const ChildFolder& folder, const ScoreTable& times);

    Fact next(const ScoreTable& times, Random& random, const DrawPolicy& draw = weakestFirst(),
              const GameState& game = {});
    std::optional<int> score(const Fact& fact, const ScoreTable& times) const;
    // The fact's score as the game stepped it (+1 or -1), kept here for the
    // kinds beside the multiplication; the step for the save.
    ScoreStep keep(const Fact& fact, int score, int change);
    // After the answer's step: a right one scans every kind again.
    void answered(const Fact& fact, bool right, const ScoreTable& times);

    // The kinds this game asks, as the game log names them: "mal+geteilt+null".
    std::string played() const;

private:
    KindScores all(const ScoreTable& times) const;

    KindsChosen kinds_;
    std::variant<KindChoice, PathChoice> choice_;
    KindScores scores_{};
};

// A calm correction's hint of any kind, as the window shows it: the dots of
// its first sentence (a division's as rows of its divisor), none for a fact
// with 0. `knownTimes`
// are the multiplication facts the child knows by heart, by line of
// basis.lrn: the report's to say, from days of answers, and unknown (none)
// until read.
Window::HintView kindHintView(const Fact& fact, const FactSet& knownTimes);

} // namespace kalumo
