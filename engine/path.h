// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "choice.h"
#include "clock.h"
#include "kindchoice.h"
#include "kinds.h"
#include "pathfile.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

// The learning path: the Einmaleins in the order German schools teach it,
// the core facts first, those derived from them after, and each division
// once its multiplication is known by heart.
inline constexpr std::array<std::string_view, kStages> kStageNames{
    "Mit 1, 2 und 10", "Mit 5 und mit 0", "Quadratzahlen", "Nachbaraufgaben", "Die letzten"};

// The stage a fact belongs to: a multiplication by its factors (the first
// stage whose rule takes it), a division by its multiplication, every fact
// with 0 to Stufe 2.
int stageOf(const Fact& fact);

// Per kind, what the answer log says of each fact (by line of the kind's
// score file): known by heart by the report's rule, and ever answered right.
struct FactMarks {
    std::array<bool, kFacts> known{};
    std::array<bool, kFacts> everRight{};
};
using PathMarks = std::array<FactMarks, kKindCount>;

// The kinds a teacher leaves out of the path; the Malaufgaben are its spine
// and always on it.
struct PathKinds {
    bool division = true;
    bool zero = true;
};
PathKinds pathKinds(const KindsChosen& kinds);

// Where the child is, for the start screen: "Stufe 2 von 5. Mit 5 und mit 0."
Saying whereOnPath(int stage);
// The result page's greeting of a stage just opened ("Neu: die
// Fünferaufgaben und die Aufgaben mit 0!"), heard without its colon.
Saying stageNews(int stage, const PathKinds& kinds);
// The five stages in one line, for the teacher's settings.
Saying stagesOverview();

// The open facts of each kind (the facts with 0 in the first 31 entries).
using OpenFacts = std::array<std::array<bool, kFacts>, kKindCount>;
OpenFacts openFacts(const PathRecord& path, const PathKinds& kinds);
int openCount(const OpenFacts& open);
// Open facts not yet known by heart, in the path's order.
std::vector<Fact> openNotKnown(const OpenFacts& open, const PathMarks& marks);

// A stage opens when at least this share of the facts open so far is known.
inline constexpr int kOpenPercent = 80;

// The path raised by what the child knows on `today`: the start stage and
// every stage below it open; then, step by step, the next stage opens
// while at least kOpenPercent of the facts open so far are known, up to
// the last stage, and with each step the division of each known open
// multiplication. Nothing is ever closed: a fact that falls back leaves
// its stage and its division open.
PathRecord raisePath(const PathRecord& stored, const PathMarks& marks, const PathKinds& kinds,
                     long long today);

// How many more open facts must be known for the next stage to open; 0
// when no stage is left to open.
int stillToKnow(const PathRecord& path, const PathMarks& marks, const PathKinds& kinds);

// At most this many open facts never answered right enter a game.
inline constexpr int kNewPerGame = 4;
// About one problem in this many is one of them.
inline constexpr int kNewEvery = 4;

// The game's choice on the path. At its start: the new facts (open, never
// right; lowest stage first, then by kind and line) and the facts answered
// right before. Each fourth draw, beginning with the first, takes a new
// fact; the others the facts answered right before, weakest first by
// today's rule (lowest score + 2), all kinds as one set. Without facts
// right before (a first game) every draw is a new one. The missed fact
// asked again is the game's, as in every game; its turn counts as a draw.
class PathChoice {
public:
    // kalumo::Error (kNothingToAsk) when nothing is open.
    PathChoice(const OpenFacts& open, const PathMarks& marks);

    void scan(const KindScores& scores);
    Fact next(const KindScores& scores, Random& random);
    void answered(const Fact& fact, bool right, const KindScores& scores);

    // What the draws take from as the last scan left it, for anyone who
    // tells in advance: the new facts and the weakest of those right before.
    OpenFacts pool(const KindScores& scores) const;

    const std::vector<Fact>& newFacts() const { return new_; }
    const std::vector<Fact>& knownFacts() const { return before_; }
    // The kinds with a fact in the game, as the game log names them.
    std::string played() const;

private:
    Fact drawAmong(const std::vector<Fact>& facts, int lowest, const KindScores& scores,
                   Random& random) const;

    std::vector<Fact> new_;
    std::vector<Fact> before_;
    int lowestNew_ = kNoScore;
    int lowestBefore_ = kNoScore;
    long long draws_ = 0;
};

// The lowest score among `facts`; kNoScore when none has one.
int lowestScore(const std::vector<Fact>& facts, const KindScores& scores);

} // namespace kalumo
