// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "factstate.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace kalumo {

namespace {

template <typename T, std::size_t N> void push(std::array<T, N>& last, int& count, T value) {
    if (count == static_cast<int>(N)) {
        std::shift_left(last.begin(), last.end(), 1);
        last[N - 1] = value;
    } else {
        last[static_cast<std::size_t>(count++)] = value;
    }
}

bool quick(const FactState::Recent& r) {
    return r.ms >= 0 && r.ms <= kQuickMs;
}

// The lines of null.lrn (engine/kinds.h): 0 · 0 to 0 · 10, 1 · 0 to 10 · 0,
// 0 : 1 to 0 : 10. The tests hold them to the engine's own mapping.
constexpr int kTimesZeroFrom = 11;
constexpr int kZeroDividedFrom = 21;

int tableLine(int a, int b) {
    return (a % 10) * 10 + b % 10;
}

} // namespace

void FactState::add(bool isRight, int ms, AnswerTime at, bool repeat) {
    ++answers;
    if (!repeat) push(last, lastCount, Recent{isRight ? ms : -1, at});
    if (!isRight) return;
    ++right;
    push(lastRight, lastRightCount, ms);
}

bool FactState::known() const {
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

bool FactState::onTheWay() const {
    return !known() && std::any_of(last.begin(), last.begin() + lastCount, quick);
}

std::optional<int> FactState::medianMs() const {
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

int FactState::recentMisses() const {
    return static_cast<int>(std::count_if(last.begin(), last.begin() + lastCount,
                                          [](const Recent& r) { return r.ms < 0; }));
}

std::optional<JudgedAnswer> judgeAnswer(const AnswerView& answer) {
    JudgedAnswer j;
    const int a = answer.a;
    const int b = answer.b;
    if (answer.op == AnswerRecord::Op::Divided) {
        if (b < 1 || b > 10 || a % b != 0) return std::nullopt;
        const int quotient = a / b;
        if (a == 0) {
            j.kind = Kind::Zero;
            j.line = kZeroDividedFrom + b - 1;
        } else if (quotient >= 1 && quotient <= 10) {
            j.kind = Kind::Division;
            j.line = tableLine(quotient, b);
        } else {
            return std::nullopt;
        }
    } else if (a >= 1 && a <= 10 && b >= 1 && b <= 10) {
        j.kind = Kind::Times;
        j.line = tableLine(a, b);
    } else if (a == 0 && b >= 0 && b <= 10) {
        j.kind = Kind::Zero;
        j.line = b;
    } else if (b == 0 && a >= 1 && a <= 10) {
        j.kind = Kind::Zero;
        j.line = kTimesZeroFrom + a - 1;
    } else {
        return std::nullopt;
    }
    j.right = answer.verdict == AnswerRecord::Verdict::Right;
    // Each answer less its own extra time: a new measurement never rewrites the past.
    j.ms = static_cast<int>(std::max(0LL, answer.answered - answer.extraMs));
    j.at = answer.at;
    j.repeat = answer.repeat;
    return j;
}

std::span<const FactState> FactStates::kind(Kind k) const {
    switch (k) {
    case Kind::Division:
        return division;
    case Kind::Zero:
        return zero;
    case Kind::Times:
        break;
    }
    return times;
}

const FactState& FactStates::of(Kind k, int line) const {
    const auto facts = kind(k);
    if (line < 0 || static_cast<std::size_t>(line) >= facts.size())
        throw std::out_of_range("no such fact");
    return facts[static_cast<std::size_t>(line)];
}

FactState& FactStates::of(Kind k, int line) {
    return const_cast<FactState&>(std::as_const(*this).of(k, line));
}

void FactStates::add(const JudgedAnswer& answer) {
    of(answer.kind, answer.line).add(answer.right, answer.ms, answer.at, answer.repeat);
}

bool FactStates::practised(Kind k) const {
    const auto facts = kind(k);
    return std::any_of(facts.begin(), facts.end(),
                       [](const FactState& f) { return f.answers > 0; });
}

} // namespace kalumo
