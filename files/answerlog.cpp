// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "answerlog.h"

#include <algorithm>



namespace kalumo {

namespace {

// The log's words, written and read here only.
constexpr std::string_view kRight = "richtig";
constexpr std::string_view kWrong = "falsch";
constexpr std::string_view kLate = "zu langsam";
constexpr std::string_view kYes = "ja";
constexpr std::string_view kNo = "nein";

std::string_view verdictWord(AnswerRecord::Verdict v) {
    switch (v) {
    case AnswerRecord::Verdict::Right:
        return kRight;
    case AnswerRecord::Verdict::Wrong:
        return kWrong;
    case AnswerRecord::Verdict::Late:
        break;
    }
    return kLate;
}

// A cell of a line, RFC 4180: quoted when it holds a separator or a quote.
bool nextCell(std::string_view& rest, std::string& cell, bool& more) {
    cell.clear();
    if (!rest.empty() && rest.front() == '"') {
        std::size_t i = 1;
        for (;; ++i) {
            if (i >= rest.size()) return false;
            if (rest[i] != '"') {
                cell += rest[i];
            } else if (i + 1 < rest.size() && rest[i + 1] == '"') {
                cell += '"';
                ++i;
            } else {
                break;
            }
        }
        rest.remove_prefix(i + 1);
        if (!rest.empty() && rest.front() != ';') return false;
    } else {
        const auto end = rest.find(';');
        cell.assign(rest.substr(0, end));
        if (cell.find('"') != std::string::npos) return false;
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    more = !rest.empty();
    if (more) rest.remove_prefix(1);
    return true;
}

std::optional<long long> count(std::string_view text, long long max) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > max) return std::nullopt;
    return v;
}

bool digitsAt(std::string_view s, std::initializer_list<std::size_t> places) {
    return std::all_of(places.begin(), places.end(),
                       [&](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; });
}

// 2026-12-15T09:14:03+01:00 (or Z for UTC).
bool isoTime(std::string_view t) {
    if (t.size() < 20 || !digitsAt(t, {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) ||
        t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':')
        return false;
    const int month = (t[5] - '0') * 10 + (t[6] - '0');
    const int day = (t[8] - '0') * 10 + (t[9] - '0');
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    const std::string_view zone = t.substr(19);
    return zone == "Z" || (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') &&
                           digitsAt(zone, {1, 2, 4, 5}) && zone[3] == ':');
}

} // namespace

std::string csvCell(std::string_view text) {
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::string answerLine(const AnswerRecord& r) {
    std::string line = r.when;
    line.append(";").append(std::to_string(r.a));
    line.append(";").append(std::to_string(r.b));
    line.append(";").append(csvCell(r.typed));
    line.append(";").append(verdictWord(r.verdict));
    line.append(";").append(r.repeat ? kYes : kNo);
    line.append(";").append(r.firstChange < 0 ? std::string() : std::to_string(r.firstChange));
    line.append(";").append(std::to_string(r.answered));
    return line;
}

std::optional<AnswerRecord> parseAnswerLine(std::string_view line) {
    std::string cells[8];
    bool more = true;
    for (int i = 0; i < 8; ++i) {
        if (!more || !nextCell(line, cells[i], more)) return std::nullopt;
    }
    if (more) return std::nullopt;
    const auto a = count(cells[1], 10);
    const auto b = count(cells[2], 10);
    const auto first = cells[6].empty() ? std::optional<long long>(-1) : count(cells[6], kAbsurdMs);
    const auto ms = count(cells[7], kAbsurdMs);
    const std::string& verdict = cells[4];
    // What a child types holds no control character; a line with one is damage.
    const bool typedText = std::none_of(cells[3].begin(), cells[3].end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (!typedText || !isoTime(cells[0]) || !a || !b || *a < 1 || *b < 1 || !first || !ms ||
        (verdict != kRight && verdict != kWrong && verdict != kLate) ||
        (cells[5] != kYes && cells[5] != kNo))
        return std::nullopt;
    AnswerRecord r;
    r.when = std::move(cells[0]);
    r.a = static_cast<int>(*a);
    r.b = static_cast<int>(*b);
    r.typed = std::move(cells[3]);
    r.verdict = verdict == kRight   ? AnswerRecord::Verdict::Right
                : verdict == kWrong ? AnswerRecord::Verdict::Wrong
                                    : AnswerRecord::Verdict::Late;
    r.repeat = cells[5] == kYes;
    r.firstChange = *first;
    r.answered = *ms;
    return r;
}

} // namespace kalumo
