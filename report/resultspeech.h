// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "progress.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace kalumo::report {

// At most this many words after a game, a number one word: heard after every
// game, a longer result would keep a child from the next.
inline constexpr std::ptrdiff_t kResultWords = 25;

// The words of a spoken text, as kResultWords counts them.
std::ptrdiff_t wordCount(std::string_view text);

// What a screen reader says after a game: the game's counts, how many facts
// it made newly known ("2 neu sicher."), how many are known by heart (of
// each kind the window shows), and the comparison ("" while not known) in
// what room the rest leaves: whole, without its consolation, or not at all.
// `progress` is null while not read. What of the game could not be saved
// (`problem`, "" when all was) comes right after the counts, however long
// it is, and with `withRule` what "sicher" means closes it: neither is left
// unheard for the count.
std::string spokenResult(int right, int wrong, int late, const std::string& problem,
                         const std::string& comparison, const Progress* progress, bool withRule);

// The last game as the start screen tells it, its counts as shown:
// "Letztes Spiel, 3 richtig, 1 falsch, 0 nicht gelöst."
std::string lastGameSpoken(const std::string& right, const std::string& wrong,
                           const std::string& late);

// The results one window speaks, one game after another: what "sicher"
// means is said with the first only, as a child who heard it once knows it.
class ResultSpeech {
public:
    std::string next(int right, int wrong, int late, const std::string& problem,
                     const std::string& comparison, const Progress* progress) {
        return spokenResult(right, wrong, late, problem, comparison, progress,
                            !std::exchange(ruleSaid_, true));
    }
    // The same as the window speaks it: `shownProblem` as shown ("" when all
    // was saved) and the sums of all of it in words.
    std::string heard(int right, int wrong, int late, const std::string& shownProblem,
                      const std::string& comparison, const Progress* progress);

private:
    bool ruleSaid_ = false;
};

} // namespace kalumo::report
