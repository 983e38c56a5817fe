// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "html.h"

#include "encoding.h"
#include "facts.h"
#include "style.h"
#include "summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace kalumo::report {

namespace {

// Appends text; `<<` escapes, `raw` takes markup as it is.
class Html {
public:
    Html& raw(std::string_view markup) {
        out_.append(markup);
        return *this;
    }
    Html& operator<<(std::string_view text) {
        out_ += escapeHtml(text);
        return *this;
    }
    Html& operator<<(long long n) {
        out_ += std::to_string(n);
        return *this;
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

std::string fact(int index) {
    const auto [a, b] = factors(index);
    return std::to_string(a) + " × " + std::to_string(b);
}

std::string factWithProduct(int index) {
    const auto [a, b] = factors(index);
    return fact(index) + " = " + std::to_string(a * b);
}

std::string germanDate(const std::tm& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
    return text;
}

// A number in SVG: always with a point.
std::string svgNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// A number for German readers: with a comma.
std::string decimal(double v, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    std::string s = text;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// Share of right answers among all answers, "–" without any.
std::string shareRight(const GameHistory& s) {
    const long long all = s.right + s.wrong + s.slow;
    return all == 0 ? "–" : std::to_string((s.right * 100 + all / 2) / all) + " %";
}

// The colour class of a score: 0..10, everything above 10 as strong as 10.
std::string scoreClass(int score) {
    return std::string("s").append(std::to_string(std::clamp(score, 0, 10)));
}

// A 10 x 10 table: first factor down, second across. `cell` gives a fact's
// class, the text shown and the text a screen reader reads before it.
template <typename Cell> void heatTable(Html& h, std::string_view caption, Cell&& cell) {
    h.raw("<table class=\"heat\">\n<caption>") << caption;
    h.raw("</caption>\n<thead><tr><th scope=\"col\"><span class=\"sr\">erster Faktor</span>×");
    h.raw("</th>");
    for (int b = 1; b <= 10; ++b)
        h.raw("<th scope=\"col\">").raw(std::to_string(b)).raw("</th>");
    h.raw("</tr></thead>\n<tbody>\n");
    for (int a = 1; a <= 10; ++a) {
        h.raw("<tr><th scope=\"row\">") << a;
        h.raw("</th>");
        for (int b = 1; b <= 10; ++b) {
            const auto [cls, shown, spoken] = cell(factIndex(a, b));
            h.raw("<td class=\"cell ").raw(cls).raw("\" title=\"") << spoken;
            h.raw("\"><span class=\"sr\">") << spoken;
            h.raw(": </span>") << shown;
            h.raw("</td>");
        }
        h.raw("</tr>\n");
    }
    h.raw("</tbody></table>\n");
}

struct CellText {
    std::string cls;
    std::string shown;
    std::string spoken;
};

void childHeatMap(Html& h, const ChildData& child, const Summary& s) {
    heatTable(h, "Punktestand jeder Aufgabe: Zeilen erster Faktor, Spalten zweiter Faktor",
              [&](int i) {
                  CellText c;
                  const auto& score = child.scores[static_cast<std::size_t>(i)];
                  c.cls = !s.enabled[i] ? "off" : score ? scoreClass(*score) : "unknown";
                  if (s.next[i]) c.cls += " ring";
                  c.shown = score ? std::to_string(*score) : "?";
                  c.spoken = factWithProduct(i) + ", Punktestand " +
                             (score ? std::to_string(*score) : "unbekannt");
                  if (!s.enabled[i]) c.spoken += ", Reihe nicht eingestellt";
                  if (s.next[i]) c.spoken += ", kommt im nächsten Spiel dran";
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

// The room a label takes in the charts' 10 px font, generously: digits and
// letters are at most 0.6 em wide there.
constexpr double kLabelGap = 8;
double labelWidth(std::string_view text) {
    std::size_t characters = 0;
    for (char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return 6.0 * static_cast<double>(characters);
}

// Where each label along a chart's foot is drawn (its centre), nothing for
// one left out so that no two touch. Labels at the edges move inwards to
// stay in the picture, which is kChartWidth wide.
constexpr double kChartWidth = 690;
std::vector<std::optional<double>> placeLabels(const std::vector<double>& at,
                                               const std::vector<std::string>& texts) {
    // A text that repeats the one before (two bars of one day) is no label.
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < at.size(); ++i)
        if (i == 0 || texts[i] != texts[i - 1]) candidates.push_back(i);
    std::vector<double> centres, widths;
    for (std::size_t i : candidates) {
        widths.push_back(labelWidth(texts[i]));
        centres.push_back(std::clamp(at[i], widths.back() / 2, kChartWidth - widths.back() / 2));
    }
    const auto drawn = labelsThatFit(centres, widths, kLabelGap);
    std::vector<std::optional<double>> placed(at.size());
    for (std::size_t k = 0; k < candidates.size(); ++k)
        if (drawn[k]) placed[candidates[k]] = centres[k];
    return placed;
}

// A chart's value axis: a round step (1, 2, 2.5 or 5 times a power of ten,
// 2.5 only where it stays whole) giving at most `maxTicks` steps up to
// `top`, and the top rounded up to a step. Whatever a file claims, an axis
// draws a handful of lines.
struct Axis {
    double step;
    double top;
};
Axis valueAxis(double top, int maxTicks) {
    top = std::max(top, 1.0);
    for (double power = 1;; power *= 10)
        for (double factor : {1.0, 2.0, 2.5, 5.0}) {
            const double step = factor * power;
            if (factor == 2.5 && power < 10) continue;
            if (top / step <= maxTicks) return {step, std::ceil(top / step) * step};
        }
}

void axisLines(Html& h, const Axis& axis, double left, double width, double bottom,
               double height) {
    for (int i = 0; i * axis.step <= axis.top; ++i) {
        const double v = i * axis.step;
        const double y = bottom - v / axis.top * height;
        h.raw("<line x1=\"").raw(svgNumber(left)).raw("\" x2=\"").raw(svgNumber(left + width));
        h.raw("\" y1=\"").raw(svgNumber(y)).raw("\" y2=\"").raw(svgNumber(y));
        h.raw("\" stroke=\"#ccc\"/><text x=\"30\" y=\"").raw(svgNumber(y + 3));
        h.raw("\" text-anchor=\"end\">").raw(decimal(v, 0)).raw("</text>\n");
    }
}

void label(Html& h, double x, double y, std::string_view text) {
    h.raw("<text x=\"").raw(svgNumber(x)).raw("\" y=\"").raw(svgNumber(y));
    h.raw("\" text-anchor=\"middle\">") << text;
    h.raw("</text>\n");
}

void historyChart(Html& h, const GameHistory& games) {
    const auto& bars = games.bars;
    if (bars.empty()) {
        h.raw("<p>Noch keine Spiele.</p>\n");
        return;
    }
    double most = 1;
    for (const auto& b : bars)
        most = std::max(most, b.right + b.wrong + b.slow);
    const Axis axis = valueAxis(most, 6);
    const double top = axis.top;

    // Low enough that a child's page holds both charts.
    constexpr double kLeft = 34, kTop = 8, kWidth = 640, kHeight = 60;
    constexpr double kLabels = kTop + kHeight + 18, kKey = kLabels + 10;
    const double slot = kWidth / static_cast<double>(bars.size());
    int fewest = bars.front().games;
    int mostGames = fewest;
    for (const auto& b : bars) {
        fewest = std::min(fewest, b.games);
        mostGames = std::max(mostGames, b.games);
    }
    const bool summarised = mostGames > 1;

    h.raw("<figure>\n<svg viewBox=\"0 0 690 ").raw(svgNumber(kKey + 14));
    h.raw("\" width=\"100%\" role=\"img\" aria-label=\"");
    h << "Verlauf über " + std::to_string(games.games) +
             " Spiele: richtige, falsche und zu "
             "langsame Antworten je Spiel";
    // Plain colours only: Chromium prints a pattern fill as an image per use.
    h.raw("\" xmlns=\"http://www.w3.org/2000/svg\">\n");
    axisLines(h, axis, kLeft, kWidth, kTop + kHeight, kHeight);
    auto rect = [&](double x, double y, double w, double height, std::string_view fill) {
        h.raw("<rect x=\"").raw(svgNumber(x)).raw("\" y=\"").raw(svgNumber(y));
        h.raw("\" width=\"").raw(svgNumber(w)).raw("\" height=\"").raw(svgNumber(height));
        h.raw("\" fill=\"").raw(fill).raw("\"/>");
    };
    std::vector<double> at;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        at.push_back(kLeft + slot * (static_cast<double>(i) + 0.5));
        texts.push_back(bars[i].from);
    }
    const auto labels = placeLabels(at, texts);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const auto& b = bars[i];
        const double x = kLeft + slot * static_cast<double>(i) + slot * 0.15;
        const double w = slot * 0.7;
        double y = kTop + kHeight;
        std::string title = b.games == 1 ? b.from
                                         : b.from + " bis " + b.to + " (" +
                                               std::to_string(b.games) + " Spiele, im Schnitt)";
        title += ": " + decimal(b.right, b.games == 1 ? 0 : 1) + " richtig, " +
                 decimal(b.wrong, b.games == 1 ? 0 : 1) + " falsch, " +
                 decimal(b.slow, b.games == 1 ? 0 : 1) + " zu langsam";
        h.raw("<g><title>") << title;
        h.raw("</title>");
        for (const auto& [value, fill] : {std::pair{b.right, std::string_view("#31688e")},
                                          std::pair{b.wrong, std::string_view("#b5de2b")},
                                          std::pair{b.slow, std::string_view("#440154")}}) {
            const double height = value / top * kHeight;
            y -= height;
            if (height > 0)
                rect(x, y, w, height, fill);
        }
        h.raw("</g>\n");
        if (labels[i]) label(h, *labels[i], kLabels, b.from);
    }
    h.raw("<g transform=\"translate(34 ").raw(svgNumber(kKey)).raw(")\">");
    h.raw(
        "<rect width=\"10\" height=\"10\" fill=\"#31688e\"/><text x=\"14\" y=\"9\">richtig</text>");
    h.raw("<rect x=\"80\" width=\"10\" height=\"10\" fill=\"#b5de2b\"/><text x=\"94\" "
          "y=\"9\">falsch</text>");
    h.raw("<rect x=\"160\" width=\"10\" height=\"10\" fill=\"#440154\"/><text x=\"174\" y=\"9\">zu langsam</text></g>\n</svg>\n<figcaption>");
    if (summarised)
        h << "Jede Säule fasst " +
                 (fewest == mostGames ? std::to_string(mostGames)
                                 : std::to_string(fewest) + " bis " + std::to_string(mostGames)) +
                 " aufeinanderfolgende Spiele zusammen (Durchschnitt je Spiel); "
                 "die Beschriftung nennt das Datum des ersten.";
    else
        h << "Eine Säule je Spiel, in der Reihenfolge, in der gespielt wurde.";
    h.raw("</figcaption>\n</figure>\n");
}

void problemBox(Html& h, std::string_view heading, const std::vector<std::string>& items) {
    if (items.empty()) return;
    h.raw("<div class=\"problems\" role=\"note\"><h2>") << heading;
    h.raw("</h2><ul>\n");
    for (const auto& p : items)
        h.raw("<li>") << p, h.raw("</li>\n");
    h.raw("</ul></div>\n");
}

// Seconds with one decimal, for German readers.
std::string seconds(int ms) {
    return decimal(ms / 1000.0, 1) + " s";
}

// The colour class of a time: 6 s and more darkest, 1 s and less lightest,
// in half seconds. One scale for every child, so that pages compare.
std::string tempoClass(int ms) {
    return std::string("t").append(std::to_string(std::clamp((6000 - ms + 250) / 500, 0, 10)));
}

// A heading and what it heads, kept on one printed page.
class Block {
public:
    Block(Html& h, std::string_view heading, std::string_view extraClass = {}) : h_(h) {
        h_.raw("<div class=\"block").raw(extraClass.empty() ? "" : " ").raw(extraClass);
        h_.raw("\">\n<h2>") << heading;
        h_.raw("</h2>\n");
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() { h_.raw("</div>\n"); }

private:
    Html& h_;
};

void tempoMap(Html& h, const ChildData& child) {
    heatTable(h,
              "Antwortzeit jeder Aufgabe (Median der letzten drei richtigen Antworten): Zeilen "
              "erster Faktor, Spalten zweiter Faktor",
              [&](int i) {
                  const auto& t = child.answers.facts[static_cast<std::size_t>(i)];
                  const auto median = t.medianMs();
                  CellText c;
                  c.spoken = fact(i);
                  if (median) {
                      c.cls = tempoClass(*median);
                      c.shown = decimal(*median / 1000.0, 1);
                      c.spoken += ", " + seconds(*median);
                  } else if (t.answers > 0) {
                      c.cls = "never";
                      c.shown = "nie";
                      c.spoken += ", noch nie richtig";
                  } else {
                      c.cls = "none";
                      c.spoken += ", noch nicht beantwortet";
                  }
                  if (t.known()) {
                      c.cls += " ring";
                      c.spoken += ", sicher gewusst";
                  }
                  return c;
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

// The number of facts known by heart at the end of each day of practice.
void knownChart(Html& h, const std::vector<KnownOnDay>& days) {
    constexpr double kLeft = 34, kTop = 8, kWidth = 640, kHeight = 56;
    constexpr double kLabels = kTop + kHeight + 18;
    const double step = days.size() > 1 ? kWidth / static_cast<double>(days.size() - 1) : 0;
    auto x = [&](std::size_t i) { return kLeft + (days.size() > 1 ? step * static_cast<double>(i) : kWidth / 2); };
    auto y = [&](int known) { return kTop + kHeight - known / 100.0 * kHeight; };

    h.raw("<figure>\n<svg viewBox=\"0 0 690 ").raw(svgNumber(kLabels + 9));
    h.raw("\" width=\"100%\" role=\"img\" aria-label=\"");
    h << "Sicher gewusste Aufgaben an " + std::to_string(days.size()) + " Übungstagen, zuletzt " +
             std::to_string(days.back().known) + " von 100";
    h.raw("\" xmlns=\"http://www.w3.org/2000/svg\">\n");
    axisLines(h, valueAxis(100, 4), kLeft, kWidth, kTop + kHeight, kHeight);
    h.raw("<polyline fill=\"none\" stroke=\"#31688e\" stroke-width=\"2\" points=\"");
    for (std::size_t i = 0; i < days.size(); ++i)
        h.raw(i == 0 ? "" : " ").raw(svgNumber(x(i))).raw(",").raw(svgNumber(y(days[i].known)));
    h.raw("\"/>\n");
    std::vector<double> at;
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const std::string& d = days[i].date; // YYYY-MM-DD
        labels.push_back(d.substr(8, 2) + "." + d.substr(5, 2) + "." + d.substr(0, 4));
        at.push_back(x(i));
    }
    const auto placed = placeLabels(at, labels);
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (days.size() <= 60) {
            h.raw("<circle cx=\"").raw(svgNumber(x(i))).raw("\" cy=\"");
            h.raw(svgNumber(y(days[i].known))).raw("\" r=\"2.5\" fill=\"#31688e\"><title>");
            h << labels[i] + ": " + std::to_string(days[i].known) + " sicher";
            h.raw("</title></circle>\n");
        }
        if (placed[i]) label(h, *placed[i], kLabels, labels[i]);
    }
    h.raw("</svg>\n<figcaption>");
    h << "Wie viele der 100 Aufgaben am Ende jedes Übungstags sicher gewusst waren, in der "
         "Reihenfolge der Aufzeichnung.";
    h.raw("</figcaption>\n</figure>\n");
}

std::string factList(const Ranking& r, std::size_t count) {
    std::string text;
    for (std::size_t k = 0; k < r.facts.size() && k < count; ++k)
        text += (k > 0 ? ", " : "") + fact(r.facts[k]);
    if (r.tie)
        text += (text.empty() ? "" : ", dazu ") + std::to_string(r.tie->facts) +
                " gleichauf bei Punktestand " + std::to_string(r.tie->score);
    return text.empty() ? "–" : text;
}

void practiseList(Html& h, const ChildData& child, const Summary& s) {
    Block block(h, "Als Nächstes üben", "half");
    if (s.nextCount == 0) {
        h.raw("<p>Keine Aufgabe mit lesbarem Punktestand in den eingestellten Reihen.</p>\n");
        return;
    }
    h.raw("<p class=\"note\">")
        << "Das nächste Spiel wählt unter " + std::to_string(s.nextCount) +
               (s.nextCount == 1 ? " Aufgabe" : " Aufgaben") +
               " der eingestellten Reihen: denen mit dem niedrigsten Punktestand (" +
               std::to_string(s.nextLowest) + ") und einem Punkt mehr.";
    h.raw("</p>\n");
    if (!s.practise.facts.empty()) {
        h.raw("<ol>\n");
        for (int i : s.practise.facts) {
            const auto& t = child.answers.facts[static_cast<std::size_t>(i)];
            std::string line = factWithProduct(i) + " (Punktestand " +
                               std::to_string(*child.scores[static_cast<std::size_t>(i)]);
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
    if (s.practise.tie) {
        const auto& tie = *s.practise.tie;
        // Which of them comes first is the game's draw: the list says so
        // rather than pick some.
        h.raw("<p>") << (s.practise.facts.empty() ? "An erster Stelle stehen "
                                                  : "Danach stehen ") +
                            std::to_string(tie.facts) + " Aufgaben mit Punktestand " +
                            std::to_string(tie.score) +
                            " gleichauf: gleich oft verfehlt und gleich schnell. Welche davon "
                            "drankommt, entscheidet das Spiel zufällig.";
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

void childPage(Html& h, const ChildData& child, const Summary& s, int id,
               const std::string& today, const std::vector<std::string>& notes) {
    h.raw("<section class=\"page child\" id=\"kind-").raw(std::to_string(id));
    h.raw("\" aria-labelledby=\"name-").raw(std::to_string(id)).raw("\">\n<h1 id=\"name-");
    h.raw(std::to_string(id)).raw("\">Lernbericht: ") << child.name;
    h.raw("</h1>\n<p class=\"meta\">Stand: ") << today;
    h.raw("</p>\n");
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
        h.raw("<div><dt>Sicher gewusst</dt><dd>")
            << std::to_string(s.knownAll) + " von 100";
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
    // The charts stay together: never one alone on a page of its own.
    h.raw("<div class=\"charts\">\n");
    if (child.answers.days.size() == 1) {
        // One dot is no course: said in words until there is a second day.
        Block block(h, "Sicher gewusst im Verlauf");
        const auto& day = child.answers.days.front();
        h.raw("<p>") << "Bisher ein Übungstag (" + kalumo::report::germanDate(std::string_view(day.date)) + "): " +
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

// What the children of one account are called together, or a class.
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
    h << "Stand: " + today + " · " + std::to_string(group.played.size()) + " von " +
             std::to_string(children.size()) + " Kindern haben schon gespielt";
    h.raw("</p>\n");
    problemBox(h, "Übersprungen", notes);
    if (!group.played.empty()) {
        h.raw("<table class=\"class\">\n<thead><tr><th scope=\"col\">Kind</th><th "
              "scope=\"col\">Spiele</th><th scope=\"col\">Letztes Spiel</th><th "
              "scope=\"col\">Anteil richtig</th><th scope=\"col\">sicher</th><th "
              "scope=\"col\">Schwächste Aufgaben</th></tr></thead>\n<tbody>\n");
        for (std::size_t c : group.played) {
            const Summary& s = summaries[c];
            h.raw("<tr><th scope=\"row\"><a href=\"#kind-").raw(std::to_string(c + 1)).raw("\">");
            h << children[c].name;
            h.raw("</a>").raw(children[c].problems.empty()
                                  ? ""
                                  : " <small>(nicht alles lesbar)</small>");
            const GameHistory& games = children[c].games;
            h.raw("</th><td class=\"num\">") << games.games;
            h.raw("</td><td>") << (games.lastGame.empty() ? "–" : games.lastGame);
            h.raw("</td><td class=\"num\">") << shareRight(games);
            h.raw("</td><td class=\"num\">")
                << (children[c].answers.present ? std::to_string(s.knownAll) : "–");
            h.raw("</td><td>") << factList(s.weakFive, 5);
            h.raw("</td></tr>\n");
        }
        h.raw("</tbody></table>\n");
    }
    if (!group.notPlayed.empty()) {
        std::string names;
        for (std::size_t c : group.notPlayed)
            names += (names.empty() ? "" : ", ") + children[c].name;
        h.raw("<p class=\"unplayed\">") << "Noch ohne Spiel (" +
                                                std::to_string(group.notPlayed.size()) + "): " +
                                                names + ".";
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

} // namespace

std::string escapeHtml(std::string_view text) {
    // Most text needs nothing: plain ASCII without markup characters.
    const bool plain = std::all_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
    });
    if (plain) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = decodeUtf8(text, i);
        const char32_t cp = c ? c->codePoint : 0xFFFD;
        i += c ? c->length : 1;
        if ((cp < 0x20 && cp != '\t') || (cp >= 0x7F && cp <= 0x9F)) {
            appendUtf8(out, 0xFFFD);
            continue;
        }
        switch (cp) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            appendUtf8(out, cp);
        }
    }
    return out;
}

std::string renderReport(const std::vector<ChildData>& children, const std::tm& today,
                         const std::string& className, const std::vector<std::string>& notes) {
    const std::string date = germanDate(today);
    Html h;
    h.raw("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n");
    h.raw("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    h << "Lernbericht: " + (children.size() == 1 ? children.front().name
                                               : groupTitle(className, children.size()));
    h.raw("</title>\n<style>").raw(kStyle).raw("</style>\n</head>\n<body>\n");
    std::vector<Summary> summaries;
    for (const auto& child : children)
        summaries.push_back(summarise(child));
    // What was skipped is told on the first page. A child without a game
    // gets no page of zeros: the class page names them.
    if (children.size() == 1) {
        childPage(h, children.front(), summaries.front(), 1, date, notes);
    } else {
        const ClassSummary group = summariseClass(children, summaries);
        classPage(h, children, summaries, group, date, className, notes);
        for (std::size_t c : group.played)
            childPage(h, children[c], summaries[c], static_cast<int>(c + 1), date, {});
    }
    h.raw("</body>\n</html>\n");
    return h.take();
}

} // namespace kalumo::report
