// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "logcopy.h"

#include "answerlog.h"
#include "datafiles.h"
#include "gamelog.h"

#include <algorithm>

namespace kalumo {

namespace {

// Far beyond any line the game writes; a note names a path and a reason.
constexpr std::size_t kMaxLine = 4096;

bool isHeader(const LogRule& rule, std::string_view text) {
    if (rule.name == kAnswerLog.name) return isAnswerLogHeader(text);
    if (rule.name == kGameLog.name) return isGameLogHeader(text);
    return false;
}

} // namespace

const LogBound& logBound(const LogRule& rule) {
    if (rule.name == kAnswerLog.name) return kAnswerLogBound;
    if (rule.name == kGameLog.name) return kGameLogBound;
    return kResultsLogBound;
}

bool validLogLine(const LogRule& rule, const LogLine& line, const std::tm& today) {
    if (line.tooLong || line.nul || !line.ended || line.text.empty()) return false;
    if (rule.name == kAnswerLog.name) return parseAnswerLine(line.text, today).has_value();
    if (rule.name == kResultsLog.name) return parseResultsLine(line.text).has_value();
    if (rule.name == kGameLog.name) return parseGameRecordLine(line.text).has_value();
    return true; // a note is any line
}

ValidLines validLinesIn(int file, const LogRule& rule, const std::tm& today,
                        std::optional<std::chrono::milliseconds> time) {
    ValidLines copy;
    const LineEnds ends = rule.lineEnd == "\r\n" ? LineEnds::AsSaved : LineEnds::Lf;
    LogBound bound = logBound(rule);
    if (time) bound.time = std::min(bound.time, *time);
    const LogReading read = readLogIn(file, ends, kMaxLine, bound, [&](const LogLine& line) {
        if ((line.text.empty() && !line.tooLong && !line.nul) || isHeader(rule, line.text)) return;
        if (!validLogLine(rule, line, today)) {
            ++copy.left;
            return;
        }
        copy.text.append(line.text).append(rule.lineEnd);
        ++copy.count;
    });
    copy.error = read.error;
    copy.olderLeftOut = read.olderLeftOut;
    return copy;
}

} // namespace kalumo
