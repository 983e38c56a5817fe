// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "classpage.h"

#include "kindpage.h"

#include <algorithm>

namespace kalumo::report::html {

namespace {

std::string factList(const Ranking& r, std::size_t count) {
    std::string text;
    for (std::size_t k = 0; k < r.facts.size() && k < count; ++k)
        text += (k > 0 ? ", " : "") + fact(r.facts[k]);
    if (r.tie)
        text += (text.empty() ? "" : ", dazu ") + std::to_string(r.tie->facts) +
                " gleichauf bei Punktestand " + std::to_string(r.tie->score);
    return text.empty() ? "–" : text;
}

} // namespace

std::string groupTitle(const std::string& className, std::size_t children) {
    return className.empty() ? "Übersicht über " + std::to_string(children) + " Kinder"
                             : "Klasse " + className;
}

void classPage(Html& h, const std::vector<ChildData>& children,
               const std::vector<Summary>& summaries, const ClassSummary& group,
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
            return std::any_of(group.played.begin(), group.played.end(),
                               [&](std::size_t c) { return practised(children[c], kind); });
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
            const Summary& s = summaries[c];
            h.raw("<tr><th scope=\"row\"><a href=\"#kind-").raw(std::to_string(c + 1)).raw("\">");
            h << children[c].name;
            h.raw("</a>").raw(
                children[c].problems.empty() ? "" : " <small>(nicht alles lesbar)</small>");
            const GameHistory& games = children[c].games;
            h.raw("</th><td class=\"num\">") << games.games;
            h.raw("</td><td>") << (games.lastGame.empty() ? "–" : games.lastGame);
            h.raw("</td><td class=\"num\">") << shareRight(games);
            h.raw("</td><td class=\"num\">")
                << (children[c].answers.present ? std::to_string(s.knownAll) : "–");
            const auto kindKnown = [&](Kind kind, const auto& facts) {
                if (!children[c].answers.present || !practised(children[c], kind))
                    return std::string("–");
                return std::to_string(std::count_if(facts.begin(), facts.end(),
                                                    [](const FactTempo& t) { return t.known(); }));
            };
            if (division)
                h.raw("</td><td class=\"num\">")
                    << kindKnown(Kind::Division, children[c].answers.division);
            if (zero)
                h.raw("</td><td class=\"num\">") << kindKnown(Kind::Zero, children[c].answers.zero);
            h.raw("</td><td>") << factList(s.weakFive, 5);
            h.raw("</td></tr>\n");
        }
        h.raw("</tbody></table>\n");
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
        if (!children[c].problems.empty()) unplayed += " (nicht lesbar)";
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
        heatTable(h,
                  "Wie viele Kinder jede Aufgabe im nächsten Spiel üben würden: Zeilen erster "
                  "Faktor, Spalten zweiter Faktor",
                  [&](int i) {
                      const int count = group.drawnBy[static_cast<std::size_t>(i)];
                      // More children at a fact is weaker: the dark end of the scale.
                      const int level = 10 - (count * 10 + n / 2) / n;
                      return CellText{scoreClass(level), std::to_string(count),
                                      factWithProduct(i) + ": bei " + std::to_string(count) +
                                          " von " + std::to_string(n) +
                                          " Kindern im nächsten Spiel"};
                  });
        h.raw("<p class=\"legend\">Je dunkler, desto mehr Kinder üben die Aufgabe im nächsten "
              "Spiel (die Zahl nennt, wie viele; nur Kinder, die schon gespielt haben).</p>\n");
    }
    {
        Block block(h, className.empty() ? "Am langsamsten" : "Am langsamsten in der Klasse");
        if (group.slowest.empty()) {
            h.raw("<p>Noch keine Antwortzeiten aufgezeichnet.</p>\n");
        } else {
            h.raw("<p class=\"note\">Median der Antwortzeiten der Kinder, die die Aufgabe schon "
                  "richtig beantwortet haben.</p>\n<ol class=\"columns\">\n");
            for (int f : group.slowest) {
                const auto& m = group.medians[static_cast<std::size_t>(f)];
                h.raw("<li>") << factWithProduct(f) + " (" + seconds(m.medianMs) + ", " +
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
