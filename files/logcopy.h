// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfiles.h"
#include "logread.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace kalumo {

// How much of a log is read, for each of a child's logs.
const LogBound& logBound(const LogRule& rule);

// Whether `line` (without its line end) is one the game can have written in
// the log: an answer, a results line, a game record, a note. Headers are not.
bool validLogLine(const LogRule& rule, const LogLine& line, const std::tm& today);

// The lines of a log that the game can have written, within the log's bound,
// oldest first, each with the log's own line end: what a log that cannot take
// the next lines (a hard link, a classmate's read-only copy) still holds of
// the child's history, to go into the child's own new log.
struct ValidLines {
    int error = 0; // the errno value that stopped the read
    std::string text;
    long long count = 0;
    long long left = 0; // lines that are none of them (headers and blank lines aside)
    bool olderLeftOut = false;
};
// `time` bounds the read where it must be shorter than the log's own bound.
ValidLines validLinesIn(int file, const LogRule& rule, const std::tm& today,
                        std::optional<std::chrono::milliseconds> time = std::nullopt);

// A step that copies a log takes no longer than this to read it: another
// window waits for a step only ChildFolder::kStepPatience.
inline constexpr std::chrono::milliseconds kCopyTime{1000};

} // namespace kalumo
