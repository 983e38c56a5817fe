// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "path.h"

#include "errors.h"
#include "facts.h"

#include <algorithm>

namespace kalumo {

namespace {

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

std::size_t at(Kind kind) {
    return at(kindNumber(kind));
}

bool core(int factor) {
    return factor == 1 || factor == 2 || factor == 10;
}

// Stages open: those reached, and never fewer than the teacher's start.
int stagesOpen(const PathRecord& path) {
    return std::clamp(std::max(path.stagesReached(), path.start), 1, kStages);
}

struct Counts {
    int open = 0;
    int known = 0;
};

Counts counted(const OpenFacts& open, const PathMarks& marks) {
    Counts c;
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line)
            if (open[at(kind)][at(line)]) {
                ++c.open;
                if (marks[at(kind)].known[at(line)]) ++c.known;
            }
    return c;
}

// The fewest known facts among `open` that let the next stage open.
int knownNeeded(int open) {
    return (open * kOpenPercent + 99) / 100;
}

// Each division whose multiplication is open and known opens, for good.
void openDivisions(PathRecord& path, const PathMarks& marks, const PathKinds& kinds) {
    if (!kinds.division) return;
    const int stages = stagesOpen(path);
    for (int line = 0; line < kFacts; ++line)
        if (stageOf({Kind::Times, line}) <= stages && marks[at(Kind::Times)].known[at(line)])
            path.divisions[at(line)] = true;
}

std::vector<Fact> inPathOrder(std::vector<Fact> facts) {
    std::stable_sort(facts.begin(), facts.end(), [](const Fact& x, const Fact& y) {
        const int sx = stageOf(x), sy = stageOf(y);
        if (sx != sy) return sx < sy;
        if (x.kind != y.kind) return kindNumber(x.kind) < kindNumber(y.kind);
        return x.line < y.line;
    });
    return facts;
}

std::optional<int> scoreOf(const Fact& fact, const KindScores& scores) {
    return scores[at(fact.kind)][at(fact.line)];
}

} // namespace

int stageOf(const Fact& fact) {
    if (fact.kind == Kind::Zero) return 2;
    const auto [a, b] = factors(fact.line); // a division by its multiplication's line
    if (core(a) || core(b)) return 1;
    if (a == 5 || b == 5) return 2;
    if (a == b) return 3;
    if ((a == 7 && b == 8) || (a == 8 && b == 7)) return 5;
    return 4;
}

PathKinds pathKinds(const KindsChosen& kinds) {
    return {kinds.division, kinds.zero};
}

Saying whereOnPath(int stage) {
    Saying s;
    s.words("Stufe ").number(stage).words(" von ").number(kStages).words(". ");
    s.words(kStageNames[at(std::clamp(stage, 1, kStages) - 1)]).words(".");
    return s;
}

Saying stageNews(int stage, const PathKinds& kinds) {
    Saying s;
    s.shown = "Neu: ";
    s.spoken = "Neu sind ";
    switch (stage) {
    case 1:
        s.words("die Einer-, Zweier- und Zehneraufgaben!");
        s.spoken = "Neu sind die Einer, Zweier und Zehneraufgaben!";
        break;
    case 2:
        s.words(kinds.zero ? "die Fünferaufgaben und die Aufgaben mit 0!" : "die Fünferaufgaben!");
        break;
    case 3:
        s.words("die Quadratzahlen!");
        break;
    case 4:
        s.words("die Nachbaraufgaben!");
        break;
    default:
        s.words("die letzten zwei, ").number(7).times().number(8).words(" und ");
        s.number(8).times().number(7).words("!");
        break;
    }
    return s;
}

Saying stagesOverview() {
    Saying s;
    s.words("Stufe 1 mit 1, 2 und 10, Stufe 2 mit 5 und mit 0, Stufe 3 Quadratzahlen, "
            "Stufe 4 Nachbaraufgaben, Stufe 5 die letzten")
        .reason();
    s.number(7).times().number(8).words(" und ").number(8).times().number(7).words(".");
    return s;
}

OpenFacts openFacts(const PathRecord& path, const PathKinds& kinds) {
    OpenFacts open{};
    const int stages = stagesOpen(path);
    for (int line = 0; line < kFacts; ++line) {
        open[at(Kind::Times)][at(line)] = stageOf({Kind::Times, line}) <= stages;
        open[at(Kind::Division)][at(line)] = kinds.division && path.divisions[at(line)];
    }
    for (int line = 0; line < kZeroFacts; ++line)
        open[at(Kind::Zero)][at(line)] = kinds.zero && stages >= 2;
    return open;
}

