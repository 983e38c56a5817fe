// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "classpage.h"

#include "kindpage.h"
#include "pathreport.h"

#include <algorithm>

namespace kalumo::report::html {

namespace {

// The weakest facts of a child: the kinds named at a tie only where the
// child practises more than the Malaufgaben.
std::string factList(const Practice& p, bool kindsNamed) {
    std::string text;
    for (std::size_t k = 0; k < p.facts.size(); ++k)
        text.append(k > 0 ? ", " : "").append(factName(p.facts[k]));
    for (Kind kind : kKinds) {
        const auto& tie = p.tie(kind);
        if (!tie) continue;
        text.append(text.empty() ? "" : ", dazu ").append(std::to_string(tie->facts));
        if (kindsNamed) text.append(" ").append(kindTitle(kind));
        text.append(" gleichauf bei Punktestand ").append(std::to_string(tie->score));
    }
    return text.empty() ? "–" : text;
}

bool timesAlone(const KindsChosen& kinds) {
    return kinds.times && !kinds.division && !kinds.zero;
}

// How many children draw a fact, as a cell of the class's maps: more
// children is weaker, the dark end of the scale.
CellText drawnCell(const std::string& fact, int count, int of) {
    const int level = 10 - (count * 10 + of / 2) / of;
    return CellText{scoreClass(level), std::to_string(count),
                    fact + ": bei " + std::to_string(count) + " von " + std::to_string(of) +
                        " Kindern im nächsten Spiel"};
}

// The 31 facts with 0 in three rows: 0 · b, a · 0 and 0 : a, by the other number.
void zeroDrawnGrid(Html& h, const ClassSummary& group) {
    const auto& drawn = group.drawnBy[static_cast<std::size_t>(kindNumber(Kind::Zero))];
    const int of = group.practisingOf(Kind::Zero);
    h.raw("<table class=\"heat\">\n<caption>")
        << "Wie viele Kinder jede Aufgabe mit 0 im nächsten Spiel üben würden: Zeilen 0 · Zahl, "
           "Zahl · 0 und 0 : Zahl, Spalten die Zahl";
    h.raw("</caption>\n<thead><tr><th scope=\"col\"><span class=\"sr\">Aufgabe</span></th>");
    for (int n = 0; n <= 10; ++n)
        h.raw("<th scope=\"col\">").raw(std::to_string(n)).raw("</th>");
    h.raw("</tr></thead>\n<tbody>\n");
    // Each row's first line, and its first number (0 · 0 stands in the first row only).
    const struct {
        const char* head;
        int firstLine;
        int from;
    } rows[] = {{"0 · …", 0, 0}, {"… · 0", 11, 1}, {"0 : …", 21, 1}};
    for (const auto& row : rows) {
        // Its own style, so that the sheet of every other page stays as it is.
        h.raw("<tr><th scope=\"row\" style=\"width: 9mm; white-space: nowrap\">") << row.head;
        h.raw("</th>");
        for (int n = 0; n <= 10; ++n) {
            if (n < row.from) {
                h.raw("<td></td>");
                continue;
            }
            const int line = row.firstLine + n - row.from;
            heatCell(h, drawnCell(zeroFact(line), drawn[static_cast<std::size_t>(line)], of));
        }
        h.raw("</tr>\n");
    }
    h.raw("</tbody></table>\n");
}

// Where the children who played still practise, each kind on its own map,
// counted among the children who practise it.
void drawnMaps(Html& h, const ClassSummary& group) {
    const auto drawnOf = [&](Kind kind) -> const std::array<int, 100>& {
        return group.drawnBy[static_cast<std::size_t>(kindNumber(kind))];
    };
    const int times = group.practisingOf(Kind::Times);
    const int division = group.practisingOf(Kind::Division);
    // Beside another kind, side by side in the maps' smaller cells.
    const bool others = division > 0 || group.practisingOf(Kind::Zero) > 0;
    const bool paired = others && (times > 0 || division > 0);
    if (paired) h.raw("<div class=\"maps\">\n");
    if (times > 0) {
        if (paired) h.raw("<div class=\"block\">\n");
        heatTable(h,
                  "Wie viele Kinder jede Aufgabe im nächsten Spiel üben würden: Zeilen erster "
                  "Faktor, Spalten zweiter Faktor",
                  [&](int i) {
                      return drawnCell(factWithProduct(i),
                                       drawnOf(Kind::Times)[static_cast<std::size_t>(i)], times);
                  });
        if (paired) h.raw("</div>\n");
    }
    if (division > 0) {
        h.raw("<div class=\"block\">\n");
        heatGrid(h,
                 "Wie viele Kinder jede Geteiltaufgabe im nächsten Spiel üben würden: Zeilen "
                 "Teiler, Spalten Ergebnis",
                 "<span class=\"sr\">Teiler</span>:", [&](int divisor, int quotient) {
                     const int line = factIndex(quotient, divisor);
                     return drawnCell(factWithResult({Kind::Division, line}),
                                      drawnOf(Kind::Division)[static_cast<std::size_t>(line)],
                                      division);
                 });
        h.raw("</div>\n");
    }
    if (paired) h.raw("</div>\n");
    if (group.practisingOf(Kind::Zero) > 0) {
        h.raw("<div class=\"maps\">\n<div class=\"block\">\n");
        zeroDrawnGrid(h, group);
        h.raw("</div>\n</div>\n");
    }
    h.raw("<p class=\"legend\">Je dunkler, desto mehr Kinder üben die Aufgabe im nächsten "
          "Spiel (die Zahl nennt, wie viele; nur Kinder, die schon gespielt haben).");
    if (others) h.raw(" Jede Art zählt unter den Kindern, die sie üben.");
    h.raw("</p>\n");
}

} // namespace

std::string groupTitle(const std::string& className, std::size_t children) {
    return className.empty() ? "Übersicht über " + std::to_string(children) + " Kinder"
                             : "Klasse " + className;
}

void classPage(Html& h, const std::vector<ClassRow>& children, const ClassSummary& group,
               const std::string& today, const std::string& className,
               const std::vector<std::string>& notes) {
    h.raw("<section class=\"page overview\">\n<h1>");
    h << "Lernbericht: " + groupTitle(className, children.size());
    h.raw("</h1>\n<p class=\"meta\">");
    const auto closed = std::count_if(group.notPlayed.begin(), group.notPlayed.end(),
                                      [&](std::size_t c) { return children[c].unreadableFolder; });
    h << "Stand: " + today + " · " + std::to_string(group.played.size()) + " von " +
             std::to_string(children.size()) + " Kindern haben schon gespielt" +
             (closed > 0 ? " · von " + std::to_string(closed) + " ist der Ordner nicht lesbar"
                         : std::string());
    h.raw("</p>\n");
    problemBox(h, "Übersprungen", notes);
    if (!group.played.empty()) {
        // A column per kind only where some child practised it: a class of
        // the multiplication facts alone keeps its table.
        const auto anyPractised = [&](Kind kind) {
            return std::any_of(group.played.begin(), group.played.end(), [&](std::size_t c) {
                return children[c].practised[static_cast<std::size_t>(kindNumber(kind))];
            });
        };
        const bool division = anyPractised(Kind::Division);
        const bool zero = anyPractised(Kind::Zero);
        h.raw("<table class=\"class\">\n<thead><tr><th scope=\"col\">Kind</th><th "
              "scope=\"col\">Spiele</th><th scope=\"col\">Letztes Spiel</th><th "
              "scope=\"col\">Anteil richtig</th><th scope=\"col\">sicher</th>");
        if (division) h.raw("<th scope=\"col\">sicher geteilt</th>");
        if (zero) h.raw("<th scope=\"col\">sicher mit 0</th>");
        h.raw("<th scope=\"col\">Schwächste Aufgaben</th></tr></thead>\n<tbody>\n");
        for (std::size_t c : group.played) {
            const ClassRow& row = children[c];
            h.raw("<tr><th scope=\"row\"><a href=\"#kind-").raw(std::to_string(c + 1)).raw("\">");
            h << children[c].name;
            h.raw("</a>").raw(row.unreadable ? " <small>(nicht alles lesbar)</small>" : "");
            const GameHistory& games = children[c].games;
            h.raw("</th><td class=\"num\">") << games.games;
            h.raw("</td><td>") << (games.lastGame.empty() ? "–" : games.lastGame);
            h.raw("</td><td class=\"num\">") << shareRight(games);
            h.raw("</td><td class=\"num\">")
                << (row.answersPresent ? std::to_string(row.knownAll) : "–");
            const auto kindKnown = [&](Kind kind) {
                const auto k = static_cast<std::size_t>(kindNumber(kind));
                if (!row.answersPresent || !row.practised[k]) return std::string("–");
                return std::to_string(row.known[k]);
            };
            if (division) h.raw("</td><td class=\"num\">") << kindKnown(Kind::Division);
            if (zero) h.raw("</td><td class=\"num\">") << kindKnown(Kind::Zero);
            h.raw("</td><td>") << factList(row.weakFive, !timesAlone(row.practises));
            h.raw("</td></tr>\n");
        }
        h.raw("</tbody></table>\n");
        std::vector<int> stages;
        for (const ClassRow& child : children)
            stages.push_back(child.stage);
        if (const std::string counts = stageCounts(stages); !counts.empty())
            h.raw("<p>") << counts, h.raw("</p>\n");
    }
    // A folder that cannot be opened may hold any number of games: never
    // counted among those without one.
    std::string unplayed, unreadable;
    std::size_t unplayedCount = 0, unreadableCount = 0;
    for (std::size_t c : group.notPlayed) {
        if (children[c].unreadableFolder) {
            unreadable += (unreadable.empty() ? "" : ", ") + children[c].name;
            ++unreadableCount;
            continue;
        }
        unplayed += (unplayed.empty() ? "" : ", ") + children[c].name;
        // Without a page of its own, what could not be read is said here.
        if (children[c].unreadable) unplayed += " (nicht lesbar)";
        ++unplayedCount;
    }
    if (unreadableCount > 0) {
        h.raw("<p class=\"unplayed\">")
            << "Ordner vorhanden, aber nicht lesbar (" + std::to_string(unreadableCount) +
                   "): " + unreadable + ".";
        h.raw("</p>\n");
    }
    if (unplayedCount > 0) {
        h.raw("<p class=\"unplayed\">")
            << "Noch ohne Spiel (" + std::to_string(unplayedCount) + "): " + unplayed + ".";
        h.raw("</p>\n");
    }
    const int n = static_cast<int>(group.played.size());
    if (n > 0) {
        Block block(h, className.empty() ? "Wo die Kinder noch üben" : "Wo die Klasse noch übt");
        drawnMaps(h, group);
    }
    {
        Block block(h, className.empty() ? "Am langsamsten" : "Am langsamsten in der Klasse");
        if (group.slowest.empty()) {
            h.raw("<p>Noch keine Antwortzeiten aufgezeichnet.</p>\n");
        } else {
            h.raw("<p class=\"note\">Median der Antwortzeiten der Kinder, die die Aufgabe schon "
                  "richtig beantwortet haben.</p>\n<ol class=\"columns\">\n");
            for (const Fact& f : group.slowest) {
                const auto& m = group.medians[static_cast<std::size_t>(kindNumber(f.kind))]
                                             [static_cast<std::size_t>(f.line)];
                h.raw("<li>") << factWithResult(f) + " (" + seconds(m.medianMs) + ", " +
                                     std::to_string(m.children) +
                                     (m.children == 1 ? " Kind)" : " Kinder)");
                h.raw("</li>\n");
            }
            h.raw("</ol>\n");
        }
    }
    h.raw("</section>\n");
}

} // namespace kalumo::report::html
