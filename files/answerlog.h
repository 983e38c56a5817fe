// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

// The answer log of a child's folder: one line per judged answer or problem
// that ran out, so that a report can tell how fast each fact is answered.
// UTF-8, semicolons between the columns, a header line naming them:
//   zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort
//   2026-12-15T09:14:03+01:00;3;4;12;richtig;nein;850;2100
inline constexpr std::string_view kAnswerLogFile = "antworten.csv";
inline constexpr std::string_view kAnswerLogHeader =
    "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort";

struct AnswerRecord {
    enum class Verdict { Right, Wrong, Late };

    std::string when; // local date and time, ISO 8601 with the UTC offset
    int a = 0;
    int b = 0;
    std::string typed; // UTF-8, as typed; "" when the problem ran out
    Verdict verdict = Verdict::Right;
    bool repeat = false;        // the problem was a missed fact asked again
    long long firstChange = -1; // ms from the problem appearing to the first edit; -1: none
    long long answered = 0;     // ms to the judged Enter, or to the tick that found it late
};

// A cell of a semicolon-separated file, RFC 4180: in quotes, with its quotes
// doubled, when it holds a separator, a quote or a line end.
std::string csvCell(std::string_view text);

// One line of the log, without its line end.
std::string answerLine(const AnswerRecord& record);

// No answer takes this long (in the calm mode a problem stays open until the
// game ends, at most 600 s): a time beyond it is damage, not a slow child.
inline constexpr long long kAbsurdMs = 600000;

// A line as answerLine writes it, or nothing when it is not one.
std::optional<AnswerRecord> parseAnswerLine(std::string_view line);

} // namespace kalumo
