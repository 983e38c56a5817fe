// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "gamelog.h"

#include "answerlog.h"
#include "datafiles.h"

namespace kalumo {

namespace {

// The log's words, written and read here only.
constexpr std::string_view kTimed = "zeit";
constexpr std::string_view kCalm = "ruhig";
constexpr std::size_t kKnownColumns = 7;
constexpr std::string_view kTimesOnly = "mal";
// Today's header only names the kinds' column after the first seven.
static_assert(kGameLogHeader.starts_with(kGameLogFirstHeader) &&
              kGameLogHeader[kGameLogFirstHeader.size()] == ';');

// "mal", "geteilt", "null" in this order, each at most once, joined by "+".
bool isKinds(std::string_view text) {
    constexpr std::string_view kWords[] = {"mal", "geteilt", "null"};
    std::size_t next = 0;
    for (;;) {
        const auto word = text.substr(0, text.find('+'));
        while (next < std::size(kWords) && kWords[next] != word)
            ++next;
        if (next++ == std::size(kWords)) return false;
        if (word.size() == text.size()) return true;
        text.remove_prefix(word.size() + 1);
    }
}

// "2026-12-15T09:14:03" and nothing else, from kFirstAnswerYear on.
bool isRecordTime(std::string_view t) {
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
        t[16] != ':')
        return false;
    // The time with a zone of its own is what answerTime checks.
    const auto at = answerTime(std::string(t) + "Z");
    return at && at->day >= daysFromCivil(kFirstAnswerYear, 1, 1);
}

} // namespace

std::string recordTime(const std::tm& when) {
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &when);
    return text;
}

std::string gameRecordLine(const GameRecord& r) {
    std::string line = r.when;
    line.append(";").append(std::to_string(r.seconds));
    line.append(";").append(r.calm ? kCalm : kTimed);
    line.append(";").append(std::to_string(r.extraMs));
    line.append(";").append(std::to_string(r.right));
    line.append(";").append(std::to_string(r.wrong));
    line.append(";").append(std::to_string(r.late));
    if (r.kinds != kTimesOnly) line.append(";").append(r.kinds);
    return line;
}

std::optional<GameRecord> parseGameRecordLine(std::string_view line) {
    std::string_view cells[kKnownColumns];
    for (std::size_t i = 0; i < kKnownColumns; ++i) {
        const auto end = line.find(';');
        if (end == std::string_view::npos && i + 1 < kKnownColumns) return std::nullopt;
        cells[i] = line.substr(0, end);
        line.remove_prefix(end == std::string_view::npos ? line.size() : end + 1);
    }
    const std::string_view kinds = line.substr(0, line.find(';'));
    const auto seconds = countCell(cells[1], kGameLengthRange.max);
    const auto extra = countCell(cells[3], kAbsurdMs);
    const auto right = countCell(cells[4], kGameLengthRange.max);
    const auto wrong = countCell(cells[5], kMaxAnswersPerSecond * kGameLengthRange.max);
    const auto late = countCell(cells[6], kGameLengthRange.max);
    if (!isRecordTime(cells[0]) || !seconds || *seconds == 0 ||
        (cells[2] != kTimed && cells[2] != kCalm) || !extra || !right || !wrong || !late)
        return std::nullopt;
    // Every right and late answer takes a tick of the clock, and no child
    // answers faster than the results log allows.
    if (*right + *late > *seconds || *right + *late + *wrong > kMaxAnswersPerSecond * *seconds)
        return std::nullopt;
    GameRecord r;
    r.when.assign(cells[0]);
    r.seconds = static_cast<int>(*seconds);
    r.calm = cells[2] == kCalm;
    r.extraMs = *extra;
    r.right = static_cast<int>(*right);
    r.wrong = static_cast<int>(*wrong);
    r.late = static_cast<int>(*late);
    // A later column this version cannot read is no kinds' column.
    if (isKinds(kinds)) r.kinds.assign(kinds);
    return r;
}

bool isGameLogHeader(std::string_view line) {
    return line == kGameLogFirstHeader || line == kGameLogHeader ||
           (line.starts_with(kGameLogHeader) && line[kGameLogHeader.size()] == ';');
}

} // namespace kalumo
