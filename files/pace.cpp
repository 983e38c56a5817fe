// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "pace.h"

#include "answerlog.h"
#include "linefile.h"

#include <algorithm>
#include <cstdio>

namespace kalumo {

namespace {

// The file's words, written and read here only.
constexpr std::string_view kMeasure = "messen";
constexpr std::string_view kFixed = "fest";

std::optional<int> milliseconds(std::string_view line) {
    if (line.empty() || line.size() > 5) return std::nullopt;
    int ms = 0;
    for (char c : line) {
        if (c < '0' || c > '9') return std::nullopt;
        ms = ms * 10 + (c - '0');
    }
    if (ms > kMaxExtraMs) return std::nullopt;
    return ms;
}

// YYYY-MM-DD of a real calendar day; empty is "not yet".
std::optional<std::optional<long long>> day(std::string_view line) {
    if (line.empty()) return std::optional<long long>();
    if (line.size() != 10 || line[4] != '-' || line[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::size_t from[3] = {0, 5, 8}, length[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (std::size_t i = from[p]; i < from[p] + length[p]; ++i) {
            if (line[i] < '0' || line[i] > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + (line[i] - '0');
        }
    const auto [y, m, d] = parts;
    if (m < 1 || m > 12 || d < 1) return std::nullopt;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[m - 1] || (m == 2 && d == 29 && !leap)) return std::nullopt;
    return std::optional<long long>(
        daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)));
}

} // namespace

std::string_view paceLineProblem(std::size_t index, std::string_view line) {
    switch (index) {
    case 0:
        return milliseconds(line) ? "" : "nennt keine Zusatzzeit von 0 bis 10000 ms";
    case 1:
        return day(line) ? "" : "nennt keinen Tag (JJJJ-MM-TT)";
    default:
        return line == kMeasure || line == kFixed ? "" : "ist weder „messen“ noch „fest“";
    }
}

std::optional<Pace> parsePace(std::string_view bytes) {
    const auto lines = splitLines(bytes);
    if (lines.size() < kPaceLines) return std::nullopt;
    for (std::size_t i = 0; i < kPaceLines; ++i)
        if (!paceLineProblem(i, lines[i]).empty()) return std::nullopt;
    Pace pace;
    pace.extraMs = *milliseconds(lines[0]);
    pace.day = *day(lines[1]);
    pace.mode = lines[2] == kFixed ? Pace::Mode::Fixed : Pace::Mode::Measure;
    return pace;
}

std::string paceText(const Pace& pace) {
    const int ms = std::clamp(pace.extraMs, 0, kMaxExtraMs);
    return joinLines({std::to_string(ms), pace.day ? dayText(*pace.day) : std::string(),
                      std::string(pace.mode == Pace::Mode::Fixed ? kFixed : kMeasure)});
}

std::optional<long long> dayFromText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return day(text).value_or(std::nullopt);
}

std::string dayText(long long days) {
    // The inverse of daysFromCivil.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", y, m, d);
    return text;
}

long long dayOf(const std::tm& local) {
    return daysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
}

int extraSeconds(int extraMs) {
    return (std::clamp(extraMs, 0, kMaxExtraMs) + 999) / 1000;
}

} // namespace kalumo
