// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "tempo.h"

#include "answerlog.h"
#include "childfolder.h"
#include "errors.h"
#include "facts.h"
#include "kinds.h"
#include "linefile.h"
#include "logread.h"

#include <algorithm>
#include <cerrno>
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

} // namespace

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
    return !known() && std::any_of(last.begin(), last.begin() + lastCount,
                                   [](const Recent& r) { return r.ms >= 0 && r.ms <= kQuickMs; });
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
    // Also where two logs were joined.
    if (isAnswerLogHeader(text)) return;
    // The game ends every line it writes: one without its end was torn.
    AnswerView answer;
    if (!ended || tooLong || !parseAnswerLine(text, answer, scratch_, lastDay_)) {
        ++h_.skipped;
        return;
    }
    ++h_.lines;
    const bool repeat = answer.repeat;
    const bool right = answer.verdict == AnswerRecord::Verdict::Right;
    // Each answer less its own extra time: a new measurement never rewrites the past.
    const int ms = static_cast<int>(std::max(0LL, answer.answered - answer.extraMs));
    const bool divided = answer.op == AnswerRecord::Op::Divided;
    if (divided || answer.a < 1 || answer.b < 1) {
        // The parser lets through only problems some kind asks.
        const auto fact = factOf({answer.a, divided ? Operation::Op::Divided : Operation::Op::Times,
                                  answer.b, divided ? answer.a / answer.b : answer.a * answer.b});
        if (!fact) return;
        ++h_.kindLines[static_cast<std::size_t>(kindNumber(fact->kind))];
        const auto line = static_cast<std::size_t>(fact->line);
        FactTempo& tempo = fact->kind == Kind::Zero ? h_.zero.at(line) : h_.division.at(line);
        tempo.add(right, ms, answer.at, repeat);
        return;
    }
    ++h_.kindLines[static_cast<std::size_t>(kindNumber(Kind::Times))];
    // The chart over the days counts the multiplication facts, as it always did.
    const std::string_view date = text.substr(0, 10);
    if (date != day_) {
        if (!day_.empty()) closeDay();
        day_.assign(date);
    }
    FactTempo& fact = h_.facts[static_cast<std::size_t>(factIndex(answer.a, answer.b))];
    const bool wasKnown = fact.known();
    fact.add(right, ms, answer.at, repeat);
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

AnswerHistory readAnswers(const ChildFolder& folder, const std::tm& today) {
    AnswerReader reader(today);
    const LogReading read =
        readLog(folder, kAnswerLogFile, LineEnds::Lf, kMaxLine, kAnswerLogBound,
                [&reader](const LogLine& l) { reader.line(l.text, l.tooLong, l.ended); });
    if (read.error == ENOENT) return {};
    AnswerHistory h = reader.finish();
    h.olderLeftOut = read.olderLeftOut;
    if (read.error != 0)
        h.problem = "Die Antwortzeiten „" + std::string(kAnswerLogFile) +
                    "“ können nicht gelesen werden (" + systemReason(read.error) + ").";
    return h;
}

} // namespace kalumo::report
