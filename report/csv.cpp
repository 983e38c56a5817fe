// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "csv.h"

#include "answerlog.h"
#include "facts.h"
#include "kindpage.h"
#include "kinds.h"

namespace kalumo::report {

std::string csvText(std::string_view text) {
    std::string cell;
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        cell += '\'';
    return csvCell(cell.append(text));
}

namespace {

// One row: the fact's kind and its numbers in cells of their own, so that
// a spreadsheet sorts and filters them.
void row(std::string& out, const std::string& name, const char* kind, const Operation& o,
         const std::optional<int>& score, const FactTempo& t, bool timed) {
    const auto median = t.medianMs();
    const char* sign = o.op == Operation::Op::Times ? " · " : " : ";
    out.append(name).append(";").append(kind).append(";");
    out.append(std::to_string(o.left)).append(sign).append(std::to_string(o.right)).append(";");
    out.append(std::to_string(o.left)).append(";").append(std::to_string(o.right)).append(";");
    out.append(std::to_string(o.result)).append(";");
    out.append(score ? std::to_string(*score) : "").append(";");
    out.append(timed ? std::to_string(t.answers) : "").append(";");
    out.append(timed ? std::to_string(t.right) : "").append(";");
    out.append(median ? std::to_string(*median) : "").append(";");
    out.append(!timed ? "" : t.known() ? "ja" : "nein").append("\r\n");
}

} // namespace

std::string_view csvHead() {
    // The last column's name says its rule: a spreadsheet has no legend.
    return "\xEF\xBB\xBF"
           "Name;Art;Aufgabe;Zahl 1;Zahl 2;Ergebnis;Punktestand;Antworten;Richtig;"
           "Median ms;Sicher (von den letzten 3 Antworten 2 richtig in höchstens 3 s, "
           "an 2 Tagen mindestens 6 h auseinander)\r\n";
}

std::string renderCsv(const std::vector<ChildData>& children) {
    std::string out(csvHead());
    for (const auto& child : children)
        out += csvRows(child);
    return out;
}

std::string csvRows(const ChildData& child) {
    std::string out;
    if (!hasPlayed(child)) return out;
    const std::string name = csvText(child.name);
    const bool timed = child.answers.present;
    for (int a = 1; a <= 10; ++a)
        for (int b = 1; b <= 10; ++b) {
            const auto i = static_cast<std::size_t>(factIndex(a, b));
            row(out, name, "Malaufgabe", {a, Operation::Op::Times, b, a * b}, child.scores[i],
                child.answers.facts[i], timed);
        }
    if (html::practised(child, Kind::Division))
        // By divisor, then quotient: the rows as the class learns them.
        for (int divisor = 1; divisor <= 10; ++divisor)
            for (int quotient = 1; quotient <= 10; ++quotient) {
                const auto line = static_cast<std::size_t>(factIndex(quotient, divisor));
                row(out, name, "Geteiltaufgabe",
                    {quotient * divisor, Operation::Op::Divided, divisor, quotient},
                    child.divisionScores[line], child.answers.division[line], timed);
            }
    if (html::practised(child, Kind::Zero))
        for (int line = 0; line < kZeroFacts; ++line) {
            const auto at = static_cast<std::size_t>(line);
            row(out, name, "Aufgabe mit 0", operationOf(Fact{Kind::Zero, line}),
                child.zeroScores[at], child.answers.zero[at], timed);
        }
    return out;
}

} // namespace kalumo::report
