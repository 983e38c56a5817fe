// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "kindpage.h"

#include "kinds.h"

#include <algorithm>
#include <tuple>

namespace kalumo::report::html {

namespace {

std::size_t at(int line) {
    return static_cast<std::size_t>(line);
}

auto divisionUrgency(const ChildData& child, int line) {
    const auto& tempo = child.answers.division[at(line)];
    return std::tuple(child.divisionScores[at(line)].value_or(0), -tempo.recentMisses(),
                      -tempo.medianMs().value_or(kQuickMs));
}

int knownCount(const auto& facts) {
    return static_cast<int>(
        std::count_if(facts.begin(), facts.end(), [](const FactTempo& t) { return t.known(); }));
}

std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "a, b und c"
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text.append(i == 0 ? "" : i + 1 == items.size() ? " und " : ", ").append(items[i]);
    return text;
}

// "die 3er- und 4er-Reihe"; after "die Geteiltaufgaben", "der 3er- und 4er-Reihe".
std::string rowsText(const RowFlags& rows, bool genitive = false) {
    std::vector<std::string> named;
    for (int row = 1; row <= 10; ++row)
        if (rows[row]) named.push_back(std::to_string(row) + "er-");
    if (named.size() == 10) return genitive ? "des ganzen Einmaleins" : "das ganze Einmaleins";
    if (named.empty()) return "";
    named.back() += "Reihe";
    return (genitive ? "der " : "die ") + listed(named);
}

constexpr const char* kDivisionCorner = "<span class=\"sr\">Teiler</span>:";

} // namespace

bool practised(const ChildData& child, Kind kind) {
    const bool answered = child.answers.kindLines[static_cast<std::size_t>(kindNumber(kind))] > 0;
    if (kind == Kind::Division) return child.divisionPresent || answered;
    if (kind == Kind::Zero) return child.zeroPresent || answered;
    return true;
}

std::string divisionFact(int line) {
    const Operation o = operationOf(Fact{Kind::Division, line});
    return std::to_string(o.left) + " : " + std::to_string(o.right);
}

std::string zeroFact(int line) {
    const Operation o = operationOf(Fact{Kind::Zero, line});
    return std::to_string(o.left) + (o.op == Operation::Op::Times ? " · " : " : ") +
           std::to_string(o.right);
}

Ranking divisionRanking(const ChildData& child, std::size_t limit) {
    std::vector<int> lines;
    for (int line = 0; line < 100; ++line)
        if (child.divisionRows[operationOf(Fact{Kind::Division, line}).right])
            lines.push_back(line);
    return rankFacts(
        std::move(lines), [&](int line) { return divisionUrgency(child, line); }, limit);
}

std::vector<std::string> plainSentences(const ChildData& child, const Summary& s) {
    const bool division = practised(child, Kind::Division);
    const bool zero = practised(child, Kind::Zero);
    std::vector<std::string> sentences;

    if (!child.answers.present) {
        sentences.push_back("Was " + child.name +
                            " auswendig kann, zeigt der Bericht ab dem nächsten Spiel.");
    } else {
        std::vector<std::string> known;
        known.push_back(counted(s.knownAll, "Malaufgabe", "Malaufgaben"));
        if (division)
            known.push_back(
                counted(knownCount(child.answers.division), "Geteiltaufgabe", "Geteiltaufgaben"));
        if (zero)
            known.push_back(
                counted(knownCount(child.answers.zero), "Aufgabe mit 0", "Aufgaben mit 0"));
        sentences.push_back(child.name + " kann " + listed(known) +
                            " auswendig: schnell richtig an zwei Tagen.");
    }

    // What the next game asks, as aufgaben.txt chose it, each kind its rows.
    const KindsChosen& kinds = child.kinds;
    const std::string timesRows = kinds.times ? rowsText(child.rowEnabled) : "";
    const std::string divisionRows = kinds.division ? rowsText(child.divisionRows) : "";
    std::vector<std::string> asked;
    if (!timesRows.empty())
        asked.push_back(timesRows + (divisionRows == timesRows ? " mit den Geteiltaufgaben" : ""));
    if (!divisionRows.empty() && divisionRows != timesRows)
        asked.push_back("die Geteiltaufgaben " + rowsText(child.divisionRows, true));
    if (kinds.zero) asked.emplace_back("die Aufgaben mit 0");
    if (asked.empty())
        sentences.emplace_back("Gerade ist keine Reihe zum Üben eingestellt.");
    else
        sentences.push_back("Gerade übt " + child.name + " " + listed(asked) + ".");

    // The most urgent of each kind in turn, as the game takes turns.
    std::vector<std::string> times;
    if (kinds.times)
        for (int i : s.practise.facts)
            times.push_back(fact(i));
    std::vector<std::string> divided;
    const Ranking divisions = kinds.division ? divisionRanking(child, 10) : Ranking{};
    if (kinds.division)
        for (int line : divisions.facts)
            divided.push_back(divisionFact(line));
    std::vector<std::string> next;
    for (std::size_t i = 0; next.size() < 3 && (i < times.size() || i < divided.size()); ++i) {
        if (i < times.size()) next.push_back(times[i]);
        if (i < divided.size() && next.size() < 3) next.push_back(divided[i]);
    }
    if (!next.empty())
        sentences.push_back("Als Nächstes: " + listed(next) + ".");
    else if ((kinds.times && s.nextCount > 0) || (kinds.division && divisions.tie))
        // The first games: nothing tells the facts apart yet.
        sentences.emplace_back("Als Nächstes: Noch liegen die meisten Aufgaben gleichauf; welche "
                               "drankommt, entscheidet das Spiel zufällig.");
    return sentences;
}

