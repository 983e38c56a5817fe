// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "kindpage.h"

#include "kinds.h"
#include "pathreport.h"
#include "wording.h"

#include <algorithm>
#include <tuple>

namespace kalumo::report::html {

namespace {

std::size_t at(int line) {
    return static_cast<std::size_t>(line);
}

int knownCount(const auto& facts) {
    return static_cast<int>(
        std::count_if(facts.begin(), facts.end(), [](const FactTempo& t) { return t.known(); }));
}

std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "die 3er- und 4er-Reihe"; after "die Geteiltaufgaben", "der 3er- und 4er-Reihe".
std::string rowsText(const RowFlags& rows, bool genitive = false) {
    std::vector<std::string> named;
    for (int row = 1; row <= 10; ++row)
        if (rows[row]) named.push_back(std::to_string(row) + "er-");
    if (named.size() == 10) return genitive ? "des ganzen Einmaleins" : "das ganze Einmaleins";
    if (named.empty()) return "";
    named.back() += "Reihe";
    return (genitive ? "der " : "die ") + listedInGerman(named);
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

std::string factName(const Fact& f) {
    switch (f.kind) {
    case Kind::Times:
        return fact(f.line);
    case Kind::Division:
        return divisionFact(f.line);
    case Kind::Zero:
        break;
    }
    return zeroFact(f.line);
}

std::string factWithResult(const Fact& f) {
    return factName(f) + " = " + std::to_string(operationOf(f).result);
}

std::string kindCount(int n, Kind kind) {
    const char* one = kind == Kind::Times      ? "Malaufgabe"
                      : kind == Kind::Division ? "Geteiltaufgabe"
                                               : "Aufgabe mit 0";
    return counted(n, one, std::string(kindTitle(kind)).c_str());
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
        sentences.push_back(child.name + " kann " + listedInGerman(known) +
                            " auswendig: schnell richtig an zwei Tagen.");
    }

    // On the path, the path says what the next game asks, not the rows.
    if (onPath(child)) {
        for (std::string& sentence : pathSentences(child))
            sentences.push_back(std::move(sentence));
        return sentences;
    }
    // What the next game asks, as aufgaben.txt chose it, each kind its rows.
    const KindsChosen kinds = practises(child);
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
        sentences.push_back("Gerade übt " + child.name + " " + listedInGerman(asked) + ".");

    // The most urgent of each kind in turn, as the game takes turns.
    std::vector<std::string> next;
    for (std::size_t i = 0; i < s.practise.facts.size() && i < 3; ++i)
        next.push_back(factName(s.practise.facts[i]));
    if (!next.empty())
        sentences.push_back("Als Nächstes: " + listedInGerman(next) + ".");
    else if (s.practise.tied())
        // The first games: nothing tells the facts apart yet.
        sentences.emplace_back("Als Nächstes: Noch liegen die meisten Aufgaben gleichauf; welche "
                               "drankommt, entscheidet das Spiel zufällig.");
    return sentences;
}

void divisionMaps(Html& h, const ChildData& child, const Summary& s) {
    const Draw& next = s.nextOf(Kind::Division);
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
                     if (next.facts[at(line)]) {
                         c.cls += " ring";
                         c.spoken += ", kommt im nächsten Spiel dran";
                     }
                     return c;
                 });
        if (next.count > 0)
            h.raw("<div class=\"legend\" aria-hidden=\"true\"><span><span class=\"swatch "
                  "ring\"></span> kommt im nächsten Spiel dran</span></div>\n");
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

void zeroList(Html& h, const ChildData& child, const Summary& s) {
    std::vector<std::string> known;
    std::vector<std::string> practising;
    std::vector<std::string> next;
    int untouched = 0;
    for (int line = 0; line < kZeroFacts; ++line) {
        const auto& t = child.answers.zero[at(line)];
        if (s.nextOf(Kind::Zero).facts[at(line)]) next.push_back(zeroFact(line));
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
    h.raw("<li>") << "Sicher gewusst: " + (known.empty() ? "noch keine" : listedInGerman(known)) + ".";
    h.raw("</li>\n");
    if (!practising.empty())
        h.raw("<li>") << "Geübt: " + listedInGerman(practising) + ".", h.raw("</li>\n");
    if (untouched > 0)
        h.raw("<li>") << "Noch nicht beantwortet: " + std::to_string(untouched) + " von " +
                             std::to_string(kZeroFacts) + ".",
            h.raw("</li>\n");
    // What the other kinds' maps ring.
    if (next.size() == 1)
        h.raw("<li>") << "Kommt im nächsten Spiel dran: " + next.front() + ".", h.raw("</li>\n");
    else if (!next.empty())
        h.raw("<li>") << "Kommen im nächsten Spiel dran: " +
                             (next.size() == kZeroFacts ? "alle " + std::to_string(kZeroFacts)
                                                        : listedInGerman(next)) +
                             ".",
            h.raw("</li>\n");
    h.raw("</ul>\n");
}

} // namespace kalumo::report::html
