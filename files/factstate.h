// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "answerlog.h"
#include "kindsfile.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace kalumo {

// The one rule of "sicher" (known by heart), which the report, a child's
// grids and result page, and whatever picks a game's facts all judge by.
//
// A fact is known by heart when at least two of its last three answers
// (repeats of a missed fact left out) were right within kQuickMs, and two
// of those were given on different days at least kApartSeconds apart (a
// game over midnight is one sitting, not two days). Each answer is judged
// less the extra time in force when it was given (the log's "ms_zusatz"),
// so that a new measurement of the extra time never rewrites the past; a
// late answer is never right.
inline constexpr int kQuickMs = 3000;
inline constexpr long long kApartSeconds = 6 * 3600;

// What the answer log tells of one fact. Small and of fixed size, so that a
// log of any length takes the same room, and a cache can keep it.
struct FactState {
    long long answers = 0; // every answer, repeats included
    long long right = 0;
    // The last three answers that were no repeat of a missed fact right
    // after its correction, oldest first: the ms of a right answer (less its
    // extra time), -1 for a wrong or late one, and when each was given.
    struct Recent {
        int ms = -1;
        AnswerTime at;
        bool operator==(const Recent& o) const {
            return ms == o.ms && at.day == o.at.day && at.instant == o.at.instant;
        }
    };
    std::array<Recent, 3> last{};
    int lastCount = 0;
    // The ms of the last three right answers, repeats included, oldest first.
    std::array<int, 3> lastRight{};
    int lastRightCount = 0;

    // One answer, in the log's order. A repeat counts for the median only:
    // it is asked right after its correction, so a right answer then shows
    // short-term memory.
    void add(bool isRight, int ms, AnswerTime at, bool repeat = false);
    // Known by heart, by the rule above.
    bool known() const;
    // Right within kQuickMs among the last three, not yet on two days.
    bool onTheWay() const;
    // Answered right at least once, quickly or not, repeats included.
    bool everRight() const { return right > 0; }
    // The median ms of the last three right answers (two: their mean),
    // nothing when never right.
    std::optional<int> medianMs() const;
    // Wrong or late among the last three answers (repeats left out).
    int recentMisses() const;

    bool operator==(const FactState&) const = default;
};

// One line of the answer log as the rule counts it: which fact, by the
// kind's score file (see engine/kinds.h: basis.lrn's lines for a · b,
// geteilt.lrn's for (a · b) : b, null.lrn's for the facts with 0).
struct JudgedAnswer {
    Kind kind = Kind::Times;
    int line = 0;
    bool right = false;
    int ms = -1; // less the extra time then in force; never below 0
    AnswerTime at;
    bool repeat = false;
};
// Nothing for a problem no kind asks (the parser lets none through).
std::optional<JudgedAnswer> judgeAnswer(const AnswerView& answer);

// Every fact of every kind, each kind apart: practice transfers to the same
// operation only.
struct FactStates {
    std::array<FactState, 100> times{};    // by line of basis.lrn
    std::array<FactState, 100> division{}; // by line of geteilt.lrn
    std::array<FactState, kZeroFacts> zero{};

    // The kind's facts by line; `of` with a line outside the kind throws
    // std::out_of_range.
    std::span<const FactState> kind(Kind kind) const;
    const FactState& of(Kind kind, int line) const;
    FactState& of(Kind kind, int line);
    void add(const JudgedAnswer& answer);
    // Whether any fact of the kind was answered at all.
    bool practised(Kind kind) const;

    bool operator==(const FactStates&) const = default;
};

// What a child's answer log tells of every fact, read without writing
// anything: see factcache.h for the readings (readFacts at a game's start,
// readFactsAfterGame at its end) and the cache that keeps them short.

} // namespace kalumo
