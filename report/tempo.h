// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <array>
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

// What the answer log tells of one fact. Only what the report shows is
// kept, so that a log of any length takes the same room.
struct FactTempo {
    long long answers = 0;
    long long right = 0;
    // The last three answers, oldest first: the ms to the judged Enter of a
    // right answer, -1 for a wrong or late one.
    std::array<int, 3> last{};
    int lastCount = 0;
    // The ms of the last three right answers, oldest first.
    std::array<int, 3> lastRight{};
    int lastRightCount = 0;

    void add(bool isRight, int ms);
    // Known by heart: at least two of the last three answers right within
    // kQuickMs. A late answer is never right.
    bool known() const;
    // The median ms of the last three right answers (two: their mean),
    // nothing when never right.
    std::optional<int> medianMs() const;
    // Wrong or late among the last three answers.
    int recentMisses() const;
};

// How many facts were known by heart at the end of a day of practice.
struct KnownOnDay {
    std::string date; // YYYY-MM-DD, as the log writes it
    int known = 0;
};

struct AnswerHistory {
    bool present = false; // whether the folder has an answer log at all
    std::array<FactTempo, 100> facts{};
    long long lines = 0;   // answer lines read
    long long skipped = 0; // damaged lines left out
    std::vector<KnownOnDay> days; // in the log's order, at most kMaxDays
    std::string problem;          // German, when the log exists but cannot be read
};

inline constexpr std::size_t kMaxDays = 400;


// Reads a child's answer log without writing anything. A link, a pipe or a
// device in its place is not read.
AnswerHistory readAnswers(const ChildFolder& folder);

// Feeds the log's bytes as they would be read from its file; for readers
// that already hold them.
class AnswerReader {
public:
    void line(std::string_view text, bool tooLong, bool ended);
    AnswerHistory finish();

private:
    void closeDay();
    AnswerHistory h_;
    int known_ = 0;
    std::string day_;
    std::size_t stride_ = 1;
    std::size_t sinceKept_ = 0;
    KnownOnDay pendingDay_;
};

} // namespace kalumo::report
