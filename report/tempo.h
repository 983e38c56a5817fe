// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "answerlog.h"
#include "factstate.h"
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

// The rule of "sicher" lives below the report (factstate.h): the report,
// a child's grids and result page, and a game's choice judge by one rule.
using kalumo::kApartSeconds;
using kalumo::kQuickMs;
using FactTempo = FactState;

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
