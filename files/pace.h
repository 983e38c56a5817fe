// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace kalumo {

// A child's extra time: what hearing a problem through a screen reader, or
// typing slowly, adds to every answer, so that it is not counted as being
// slow at a fact. Three lines, CP1252 (ASCII only) with CR LF:
//   1800          the extra time in milliseconds, 0 to kMaxExtraMs
//   2026-12-15    the day it was measured or fixed; empty: not measured yet
//   messen        the warm-up measures it; "fest": the teacher fixed it
inline constexpr std::string_view kPaceFile = "zusatzzeit.txt";
inline constexpr std::size_t kPaceLines = 3;
// No child needs more; a larger number is no file Kalumo wrote.
inline constexpr int kMaxExtraMs = 10000;

struct Pace {
    enum class Mode { Measure, Fixed };
    int extraMs = 0;
    // The day as days since 1970-01-01; none while it waits for a warm-up.
    std::optional<long long> day;
    Mode mode = Mode::Measure;
};

// Why line `index` of the file cannot be used, "" when it can.
std::string_view paceLineProblem(std::size_t index, std::string_view line);

// The file's bytes as written; nothing when they are not such a file.
std::optional<Pace> parsePace(std::string_view bytes);
std::string paceText(const Pace& pace);

// The calendar day of a local time, as days since 1970-01-01.
long long dayOf(const std::tm& local);
// Such a day as YYYY-MM-DD, and back: nothing for what is no calendar day.
std::string dayText(long long days);
std::optional<long long> dayFromText(std::string_view text);

// The extra time in whole seconds of the game clock, rounded up: the clock
// ticks in seconds, and less than a child needs is no help.
int extraSeconds(int extraMs);

} // namespace kalumo
