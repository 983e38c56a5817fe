// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "kindgame.h"

#include "kindhint.h"

#include <algorithm>

namespace kalumo {

namespace {

std::size_t at(Kind kind) {
    return static_cast<std::size_t>(kindNumber(kind));
}

} // namespace

Window::HintView kindHintView(const Fact& fact, const FactSet& knownTimes) {
    const bool sure = fact.kind == Kind::Division &&
                      knownTimes[static_cast<std::size_t>(multiplicationOf(fact).line)];
    const std::vector<HintStep> steps = kindHint(fact, sure);
    Window::HintView view;
    view.visible = true;
    // Each step on a line of its own: a wrap inside "5 · 7" would part a term.
    for (const auto& step : steps) {
        view.sentence.append(view.sentence.empty() ? "" : "\n").append(step.sentence);
        view.spoken.append(view.spoken.empty() ? "" : " ").append(step.spoken);
    }
    // A division's dots in rows of its divisor, as the division walks them.
    view.picture = steps.front().picture;
    return view;
}

std::optional<KindsChosen> KindGame::chosen(const KindsChosen& kinds) {
    if (kinds.times && !kinds.division && !kinds.zero) return std::nullopt;
    return kinds;
}

KindGame::KindGame(const KindsChosen& kinds, const RowFlags& timesRows)
    : kinds_(kinds), choice_(KindChoice(kinds, timesRows)) {}

KindGame::KindGame(const KindsChosen& kinds, PathChoice path)
    : kinds_(kinds), choice_(std::move(path)) {}

void KindGame::load(const ChildFolder& folder, const ScoreTable& times) {
    for (Kind kind : kKinds) {
        if (kind == Kind::Times || !kinds_.has(kind)) continue;
        const ReadResult read = folder.read(scoreRule(kind).name);
        // Mended before play: a file still missing is a kind never played.
        scores_[at(kind)] = scoreTableOf(kind, read.error == 0 ? std::optional(read.bytes)
                                                               : std::optional<std::string>());
    }
    std::visit([&](auto& choice) { choice.scan(all(times)); }, choice_);
}

KindScores KindGame::all(const ScoreTable& times) const {
    KindScores all = scores_;
    all[at(Kind::Times)] = times;
    return all;
}

Fact KindGame::next(const ScoreTable& times, Random& random, const DrawPolicy& draw,
                    const GameState& game) {
    // The path draws among its open facts as one set, without turns of kinds.
    if (auto* path = std::get_if<PathChoice>(&choice_)) return path->next(all(times), random);
    return std::get<KindChoice>(choice_).next(all(times), random, draw, game);
}

std::optional<int> KindGame::score(const Fact& fact, const ScoreTable& times) const {
    return all(times)[at(fact.kind)][static_cast<std::size_t>(fact.line)];
}

ScoreStep KindGame::keep(const Fact& fact, int score, int change) {
    if (fact.kind != Kind::Times) scores_[at(fact.kind)][static_cast<std::size_t>(fact.line)] = score;
    return {scoreRule(fact.kind).name, fact.line, change};
}

void KindGame::answered(const Fact& fact, bool right, const ScoreTable& times) {
    std::visit([&](auto& choice) { choice.answered(fact, right, all(times)); }, choice_);
}

std::string KindGame::played() const {
    if (const auto* path = std::get_if<PathChoice>(&choice_)) return path->played();
    // The kinds with a turn: a chosen one without a fact asked is not played.
    const auto& turns = std::get<KindChoice>(choice_).turns();
    std::string words;
    for (Kind kind : kKinds)
        if (std::find(turns.begin(), turns.end(), kind) != turns.end())
            words.append(words.empty() ? "" : "+").append(kindWord(kind));
    return words;
}

} // namespace kalumo
