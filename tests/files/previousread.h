// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "answerlog.h"
#include "logread.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string_view>

// The answer log's reader and parser before they read in place.
namespace kalumo::previous {

LogReading readLogIn(int file, LineEnds ends, std::size_t maxLine, const LogBound& bound,
                     const std::function<void(const LogLine&)>& line);
std::optional<AnswerTime> answerTime(std::string_view t);
std::optional<AnswerRecord> parseAnswerLine(std::string_view line);
std::optional<AnswerRecord> parseAnswerLine(std::string_view line, const std::tm& today);

} // namespace kalumo::previous
