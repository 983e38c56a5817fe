// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfiles.h"
#include "factstate.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

class ChildFolder;
class StepLock;

// What a child's answer log tells of every fact, by the rule of factstate.h,
// read without writing anything. The same facts the report reads: the
// newest part of the log that kAnswerLogBound allows.
struct FactReading {
    bool present = false; // the folder has an answer log at all
    FactStates facts;     // after every answer read
    // readFactsAfterGame only: the facts before the game's first answer;
    // nothing when they cannot be told (the part read begins after it).
    std::optional<FactStates> beforeGame;
    long long skipped = 0;     // damaged or forged lines left out
    bool olderLeftOut = false; // only the log's newest part was read
    int error = 0;             // the errno value that stopped the reading; 0 when none
    // What was read of the answer log, in bytes, and whether the cache held
    // what came before: for the benchmark and the tests.
    std::uint64_t bytesRead = 0;
    bool fromCache = false;
};

// At a game's start (a learning path picking facts, a child's grids): each
// fact's state, e.g. readFacts(folder, today).facts.of(Kind::Zero, 3).known().
// Reads the cache and only the log's lines after it when the cache can be
// trusted, the log's newest part otherwise. An answer dated after the day
// after `today` is forged and left out.
FactReading readFacts(const ChildFolder& folder, const std::tm& today);

// After a game whose first answer line begins at `answersFrom` (as the save
// step tells it): also the facts before it, so that the facts newly known
// are those the report names for the same files.
FactReading readFactsAfterGame(const ChildFolder& folder, std::uint64_t answersFrom,
                               const std::tm& today);

// The kind's lines known by heart in `after` and not in `before`, ascending.
std::vector<int> newlyKnown(const FactStates& before, const FactStates& after, Kind kind);

// Its name, the reasons it is hidden and whom it trusts: see kFactCacheFile
// in childfiles.h.

// The cache's contents. It holds the facts of the log's lines from `from`
// (where the reading of the log's newest part began) up to `at` (where the
// last game's answers begin), and the two checks that bind it to the log:
// a checksum of the log's first bytes from `from`, and one of its bytes
// from shortly before `at` up to `length`, the log's length when written.
struct FactCache {
    std::uint64_t from = 0;
    std::uint64_t at = 0;
    std::uint64_t length = 0;
    std::uint64_t headSum = 0;
    std::uint64_t tailSum = 0;
    bool olderLeftOut = false;
    long long skipped = 0;
    // The days that judged the lines: the last day an answer could bear
    // (see lastAnswerDay), the newest day a line bore, and how many lines
    // were left out only for their date; another day may judge those anew.
    long long lastDay = 0;
    long long newestDay = 0;
    long long futureSkipped = 0;
    FactStates facts;

    bool operator==(const FactCache&) const = default;
};

// The file's text, ASCII, LF line ends:
//   kalumo-sicher 1
//   log FROM AT LENGTH HEADSUM TAILSUM OLDERLEFTOUT SKIPPED LASTDAY NEWESTDAY FUTURESKIPPED
//   then one line per fact, 100 for basis.lrn, 100 for geteilt.lrn, 31 for
//   null.lrn, each: KIND ANSWERS RIGHT N [MS DAY INSTANT]×N M [MS]×M
//   (KIND "m", "g" or "n"; N and M at most 3)
//   summe CHECKSUM (of every byte before this line)
// Numbers in decimal, without leading zeros or signs but MS -1; anything
// else, a line too many or too few, or a file over kFactCacheLimit is damage.
inline constexpr std::size_t kFactCacheLimit = 64 * 1024;
std::string factCacheText(const FactCache& cache);
std::optional<FactCache> parseFactCache(std::string_view text);

// How much of the log after the cache a reading folds in rather than read
// the log's newest part anew: far more than a game writes.
inline constexpr std::uint64_t kFactCacheReach = 1 << 20;

// A game's end's part of the save step: the cache at `answersFrom`, where
// the game's answers begin, built from the old cache and the lines since it
// where it can be trusted, from the log otherwise. Only what it adds is
// written. kalumo::Error when the cache cannot be written; the log is then
// read at the next reading, and nothing is lost.
void saveFactCache(const ChildFolder& folder, const StepLock& step, std::uint64_t answersFrom,
                   const std::tm& today);

} // namespace kalumo
