// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "csv.h"

#include "answerlog.h"
#include "facts.h"

namespace kalumo::report {

std::string csvText(std::string_view text) {
    std::string cell;
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        cell += '\'';
    return csvCell(cell.append(text));
}

std::string renderCsv(const std::vector<ChildData>& children) {
    // The last column's name says its rule: a spreadsheet has no legend.
    std::string out = "\xEF\xBB\xBF"
                      "Name;Aufgabe;Punktestand;Antworten;Richtig;Median ms;"
                      "Sicher (von den letzten 3 Antworten 2 richtig in höchstens 3 s, an 2 Tagen "
                      "mindestens 6 h auseinander)\r\n";
    for (const auto& child : children) {
        const std::string name = csvText(child.name);
        for (int a = 1; a <= 10; ++a) {
            for (int b = 1; b <= 10; ++b) {
                const auto i = static_cast<std::size_t>(factIndex(a, b));
                const auto& t = child.answers.facts[i];
                const bool timed = child.answers.present;
                const auto median = t.medianMs();
                out.append(name).append(";");
                out.append(std::to_string(a)).append(" × ").append(std::to_string(b)).append(";");
                out.append(child.scores[i] ? std::to_string(*child.scores[i]) : "").append(";");
                out.append(timed ? std::to_string(t.answers) : "").append(";");
                out.append(timed ? std::to_string(t.right) : "").append(";");
                out.append(median ? std::to_string(*median) : "").append(";");
                out.append(!timed ? "" : t.known() ? "ja" : "nein").append("\r\n");
            }
        }
    }
    return out;
}

} // namespace kalumo::report
