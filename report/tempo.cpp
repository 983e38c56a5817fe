// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "tempo.h"

#include "answerlog.h"
#include "childfolder.h"
#include "errors.h"
#include "facts.h"
#include "linefile.h"

#include <algorithm>

namespace kalumo::report {

namespace {

// The longest line the game writes is far shorter; anything longer is damage
// and is not kept whole.
constexpr std::size_t kMaxLine = 512;

template <std::size_t N> void push(std::array<int, N>& last, int& count, int value) {
    if (count == static_cast<int>(N)) {
        std::shift_left(last.begin(), last.end(), 1);
        last[N - 1] = value;
    } else {
        last[static_cast<std::size_t>(count++)] = value;
    }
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

void FactTempo::add(bool isRight, int ms) {
    ++answers;
    push(last, lastCount, isRight ? ms : -1);
    if (!isRight) return;
    ++right;
    push(lastRight, lastRightCount, ms);
}

bool FactTempo::known() const {
    return std::count_if(last.begin(), last.begin() + lastCount,
                         [](int ms) { return ms >= 0 && ms <= kQuickMs; }) >= 2;
}

std::optional<int> FactTempo::medianMs() const {
    switch (lastRightCount) {
    case 0:
        return std::nullopt;
    case 1:
        return lastRight[0];
    case 2:
        return (lastRight[0] + lastRight[1] + 1) / 2;
    default:
        auto sorted = lastRight;
        std::sort(sorted.begin(), sorted.end());
        return sorted[1];
    }
}

int FactTempo::recentMisses() const {
    return static_cast<int>(std::count(last.begin(), last.begin() + lastCount, -1));
}

std::optional<ParsedAnswer> parseAnswerLine(std::string_view line) {
    std::string cells[8];
    bool more = true;
    for (int i = 0; i < 8; ++i) {
        if (!more || !nextCell(line, cells[i], more)) return std::nullopt;
    }
    if (more) return std::nullopt;
    ParsedAnswer p;
    const auto a = count(cells[1], 10);
    const auto b = count(cells[2], 10);
    const auto first = cells[6].empty() ? std::optional<long long>(0) : count(cells[6], kAbsurdMs);
    const auto ms = count(cells[7], kAbsurdMs);
    const std::string& verdict = cells[4];
    // What a child types holds no control character; a line with one is damage.
    const bool typedText = std::none_of(cells[3].begin(), cells[3].end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (!typedText || !isoTime(cells[0]) || !a || !b || *a < 1 || *b < 1 || !first || !ms ||
        (verdict != "richtig" && verdict != "falsch" && verdict != "zu langsam") ||
        (cells[5] != "ja" && cells[5] != "nein"))
        return std::nullopt;
    p.a = static_cast<int>(*a);
    p.b = static_cast<int>(*b);
    p.right = verdict == "richtig";
    p.ms = static_cast<int>(*ms);
    return p;
}

void AnswerReader::line(std::string_view text, bool tooLong, bool ended) {
    if (text.empty() && !tooLong) return;
    if (text == kAnswerLogHeader) return; // also where two logs were joined
    // The game ends every line it writes: one without its end was torn.
    const auto answer = ended && !tooLong ? parseAnswerLine(text) : std::nullopt;
    if (!answer) {
        ++h_.skipped;
        return;
    }
    ++h_.lines;
    const std::string_view date = text.substr(0, 10);
    if (date != day_) {
        if (!day_.empty()) closeDay();
        day_.assign(date);
    }
    FactTempo& fact = h_.facts[static_cast<std::size_t>(factIndex(answer->a, answer->b))];
    const bool wasKnown = fact.known();
    fact.add(answer->right, answer->ms);
    known_ += (fact.known() ? 1 : 0) - (wasKnown ? 1 : 0);
}

void AnswerReader::closeDay() {
    // A long log keeps every second day, then every fourth, and so on: the
    // chart shows the course from its first day, not each day.
    if (h_.days.size() == kMaxDays) {
        std::size_t kept = 0;
        for (std::size_t i = 2; i < h_.days.size(); i += 2)
            h_.days[++kept] = std::move(h_.days[i]);
        ++kept;
        h_.days.resize(kept);
        stride_ *= 2;
        sinceKept_ = stride_ / 2; // the last day was left out
    }
    if (++sinceKept_ >= stride_ || h_.days.empty()) {
        h_.days.push_back({day_, known_});
        sinceKept_ = 0;
    } else {
        pendingDay_ = {day_, known_};
    }
}

AnswerHistory AnswerReader::finish() {
    if (!day_.empty()) {
        closeDay();
        // The last day is always drawn: it is where the child stands.
        if (sinceKept_ != 0) h_.days.push_back(pendingDay_);
    }
    h_.present = true;
    return std::move(h_);
}

AnswerHistory readAnswers(const ChildFolder& folder) {
    AnswerReader reader;
    const int error = folder.forEachLine(kAnswerLogFile, kMaxLine, [&reader](const StreamedLine& l) {
        reader.line(l.text, l.tooLong, l.ended);
    });
    if (error == ENOENT) return {};
    AnswerHistory h = reader.finish();
    if (error != 0)
        h.problem = "Die Antwortzeiten „" + std::string(kAnswerLogFile) +
                    "“ können nicht gelesen werden (" + systemReason(error) + ").";
    return h;
}

} // namespace kalumo::report
