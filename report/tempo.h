// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "answerlog.h"
#include "kindsfile.h"

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {
class ChildFolder;
}

namespace kalumo::report {

// A right answer within this time counts towards knowing a fact by heart.
inline constexpr int kQuickMs = 3000;

// A fact is known by heart when at least two of its last three answers were
// right within kQuickMs, and two of those were given on different days at
// least this far apart (a game over midnight is one sitting, not two days).
inline constexpr long long kApartSeconds = 6 * 3600;

// What the answer log tells of one fact. Only what the report shows is
// kept, so that a log of any length takes the same room.
struct FactTempo {
    long long answers = 0;
    long long right = 0;
    // The last three answers that were no repeat of a missed fact right
    // after its correction, oldest first: the ms of a right answer, -1 for a
    // wrong or late one, and when each was given.
    struct Recent {
        int ms = -1;
        AnswerTime at;
    };
    std::array<Recent, 3> last{};
    int lastCount = 0;
    // The ms of the last three right answers, repeats included, oldest first.
    std::array<int, 3> lastRight{};
    int lastRightCount = 0;

    // A repeat counts for the median only: it is asked right after its
    // correction, so a right answer then shows short-term memory.
    void add(bool isRight, int ms, AnswerTime at, bool repeat = false);
    // Known by heart: see kApartSeconds. A late answer is never right.
    bool known() const;
    // Right within kQuickMs among the last three, not yet on two days: on
    // the way to being known.
    bool onTheWay() const;
    // The median ms of the last three right answers (two: their mean),
    // nothing when never right.
    std::optional<int> medianMs() const;
    // Wrong or late among the last three answers (repeats left out).
    int recentMisses() const;
};

// How many facts were known by heart at the end of a day of practice.
struct KnownOnDay {
    std::string date; // YYYY-MM-DD, as the log writes it
    int known = 0;
};

struct AnswerHistory {
    bool present = false;               // whether the folder has an answer log at all
    std::array<FactTempo, 100> facts{}; // the multiplication facts, by line of basis.lrn
    // Each kind apart: practice transfers to the same operation only. By
    // line of the kind's score file (see engine/kinds.h).
    std::array<FactTempo, 100> division{};
    std::array<FactTempo, kZeroFacts> zero{};
    std::array<long long, kKindCount> kindLines{}; // answer lines read, per kind
    long long lines = 0;                           // answer lines read
    long long skipped = 0;                         // damaged or forged lines left out
    bool olderLeftOut = false;    // only the log's newest part was read (see kAnswerLogBound)
    std::vector<KnownOnDay> days; // multiplication facts only; in the log's order, at most kMaxDays
    std::string problem;          // German, when the log exists but cannot be read
};

inline constexpr std::size_t kMaxDays = 400;

// Reads the newest part of a child's answer log that kAnswerLogBound allows,
// without writing anything. A link, a pipe or a device in its place is not
// read. A line dated after the day after `today` is forged and left out.
AnswerHistory readAnswers(const ChildFolder& folder, const std::tm& today);

// Feeds the log's lines as they would be read from its file; for readers
// that already hold them. `today` as for readAnswers.
class AnswerReader {
public:
    explicit AnswerReader(const std::tm& today) : lastDay_(lastAnswerDay(today)) {}
    void line(std::string_view text, bool tooLong, bool ended);
    AnswerHistory finish();

private:
    void closeDay();
    long long lastDay_;
    AnswerScratch scratch_;
    AnswerHistory h_;
    int known_ = 0;
    std::string day_;
    std::size_t stride_ = 1;
    std::size_t sinceKept_ = 0;
    KnownOnDay pendingDay_;
};

} // namespace kalumo::report
