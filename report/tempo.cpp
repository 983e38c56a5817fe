// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "tempo.h"

#include "answerlog.h"
#include "childfolder.h"
#include "errors.h"
#include "facts.h"
#include "linefile.h"

#include <algorithm>
#include <cstdlib>

namespace kalumo::report {

namespace {

// The longest line the game writes is far shorter; anything longer is damage
// and is not kept whole.
constexpr std::size_t kMaxLine = 512;

template <typename T, std::size_t N> void push(std::array<T, N>& last, int& count, T value) {
    if (count == static_cast<int>(N)) {
        std::shift_left(last.begin(), last.end(), 1);
        last[N - 1] = value;
    } else {
        last[static_cast<std::size_t>(count++)] = value;
    }
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

int digits(std::string_view t, std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (i >= t.size() || t[i] < '0' || t[i] > '9') return -1;
        v = v * 10 + (t[i] - '0');
    }
    return v;
}

} // namespace

std::optional<AnswerTime> answerTime(std::string_view t) {
    const int y = digits(t, 0, 4), mo = digits(t, 5, 2), d = digits(t, 8, 2);
    const int h = digits(t, 11, 2), mi = digits(t, 14, 2), s = digits(t, 17, 2);
    if (t.size() < 20 || y < 0 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 ||
        mi < 0 || mi > 59 || s < 0 || s > 60 || t[4] != '-' || t[7] != '-' || t[10] != 'T' ||
        t[13] != ':' || t[16] != ':')
        return std::nullopt;
    const std::string_view zone = t.substr(19);
    int offset = 0;
    if (zone != "Z") {
        const int oh = digits(zone, 1, 2), om = digits(zone, 4, 2);
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' || oh < 0 ||
            om < 0)
            return std::nullopt;
        offset = (zone[0] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
    }
    AnswerTime at;
    at.day = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    at.instant = at.day * 86400 + h * 3600 + mi * 60 + s - offset;
    return at;
}

void FactTempo::add(bool isRight, int ms, AnswerTime at, bool repeat) {
    ++answers;
    if (!repeat) push(last, lastCount, Recent{isRight ? ms : -1, at});
    if (!isRight) return;
    ++right;
    push(lastRight, lastRightCount, ms);
}

bool FactTempo::known() const {
    const auto quick = [](const Recent& r) { return r.ms >= 0 && r.ms <= kQuickMs; };
    for (int i = 0; i < lastCount; ++i)
        for (int j = i + 1; j < lastCount; ++j) {
            const Recent& a = last[static_cast<std::size_t>(i)];
            const Recent& b = last[static_cast<std::size_t>(j)];
            if (quick(a) && quick(b) && a.at.day != b.at.day &&
                std::llabs(a.at.instant - b.at.instant) >= kApartSeconds)
                return true;
        }
    return false;
}

bool FactTempo::onTheWay() const {
    return !known() && std::any_of(last.begin(), last.begin() + lastCount, [](const Recent& r) {
        return r.ms >= 0 && r.ms <= kQuickMs;
    });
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
    return static_cast<int>(std::count_if(last.begin(), last.begin() + lastCount,
                                          [](const Recent& r) { return r.ms < 0; }));
}

void AnswerReader::line(std::string_view text, bool tooLong, bool ended) {
    if (text.empty() && !tooLong) return;
    if (text == kAnswerLogHeader) return; // also where two logs were joined
    // The game ends every line it writes: one without its end was torn.
    const auto answer = ended && !tooLong ? parseAnswerLine(text) : std::nullopt;
    const auto at = answer ? answerTime(answer->when) : std::nullopt;
    if (!at) {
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
    fact.add(answer->verdict == AnswerRecord::Verdict::Right, static_cast<int>(answer->answered),
             *at, answer->repeat);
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
