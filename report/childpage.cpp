// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childpage.h"

#include "charts.h"
#include "kindpage.h"
#include "timings.h"

#include <algorithm>

namespace kalumo::report::html {

namespace {

void childHeatMap(Html& h, const ChildData& child, const Summary& s) {
    heatTable(h, "Punktestand jeder Aufgabe: Zeilen erster Faktor, Spalten zweiter Faktor",
              [&](int i) {
                  CellText c;
                  const auto& score = child.scores[static_cast<std::size_t>(i)];
                  const bool next = s.nextOf(Kind::Times).facts[static_cast<std::size_t>(i)];
                  c.cls = !s.enabled[i] ? "off" : score ? scoreClass(*score) : "unknown";
                  if (next) c.cls += " ring";
                  c.shown = score ? std::to_string(*score) : "?";
                  c.spoken = factWithProduct(i) + ", Punktestand " +
                             (score ? std::to_string(*score) : "unbekannt");
                  if (!s.enabled[i]) c.spoken += ", Reihe nicht eingestellt";
                  if (next) c.spoken += ", kommt im nächsten Spiel dran";
                  return c;
              });
    h.raw("<div class=\"legend\" aria-hidden=\"true\"><span class=\"scale\">schwach ");
    for (int v = 0; v <= 10; ++v)
        h.raw("<span class=\"s")
            .raw(std::to_string(v))
            .raw("\">")
            .raw(v == 10 ? "10+" : std::to_string(v))
            .raw("</span>");
    h.raw(" stark</span><span><span class=\"swatch off\"></span> Reihe nicht eingestellt</span>");
    h.raw("<span><span class=\"swatch ring\"></span> kommt im nächsten Spiel dran</span></div>\n");
}

void tempoMap(Html& h, const ChildData& child) {
    heatTable(h,
              "Antwortzeit jeder Aufgabe (Median der letzten drei richtigen Antworten): Zeilen "
              "erster Faktor, Spalten zweiter Faktor",
              [&](int i) {
                  const auto& t = child.answers.facts[static_cast<std::size_t>(i)];
                  return tempoCell(fact(i), t);
              });
    h.raw("<div class=\"legend\" aria-hidden=\"true\"><span class=\"scale\">");
    for (int v = 10; v >= 0; --v) {
        const int ms = 6000 - v * 500;
        h.raw("<span class=\"t").raw(std::to_string(v)).raw("\">");
        h.raw(v == 10 ? "≤1" : v == 0 ? "≥6" : ms % 1000 == 0 ? std::to_string(ms / 1000) : "");
        h.raw("</span>");
    }
    h.raw(" Sekunden</span><span><span class=\"swatch ring t5\"></span> sicher gewusst: "
          "von den letzten drei Antworten mindestens zwei richtig in höchstens 3 s, an zwei "
          "Tagen mindestens 6 Stunden auseinander (eine Wiederholung gleich nach der Korrektur "
          "zählt nicht)</span>"
          "<span><span class=\"swatch never\">nie</span> noch nie richtig</span>"
          "<span><span class=\"swatch none\"></span> noch nicht beantwortet</span></div>\n");
}

// "unter 12 Aufgaben der eingestellten Reihen", for one kind's draw.
std::string drawText(Kind kind, const Draw& draw, bool alone) {
    std::string text = alone && kind == Kind::Times
                           ? std::to_string(draw.count) + (draw.count == 1 ? " Aufgabe" : " Aufgaben")
                           : kindCount(draw.count, kind);
    if (kind != Kind::Zero) text += " der eingestellten Reihen";
    return text;
}

void practiseList(Html& h, const ChildData& child, const Summary& s) {
    Block block(h, "Als Nächstes üben", "half");
    std::vector<Kind> drawn;
    for (Kind kind : kKinds)
        if (s.nextOf(kind).count > 0) drawn.push_back(kind);
    if (drawn.empty()) {
        h.raw("<p>Keine Aufgabe mit lesbarem Punktestand in den eingestellten Reihen.</p>\n");
        return;
    }
    h.raw("<p class=\"note\">");
    if (drawn.size() == 1) {
        const Draw& draw = s.nextOf(drawn.front());
        h << "Das nächste Spiel wählt unter " + drawText(drawn.front(), draw, true) +
                 ": denen mit dem niedrigsten Punktestand (" + std::to_string(draw.lowest) +
                 ") und einem Punkt mehr.";
    } else {
        std::string kinds;
        for (std::size_t k = 0; k < drawn.size(); ++k)
            kinds += (k == 0 ? "" : k + 1 == drawn.size() ? " und " : ", ") +
                     drawText(drawn[k], s.nextOf(drawn[k]), false) + " (ab Punktestand " +
                     std::to_string(s.nextOf(drawn[k]).lowest) + ")";
        h << "Das nächste Spiel fragt die Arten im Wechsel und wählt in jeder unter denen mit "
             "dem niedrigsten Punktestand und einem Punkt mehr: unter " +
                 kinds + ".";
    }
    h.raw("</p>\n");
    if (!s.practise.facts.empty()) {
        h.raw("<ol>\n");
        for (const Fact& f : s.practise.facts) {
            const FactTempo& t = tempoOf(child, f);
            std::string line =
                factWithResult(f) + " (Punktestand " + std::to_string(gameScore(child, f).value_or(0));
            if (const int misses = t.recentMisses(); misses > 0)
                line += t.lastCount == 1 ? std::string(", beim letzten Mal verfehlt")
                                         : ", zuletzt " + std::to_string(misses) + " von " +
                                               std::to_string(t.lastCount) + " verfehlt";
            if (const auto m = t.medianMs()) line += ", " + seconds(*m);
            h.raw("<li>") << line + ")";
            h.raw("</li>\n");
        }
        h.raw("</ol>\n");
    }
    // Which of a tie comes first is the game's draw: the list says so rather
    // than pick some.
    constexpr const char* kDrawn = " gleichauf: gleich oft verfehlt und gleich schnell. Welche "
                                   "davon drankommt, entscheidet das Spiel zufällig.";
    for (Kind kind : drawn) {
        const auto& tie = s.practise.tie(kind);
        if (!tie) continue;
        const bool listed = std::any_of(s.practise.facts.begin(), s.practise.facts.end(),
                                        [&](const Fact& f) { return f.kind == kind; });
        const std::string counted = std::to_string(tie->facts);
        const std::string score = std::to_string(tie->score);
        if (drawn.size() == 1 && kind == Kind::Times)
            h.raw("<p>") << (listed ? "Danach stehen " : "An erster Stelle stehen ") + counted +
                                " Aufgaben mit Punktestand " + score + kDrawn;
        else
            h.raw("<p>") << "Bei den " + std::string(kindTitle(kind)) + " stehen " +
                                (listed ? "danach " : "") + counted + " mit Punktestand " + score +
                                kDrawn;
        h.raw("</p>\n");
    }
}

void slowestList(Html& h, const ChildData& child, const Summary& s) {
    Block block(h, "Langsamste Aufgaben", "half");
    if (s.slowest.empty()) {
        h.raw("<p>Noch keine Aufgabe richtig beantwortet.</p>\n");
        return;
    }
    h.raw("<ol>\n");
    for (int i : s.slowest)
        h.raw("<li>") << factWithProduct(i) + " (" +
                             seconds(*child.answers.facts[static_cast<std::size_t>(i)].medianMs()) +
                             ")",
            h.raw("</li>\n");
    h.raw("</ol>\n");
}

// The extra time as the teacher chose it, for the totals.
std::string paceText(const std::optional<Pace>& pace) {
    if (!pace) return "keine";
    const std::string time = seconds(pace->extraMs);
    if (pace->mode == Pace::Mode::Fixed) return time + " (fest eingestellt)";
    if (!pace->day)
        return pace->extraMs > 0 ? time + ", wird vor dem nächsten Spiel neu gemessen"
                                 : "wird vor dem nächsten Spiel gemessen";
    return time + " (gemessen am " +
           kalumo::report::germanDate(std::string_view(dayText(*pace->day))) + ")";
}

// "15.12.2026 09:14" for the game log's "2026-12-15T09:14:03".
std::string gameTime(const std::string& when) {
    return kalumo::report::germanDate(std::string_view(when).substr(0, 10)) + " " +
           when.substr(11, 5);
}

// Each run of games with the same timings as one row, newest last: where
// the timings changed, a new row begins.
void timingsTable(Html& h, const Timings& t) {
    Block block(h, "Gespielt mit");
    h.raw("<table class=\"timings\"><thead><tr><th scope=\"col\">Zeitraum</th>"
          "<th scope=\"col\">Spiele</th><th scope=\"col\">Spiellänge</th>"
          "<th scope=\"col\">Uhr</th><th scope=\"col\">Zusatzzeit</th>"
          "<th scope=\"col\">Aufgaben</th></tr></thead>\n<tbody>\n");
    for (const auto& run : t.runs) {
        const std::string when =
            run.games == 1 ? gameTime(run.first) : gameTime(run.first) + " – " + gameTime(run.last);
        const std::string cells[] = {when,
                                     std::to_string(run.games),
                                     std::to_string(run.seconds) + " s",
                                     run.calm ? "ruhig üben" : "mit Uhr",
                                     run.extraMs > 0 ? seconds(static_cast<int>(run.extraMs))
                                                     : "keine",
                                     kindsText(run.kinds)};
        h.raw("<tr>");
        for (const auto& cell : cells)
            h.raw("<td>") << cell, h.raw("</td>");
        h.raw("</tr>\n");
    }
    h.raw("</tbody></table>\n");
    std::string note;
    if (t.olderRuns > 0 || t.olderLeftOut)
        note = "Ältere Spiele mit anderen Einstellungen sind nicht gezeigt. ";
    if (t.skipped > 0)
        note +=
            (t.skipped == 1 ? std::string("Eine Zeile") : std::to_string(t.skipped) + " Zeilen") +
            " in " + std::string(kGameLogFile) + " " + (t.skipped == 1 ? "ist" : "sind") +
            " kein Spiel und " + (t.skipped == 1 ? "fehlt" : "fehlen") + " hier.";
    if (!note.empty()) h.raw("<p class=\"note\">") << note, h.raw("</p>\n");
}

} // namespace

void childPage(Html& h, const ChildData& child, const Summary& s, int id, const std::string& today,
               const std::vector<std::string>& notes) {
    h.raw("<section class=\"page child\" id=\"kind-").raw(std::to_string(id));
    h.raw("\" aria-labelledby=\"name-").raw(std::to_string(id)).raw("\">\n<h1 id=\"name-");
    h.raw(std::to_string(id)).raw("\">Lernbericht: ") << child.name;
    h.raw("</h1>\n<p class=\"meta\">Stand: ") << today;
    // Beside the date, so that the page keeps its length.
    h.raw(" · Zusatzzeit: ") << paceText(child.pace);
    // The time is then more likely spent hearing the problem or typing.
    if (s.suggestPace)
        h << " (Messen empfohlen unter „Einstellungen für alle“: überall langsam, auch bei · 1 "
             "und · 10)";
    h.raw("</p>\n<div class=\"plain\">\n");
    for (const auto& sentence : plainSentences(child, s))
        h.raw("<p>") << sentence, h.raw("</p>\n");
    h.raw("</div>\n");
    problemBox(h, "Übersprungen", notes);
    problemBox(h, "Nicht alles war lesbar", child.problems);
    h.raw("<dl class=\"totals\">");
    const std::pair<const char*, std::string> totals[] = {
        {"Spiele", std::to_string(child.games.games)},
        {"Minuten geübt", std::to_string((child.games.seconds + 30) / 60)},
        {"Richtig", std::to_string(child.games.right)},
        {"Falsch", std::to_string(child.games.wrong)},
        {"Zu langsam", std::to_string(child.games.slow)},
        {"Anteil richtig", shareRight(child.games)}};
    for (const auto& [term, value] : totals)
        h.raw("<div><dt>").raw(term).raw("</dt><dd>") << value, h.raw("</dd></div>");
    if (child.answers.present) {
        const int enabledCount =
            static_cast<int>(std::count(s.enabled.begin(), s.enabled.end(), true));
        h.raw("<div><dt>Sicher gewusst</dt><dd>") << std::to_string(s.knownAll) + " von 100";
        h.raw("</dd></div><div><dt>In den eingestellten Reihen</dt><dd>")
            << std::to_string(s.knownEnabled) + " von " + std::to_string(enabledCount);
        h.raw("</dd></div>");
    }
    h.raw("</dl>\n<div class=\"maps\">\n");
    {
        Block block(h, "Punktestand der 100 Aufgaben");
        childHeatMap(h, child, s);
    }
    {
        Block block(h, "Tempo: wie schnell jede Aufgabe gelingt");
        if (child.answers.present)
            tempoMap(h, child);
        else
            h.raw("<p>Antwortzeiten gibt es für dieses Kind noch nicht: sie werden ab dem "
                  "nächsten Spiel aufgezeichnet.</p>\n");
    }
    h.raw("</div>\n");
    h.raw("<div class=\"pair\">\n");
    practiseList(h, child, s);
    if (child.answers.present) slowestList(h, child, s);
    h.raw("</div>\n");
    if (!child.timings.runs.empty()) timingsTable(h, child.timings);
    // Each kind apart: a division fact is remembered as a fact of its own.
    // A kind chosen but never played yet has its maps too, for its rings.
    const KindsChosen now = practises(child);
    if (practised(child, Kind::Division) || now.division) {
        Block block(h, "Geteiltaufgaben");
        divisionMaps(h, child, s);
    }
    if (practised(child, Kind::Zero) || now.zero) {
        Block block(h, "Aufgaben mit 0", "zero");
        zeroList(h, child, s);
    }
    // The charts stay together: never one alone on a page of its own.
    h.raw("<div class=\"charts\">\n");
    if (child.answers.days.size() == 1) {
        // One dot is no course: said in words until there is a second day.
        Block block(h, "Sicher gewusst im Verlauf");
        const auto& day = child.answers.days.front();
        h.raw("<p>") << "Bisher ein Übungstag (" +
                            kalumo::report::germanDate(std::string_view(day.date)) + "): " +
                            (day.known == 1 ? std::string("1 Aufgabe")
                                            : std::to_string(day.known) + " Aufgaben") +
                            " sicher gewusst. Der Verlauf erscheint ab dem zweiten Übungstag; "
                            "sicher gewusst ist eine Aufgabe erst, wenn sie an zwei Tagen "
                            "schnell richtig kam.";
        h.raw("</p>\n");
    } else if (!child.answers.days.empty()) {
        Block block(h, "Sicher gewusst im Verlauf");
        knownChart(h, child.answers.days);
    }
    {
        Block block(h, "Verlauf");
        historyChart(h, child.games);
    }
    h.raw("</div>\n</section>\n");
}

} // namespace kalumo::report::html