int openCount(const OpenFacts& open) {
    return counted(open, PathMarks{}).open;
}

std::vector<Fact> openNotKnown(const OpenFacts& open, const PathMarks& marks) {
    std::vector<Fact> facts;
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line)
            if (open[at(kind)][at(line)] && !marks[at(kind)].known[at(line)])
                facts.push_back({kind, line});
    return inPathOrder(std::move(facts));
}

PathRecord raisePath(const PathRecord& stored, const PathMarks& marks, const PathKinds& kinds,
                     long long today) {
    PathRecord path = stored;
    while (path.stagesReached() < std::max(path.start, 1))
        path.reached.push_back(today);
    for (;;) {
        // Judged on the facts open before this step: the divisions it opens
        // count from the next on, so that a child who knows Stufe 1 by
        // heart goes on to Stufe 2 and to Stufe 1's divisions together.
        const Counts c = counted(openFacts(path, kinds), marks);
        const int next = path.stagesReached() + 1;
        const bool opens = next <= path.last && next <= kStages && c.known >= knownNeeded(c.open);
        openDivisions(path, marks, kinds);
        if (!opens) break;
        path.reached.push_back(today);
    }
    return path;
}

int stillToKnow(const PathRecord& path, const PathMarks& marks, const PathKinds& kinds) {
    if (stagesOpen(path) >= std::min(path.last, kStages)) return 0;
    const Counts c = counted(openFacts(path, kinds), marks);
    return std::max(0, knownNeeded(c.open) - c.known);
}

int lowestScore(const std::vector<Fact>& facts, const KindScores& scores) {
    int lowest = kNoScore;
    for (const Fact& fact : facts)
        if (const auto score = scoreOf(fact, scores); score && *score < lowest) lowest = *score;
    return lowest;
}

PathChoice::PathChoice(const OpenFacts& open, const PathMarks& marks) {
    std::vector<Fact> never;
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line) {
            if (!open[at(kind)][at(line)]) continue;
            (marks[at(kind)].everRight[at(line)] ? before_ : never).push_back({kind, line});
        }
    never = inPathOrder(std::move(never));
    if (never.size() > static_cast<std::size_t>(kNewPerGame)) never.resize(kNewPerGame);
    new_ = std::move(never);
    if (new_.empty() && before_.empty()) throw Error(std::string(kNothingToAsk));
}

void PathChoice::scan(const KindScores& scores) {
    lowestNew_ = lowestScore(new_, scores);
    lowestBefore_ = lowestScore(before_, scores);
}

Fact PathChoice::drawAmong(const std::vector<Fact>& facts, int lowest, const KindScores& scores,
                           Random& random) const {
    std::vector<Fact> from;
    for (const Fact& fact : facts)
        if (const auto score = scoreOf(fact, scores); score && drawable(*score, lowest))
            from.push_back(fact);
    // Every score at kNoScore + 2 or above: today's choice takes them all.
    if (from.empty())
        for (const Fact& fact : facts)
            if (scoreOf(fact, scores)) from.push_back(fact);
    if (from.empty()) throw Error(std::string(kNothingToAsk));
    return from[at(random.draw(static_cast<int>(from.size())))];
}

OpenFacts PathChoice::pool(const KindScores& scores) const {
    OpenFacts taken{};
    for (const Fact& fact : new_)
        taken[at(fact.kind)][at(fact.line)] = true;
    for (const Fact& fact : before_)
        if (const auto score = scoreOf(fact, scores); score && drawable(*score, lowestBefore_))
            taken[at(fact.kind)][at(fact.line)] = true;
    return taken;
}

Fact PathChoice::next(const KindScores& scores, Random& random) {
    const bool newTurn = draws_ % kNewEvery == 0;
    ++draws_;
    const bool takeNew = !new_.empty() && (newTurn || before_.empty());
    return takeNew ? drawAmong(new_, lowestNew_, scores, random)
                   : drawAmong(before_, lowestBefore_, scores, random);
}

void PathChoice::answered(const Fact&, bool right, const KindScores& scores) {
    if (right) scan(scores);
}

std::string PathChoice::played() const {
    std::string words;
    for (Kind kind : kKinds) {
        const auto ofKind = [kind](const Fact& f) { return f.kind == kind; };
        if (std::any_of(new_.begin(), new_.end(), ofKind) ||
            std::any_of(before_.begin(), before_.end(), ofKind))
            words.append(words.empty() ? "" : "+").append(kindWord(kind));
    }
    return words;
}

} // namespace kalumo