void divisionMaps(Html& h, const ChildData& child) {
    if (child.answers.present)
        h.raw("<p>") << "Sicher gewusst: " + std::to_string(knownCount(child.answers.division)) +
                            " von 100 Geteiltaufgaben.",
            h.raw("</p>\n");
    h.raw("<div class=\"maps\">\n");
    {
        Block block(h, "Punktestand der Geteiltaufgaben");
        heatGrid(h, "Punktestand jeder Geteiltaufgabe: Zeilen Teiler, Spalten Ergebnis",
                 kDivisionCorner, [&](int divisor, int quotient) {
                     const int line = factIndex(quotient, divisor);
                     const auto& score = child.divisionScores[at(line)];
                     CellText c;
                     const bool on = child.divisionRows[divisor];
                     c.cls = !on ? "off" : score ? scoreClass(*score) : "unknown";
                     c.shown = score ? std::to_string(*score) : "?";
                     c.spoken = divisionFact(line) + " = " + std::to_string(quotient) +
                                ", Punktestand " + (score ? std::to_string(*score) : "unbekannt");
                     if (!on) c.spoken += ", Reihe nicht eingestellt";
                     return c;
                 });
    }
    {
        Block block(h, "Tempo der Geteiltaufgaben");
        if (child.answers.present)
            heatGrid(h,
                     "Antwortzeit jeder Geteiltaufgabe (Median der letzten drei richtigen "
                     "Antworten): Zeilen Teiler, Spalten Ergebnis",
                     kDivisionCorner, [&](int divisor, int quotient) {
                         const int line = factIndex(quotient, divisor);
                         return tempoCell(divisionFact(line), child.answers.division[at(line)]);
                     });
        else
            h.raw("<p>Antwortzeiten gibt es für dieses Kind noch nicht.</p>\n");
    }
    h.raw("</div>\n");
}

void zeroList(Html& h, const ChildData& child) {
    std::vector<std::string> known;
    std::vector<std::string> practising;
    int untouched = 0;
    for (int line = 0; line < kZeroFacts; ++line) {
        const auto& t = child.answers.zero[at(line)];
        std::string text = zeroFact(line) + " = 0";
        if (t.known()) {
            known.push_back(text);
        } else if (t.answers > 0) {
            text += t.medianMs() ? " (" + seconds(*t.medianMs()) + ")" : " (noch nie richtig)";
            practising.push_back(text);
        } else {
            ++untouched;
        }
    }
    h.raw("<ul>\n");
    h.raw("<li>") << "Sicher gewusst: " + (known.empty() ? "noch keine" : listed(known)) + ".";
    h.raw("</li>\n");
    if (!practising.empty())
        h.raw("<li>") << "Geübt: " + listed(practising) + ".", h.raw("</li>\n");
    if (untouched > 0)
        h.raw("<li>") << "Noch nicht beantwortet: " + std::to_string(untouched) + " von " +
                             std::to_string(kZeroFacts) + ".",
            h.raw("</li>\n");
    h.raw("</ul>\n");
}

} // namespace kalumo::report::html
