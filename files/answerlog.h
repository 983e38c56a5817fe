// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

// The answer log of a child's folder: one line per judged answer or problem
// that ran out, so that a report can tell how fast each fact is answered.
// UTF-8, semicolons between the columns, a header line naming them:
//   zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art
//   2026-12-15T09:14:03+01:00;3;4;12;richtig;nein;850;2100;0;mal
//   2026-12-15T09:14:09+01:00;42;7;6;richtig;nein;900;2500;0;geteilt
// "a" and "b" are the problem's two numbers as shown, "art" its operation
// ("mal" for a · b, "geteilt" for a : b); a problem with a 0 in it is one of
// the facts with 0. A log begun earlier keeps its shorter header and lines:
// such a line is a · b of 1 to 10, without extra time when it has none.
inline constexpr std::string_view kAnswerLogFile = "antworten.csv";
inline constexpr std::string_view kAnswerLogHeader =
    "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art";
// The first line of a log begun by an earlier version, or of one joined to it.
bool isAnswerLogHeader(std::string_view line);

// When an answer was given, as the log's "zeit" tells it.
struct AnswerTime {
    long long day = 0;     // the date part in its own offset, as days since 1970-01-01
    long long instant = 0; // seconds since 1970-01-01 UTC
};
// "2026-12-15T09:14:03+01:00" (or with Z); nothing when it is not such a time.
std::optional<AnswerTime> answerTime(std::string_view zeit);
// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long daysFromCivil(long long year, unsigned month, unsigned day);

struct AnswerRecord {
    enum class Verdict { Right, Wrong, Late };
    enum class Op { Times, Divided };

    std::string when; // local date and time, ISO 8601 with the UTC offset
    int a = 0;        // the problem's numbers as shown: a · b or a : b
    int b = 0;
    std::string typed; // UTF-8, as typed; "" when the problem ran out
    Verdict verdict = Verdict::Right;
    bool repeat = false;        // the problem was a missed fact asked again
    long long firstChange = -1; // ms from the problem appearing to the first edit; -1: none
    long long answered = 0;     // ms to the judged Enter, or to the tick that found it late
    long long extraMs = 0;      // the child's extra time in force then (see pace.h)
    Op op = Op::Times;
};

// A cell of a semicolon-separated file, RFC 4180: in quotes, with its quotes
// doubled, when it holds a separator, a quote or a line end.
std::string csvCell(std::string_view text);

// A cell of digits alone, at most `max` (and nine digits), as the game's
// logs write their counts; nothing for anything else.
std::optional<long long> countCell(std::string_view text, long long max);

// One line of the log, without its line end.
std::string answerLine(const AnswerRecord& record);

// No answer takes this long (in the calm mode a problem stays open until the
// game ends, at most 600 s): a time beyond it is damage, not a slow child.
inline constexpr long long kAbsurdMs = 600000;

// No answer was given before this year: a line dated earlier is forged.
inline constexpr int kFirstAnswerYear = 2000;

// A line as answerLine writes it (or wrote it before the extra time or the
// operation), or nothing when it is not one: a cell too few or too many, a
// problem no game asks (a factor outside 0..10, or 1..10 in a line without
// its operation; a division by 0 or one whose result is not 0..10), a time
// beyond kAbsurdMs, an extra time beyond kMaxExtraMs, a date before
// kFirstAnswerYear, or a typed text that is not what its verdict needs (a
// right answer's result, a wrong answer's other number, as the game reads
// numbers; nothing for a late one).
std::optional<AnswerRecord> parseAnswerLine(std::string_view line);
// The same, and nothing for a line dated after the day after `today`: a
// clock a day ahead is no forgery, a line from next week is.
std::optional<AnswerRecord> parseAnswerLine(std::string_view line, const std::tm& today);

// A line parsed in place: its texts are views into the line, or into the
// scratch a quoted cell was unquoted into, valid until either changes.
struct AnswerView {
    std::string_view when;
    AnswerTime at; // `when`, read
    int a = 0;
    int b = 0;
    std::string_view typed;
    AnswerRecord::Verdict verdict = AnswerRecord::Verdict::Right;
    bool repeat = false;
    long long firstChange = -1;
    long long answered = 0;
    long long extraMs = 0;
    AnswerRecord::Op op = AnswerRecord::Op::Times;
};
struct AnswerScratch {
    std::array<std::string, 10> cells;
};
// The same rules as parseAnswerLine, copying nothing: false for a line that
// is none, or one dated after the day `lastDay` (days since 1970-01-01).
bool parseAnswerLine(std::string_view line, AnswerView& answer, AnswerScratch& scratch,
                     long long lastDay);
// The last day an answer may bear on `today`: the day after it.
long long lastAnswerDay(const std::tm& today);

// What the problem's answer is: a · b, or a : b.
int resultOf(const AnswerRecord& record);
// One of the 100 facts a · b of 1 to 10, which the maps of a child's progress show.
bool isTableFact(const AnswerRecord& record);

// The time an answer took the child at the fact itself: its time less the
// extra time it was given, never below 0.
long long factMs(const AnswerRecord& record);

} // namespace kalumo
