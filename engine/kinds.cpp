// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "kinds.h"

#include "facts.h"

namespace kalumo {

namespace {

constexpr int kZeroTimesFrom = 0;    // 0 · 0 .. 0 · 10
constexpr int kTimesZeroFrom = 11;   // 1 · 0 .. 10 · 0
constexpr int kZeroDividedFrom = 21; // 0 : 1 .. 0 : 10

} // namespace

Operation operationOf(const Fact& fact) {
    using Op = Operation::Op;
    switch (fact.kind) {
    case Kind::Times: {
        const auto [a, b] = factors(fact.line);
        return {a, Op::Times, b, a * b};
    }
    case Kind::Division: {
        const auto [a, b] = factors(fact.line);
        return {a * b, Op::Divided, b, a};
    }
    case Kind::Zero:
        break;
    }
    if (fact.line < kTimesZeroFrom) return {0, Op::Times, fact.line - kZeroTimesFrom, 0};
    if (fact.line < kZeroDividedFrom) return {fact.line - kTimesZeroFrom + 1, Op::Times, 0, 0};
    return {0, Op::Divided, fact.line - kZeroDividedFrom + 1, 0};
}

std::optional<Fact> factOf(const Operation& o) {
    using Op = Operation::Op;
    const auto inTable = [](int f) { return f >= 1 && f <= 10; };
    if (o.op == Op::Times) {
        if (o.result != o.left * o.right) return std::nullopt;
        if (inTable(o.left) && inTable(o.right))
            return Fact{Kind::Times, factIndex(o.left, o.right)};
        if (o.left == 0 && o.right >= 0 && o.right <= 10)
            return Fact{Kind::Zero, kZeroTimesFrom + o.right};
        if (o.right == 0 && inTable(o.left)) return Fact{Kind::Zero, kTimesZeroFrom + o.left - 1};
        return std::nullopt;
    }
    if (!inTable(o.right) || o.left != o.result * o.right) return std::nullopt;
    if (o.left == 0) return Fact{Kind::Zero, kZeroDividedFrom + o.right - 1};
    if (inTable(o.result)) return Fact{Kind::Division, factIndex(o.result, o.right)};
    return std::nullopt;
}

RowFlags divisionRows(const KindsChosen& kinds, const RowFlags& timesRows) {
    return kinds.divisionRows.value_or(timesRows);
}

bool asked(const Fact& fact, const KindsChosen& kinds, const RowFlags& timesRows) {
    if (!kinds.has(fact.kind)) return false;
    switch (fact.kind) {
    case Kind::Times: {
        const auto [a, b] = factors(fact.line);
        return enabled(timesRows, a, b);
    }
    case Kind::Division:
        return divisionRows(kinds, timesRows)[factors(fact.line).b];
    case Kind::Zero:
        break;
    }
    return true;
}

Saying& Saying::number(int value) {
    return words(std::to_string(value));
}

Saying& Saying::times() {
    shown += " · ";
    spoken += " mal ";
    return *this;
}

Saying& Saying::divided() {
    shown += " : ";
    spoken += " geteilt durch ";
    return *this;
}

Saying& Saying::plus() {
    shown += " + ";
    spoken += " plus ";
    return *this;
}

Saying& Saying::equals() {
    shown += " = ";
    spoken += " gleich ";
    return *this;
}

Saying& Saying::words(std::string_view same) {
    shown += same;
    spoken += same;
    return *this;
}

Saying& Saying::reason() {
    shown += ": ";
    spoken += ", "; // a synthesizer would say the colon as a word
    return *this;
}

Saying& Saying::problem(const Operation& o) {
    number(o.left);
    if (o.op == Operation::Op::Times)
        times();
    else
        divided();
    return number(o.right);
}

std::string problemText(const Fact& fact) {
    return Saying().problem(operationOf(fact)).words(" =").shown;
}

std::string spokenProblem(const Fact& fact) {
    return Saying().problem(operationOf(fact)).spoken;
}

} // namespace kalumo
