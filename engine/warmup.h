// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "clock.h"
#include "kinds.h"
#include "pace.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

// A child's extra time is measured the way the child meets a problem: a few
// numbers shown (and spoken) where a problem stands, each typed and entered.
// What that takes beyond a quick typist's time is time the child needs for
// every answer, not time at the fact. A program cannot know when a screen
// reader has finished speaking: each number is as long to hear as the
// longest problem the game may ask, so that the time measured covers it.
inline constexpr int kWarmUpItems = 5;
// What a quick typist needs to read and enter a two-digit number.
inline constexpr int kQuickTypistMs = 1500;
// A measurement older than this many days is taken again.
inline constexpr long long kPaceDays = 7;

// The extra time of a warm-up's times (ms from each number shown to its
// Enter): their median less kQuickTypistMs, within 0 and kMaxExtraMs.
int extraFromWarmUp(std::vector<long long> times);

// Whether a game's start begins with the warm-up: only where the teacher
// chose to measure, and then when nothing was measured yet, the measurement
// is more than kPaceDays old, or its day lies after `today` (a clock set
// wrong, or a date a pupil wrote).
bool warmUpDue(const std::optional<Pace>& pace, long long today);

// How long a German text is to hear, in syllables: numbers as they are
// said ("77" is "siebenundsiebzig"), and each sentence's pause (a full
// stop, a comma) as one more. Only ever compared with another such length.
int hearingLength(std::string_view spoken);

// The longest of these facts to hear at their longest: a problem asked
// after "ZU LANGSAM" (FALSCH is shorter), which waits behind the verdict
// and its result, then said in a sentence of its own.
int longestProblemHeard(const std::vector<Fact>& asked);

// The warm-up of one game's start: its numbers, drawn from the clock, and
// the time each took.
class WarmUp {
public:
    // Each number is said at least `listening` long (see hearingLength).
    explicit WarmUp(std::uint32_t seed, int listening = 0);

    // "Zum Aufwärmen: 47", where a problem stands.
    std::string shown() const;
    // As it is said: what to do at the first, how many are left and that the
    // game follows, the number last, as a problem's numbers come last.
    std::string spoken() const;
    int number() const {
        return numbers_[static_cast<std::size_t>(std::min(done_, kWarmUpItems - 1))];
    }
    // The number was entered `ms` after it appeared; false when it was the last.
    bool entered(long long ms);
    int extraMs() const { return extraFromWarmUp(times_); }

private:
    std::array<int, kWarmUpItems> numbers_{};
    std::vector<long long> times_;
    int done_ = 0;
    int listening_ = 0;
};

} // namespace kalumo
