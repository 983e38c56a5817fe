// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childdata.h"
#include "practice.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kalumo::report {

// The numbers a child's page shows, derived from what could be read.
// The games' totals are in ChildData::games.
struct Summary {
    std::array<bool, 100> enabled{};
    // Each kind's facts the next game draws from, as the game decides.
    Draws next{};
    const Draw& nextOf(Kind kind) const { return next[static_cast<std::size_t>(kindNumber(kind))]; }
    // The facts of `next` of every kind the child practises, in the order
    // they most need practice (see practiceOrder).
    Practice practise;    // at most 10
    Practice weakFive;    // the same, at most 5, for the class overview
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
// Whether a child has played at all: a game or an answer on record.
bool hasPlayed(const ChildData& child);

// What the class page tells of a child, kept while the other children are
// read: a few kilobytes where the child's data takes a hundred.
struct ClassRow {
    std::string name;
    bool unreadable = false; // something of the folder could not be read
    bool unreadableFolder = false; // the folder is there but cannot be opened
    bool played = false;     // see hasPlayed
    GameHistory games;       // its totals; no bars
    bool answersPresent = false;
    KindsChosen practises;
    int stage = 0; // on the learning path, its stage; 0 by rows
    std::array<bool, kKindCount> practised{}; // see html::practised
    int knownAll = 0;
    std::array<int, kKindCount> known{}; // each kind's facts known by heart
    Practice weakFive;
    std::array<std::array<bool, 100>, kKindCount> drawn{};   // Summary::next
    std::array<std::array<int, 100>, kKindCount> medianMs{}; // -1 where never right
};
ClassRow classRow(const ChildData& child, const Summary& summary);

// A kind's facts by line, of the children who practise the kind.
std::array<ClassTempo, 100> classMedians(const std::vector<ClassRow>& rows,
                                         Kind kind = Kind::Times);
std::array<ClassTempo, 100> classMedians(const std::vector<ChildData>& children,
                                         Kind kind = Kind::Times);

// The figures of the page before the children's: only children who have
// played count; the others are listed by name.
struct ClassSummary {
    std::vector<std::size_t> played;    // indices into the children, in their order
    std::vector<std::size_t> notPlayed; // the same, of those without a game
    // Per kind: how many of the children who played practise it, and how
    // many of them draw each of its facts (by line) in their next game.
    std::array<int, kKindCount> practising{};
    std::array<std::array<int, 100>, kKindCount> drawnBy{};
    std::array<std::array<ClassTempo, 100>, kKindCount> medians{};
    // The class's slowest facts of every kind by their median, at most 10,
    // slowest first.
    std::vector<Fact> slowest;

    int practisingOf(Kind kind) const {
        return practising[static_cast<std::size_t>(kindNumber(kind))];
    }
};
ClassSummary summariseClass(const std::vector<ClassRow>& rows);

// Labels along an axis, each `widths[i]` wide and centred on `centres[i]`
// (ascending): which of them can be drawn without any two touching, with
// `gap` between them. The first and the last are always among them.
std::vector<bool> labelsThatFit(const std::vector<double>& centres,
                                const std::vector<double>& widths, double gap);

} // namespace kalumo::report
