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
std::string shareRight(const Summary& s) {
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
                  if (s.next[i]) c.cls += " next";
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
    h.raw(" stark</span><span><span class=\"swatch off\" style=\"background: "
          "repeating-linear-gradient(45deg, #fff 0 3px, #ccc 3px 5px)\"></span> Reihe nicht "
          "eingestellt</span>");
    h.raw("<span><span class=\"swatch\" style=\"box-shadow: inset 0 0 0 2px #fff, inset 0 0 0 4px "
          "#000; background: #888\"></span> kommt im nächsten Spiel dran</span></div>\n");
}

void historyChart(Html& h, const std::vector<Game>& games, int id) {
    if (games.empty()) {
        h.raw("<p>Noch keine Spiele.</p>\n");
        return;
    }
    const auto bars = history(games);
    double top = 1;
    for (const auto& b : bars)
        top = std::max(top, b.right + b.wrong + b.slow);
    const double step = top <= 10 ? 2 : top <= 25 ? 5 : top <= 50 ? 10 : 20;
    top = std::ceil(top / step) * step;

    constexpr double kLeft = 34, kTop = 8, kWidth = 640, kHeight = 150;
    const double slot = kWidth / static_cast<double>(bars.size());
    const std::string pattern = "slow" + std::to_string(id);
    const bool summarised = bars.size() < games.size();

    h.raw("<figure>\n<svg viewBox=\"0 0 690 200\" width=\"100%\" role=\"img\" aria-label=\"");
    h << "Verlauf über " + std::to_string(games.size()) +
             " Spiele: richtige, falsche und zu "
             "langsame Antworten je Spiel";
    h.raw("\" xmlns=\"http://www.w3.org/2000/svg\">\n<defs><pattern id=\"").raw(pattern);
    h.raw("\" width=\"4\" height=\"4\" patternUnits=\"userSpaceOnUse\"><rect width=\"4\" "
          "height=\"4\" fill=\"#fde725\"/><path d=\"M0 4L4 0\" stroke=\"#000\" "
          "stroke-width=\"1\"/></pattern></defs>\n");
    for (double v = 0; v <= top; v += step) {
        const double y = kTop + kHeight - v / top * kHeight;
        h.raw("<line x1=\"").raw(svgNumber(kLeft)).raw("\" x2=\"").raw(svgNumber(kLeft + kWidth));
        h.raw("\" y1=\"").raw(svgNumber(y)).raw("\" y2=\"").raw(svgNumber(y));
        h.raw("\" stroke=\"#ccc\"/><text x=\"30\" y=\"").raw(svgNumber(y + 3));
        h.raw("\" text-anchor=\"end\">").raw(decimal(v, 0)).raw("</text>\n");
    }
    auto rect = [&](double x, double y, double w, double height, std::string_view fill) {
        h.raw("<rect x=\"").raw(svgNumber(x)).raw("\" y=\"").raw(svgNumber(y));
        h.raw("\" width=\"").raw(svgNumber(w)).raw("\" height=\"").raw(svgNumber(height));
        h.raw("\" fill=\"").raw(fill).raw("\"/>");
    };
    const std::size_t labelEvery = std::max<std::size_t>(1, (bars.size() + 5) / 6);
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
                                          std::pair{b.slow, std::string_view()}}) {
            const double height = value / top * kHeight;
            y -= height;
            if (height > 0)
                rect(x, y, w, height, fill.empty() ? "url(#" + pattern + ")" : std::string(fill));
        }
        h.raw("</g>\n");
        if (i % labelEvery == 0 || i + 1 == bars.size()) {
            h.raw("<text x=\"")
                .raw(svgNumber(x + w / 2))
                .raw("\" y=\"176\" text-anchor=\"middle\">");
            h << b.from;
            h.raw("</text>\n");
        }
    }
    h.raw("<g transform=\"translate(34 186)\">");
    h.raw(
        "<rect width=\"10\" height=\"10\" fill=\"#31688e\"/><text x=\"14\" y=\"9\">richtig</text>");
    h.raw("<rect x=\"80\" width=\"10\" height=\"10\" fill=\"#b5de2b\"/><text x=\"94\" "
          "y=\"9\">falsch</text>");
    h.raw("<rect x=\"160\" width=\"10\" height=\"10\" fill=\"url(#").raw(pattern);
    h.raw(")\"/><text x=\"174\" y=\"9\">zu langsam</text></g>\n</svg>\n<figcaption>");
    if (summarised)
        h << "Jede Säule fasst " + std::to_string(games.size() / bars.size()) + " bis " +
                 std::to_string((games.size() + bars.size() - 1) / bars.size()) +
                 " aufeinanderfolgende Spiele zusammen (Durchschnitt je Spiel); "
                 "die Beschriftung nennt das Datum des ersten.";
    else
        h << "Eine Säule je Spiel, in der Reihenfolge, in der gespielt wurde.";
    h.raw("</figcaption>\n</figure>\n");
}

void problems(Html& h, const ChildData& child) {
    if (child.problems.empty()) return;
    h.raw("<div class=\"problems\" role=\"note\"><h2>Nicht alles war lesbar</h2><ul>\n");
    for (const auto& p : child.problems)
        h.raw("<li>") << p, h.raw("</li>\n");
    h.raw("</ul></div>\n");
}

void childPage(Html& h, const ChildData& child, const Summary& s, int id,
               const std::string& today) {
    h.raw("<section class=\"page child\" id=\"kind-").raw(std::to_string(id));
    h.raw("\" aria-labelledby=\"name-").raw(std::to_string(id)).raw("\">\n<h1 id=\"name-");
    h.raw(std::to_string(id)).raw("\">Lernbericht: ") << child.name;
    h.raw("</h1>\n<p class=\"meta\">Stand: ") << today;
    h.raw("</p>\n");
    problems(h, child);
    h.raw("<dl class=\"totals\">");
    const std::pair<const char*, std::string> totals[] = {
        {"Spiele", std::to_string(s.games)},
        {"Minuten geübt", std::to_string((s.seconds + 30) / 60)},
        {"Richtig", std::to_string(s.right)},
        {"Falsch", std::to_string(s.wrong)},
        {"Zu langsam", std::to_string(s.slow)},
        {"Anteil richtig", shareRight(s)}};
    for (const auto& [term, value] : totals)
        h.raw("<div><dt>").raw(term).raw("</dt><dd>") << value, h.raw("</dd></div>");
    h.raw("</dl>\n<h2>Punktestand der 100 Aufgaben</h2>\n");
    childHeatMap(h, child, s);
    h.raw("<h2>Als Nächstes üben</h2>\n");
    if (s.weakest.empty()) {
        h.raw("<p>Keine Aufgabe mit lesbarem Punktestand in den eingestellten Reihen.</p>\n");
    } else {
        h.raw("<ol class=\"weakest\">\n");
        for (int i : s.weakest)
            h.raw("<li>") << factWithProduct(i) + " (Punktestand " +
                                 std::to_string(*child.scores[static_cast<std::size_t>(i)]) + ")",
                h.raw("</li>\n");
        h.raw("</ol>\n");
    }
    h.raw("<h2>Verlauf</h2>\n");
    historyChart(h, child.games, id);
    h.raw("</section>\n");
}

void classPage(Html& h, const std::vector<ChildData>& children,
               const std::vector<Summary>& summaries, const std::string& today,
               const std::string& className) {
    std::array<int, 100> weakCount{};
    h.raw("<section class=\"page overview\">\n<h1>");
    h << (className.empty() ? "Lernbericht der Klasse" : "Lernbericht der Klasse " + className);
    h.raw("</h1>\n<p class=\"meta\">");
    h << "Stand: " + today + " · " + std::to_string(children.size()) + " Kinder";
    h.raw("</p>\n<table class=\"class\">\n<thead><tr><th scope=\"col\">Kind</th><th "
          "scope=\"col\">Spiele</th><th scope=\"col\">Letztes Spiel</th><th scope=\"col\">Anteil "
          "richtig</th><th scope=\"col\">Schwächste Aufgaben</th></tr></thead>\n<tbody>\n");
    for (std::size_t c = 0; c < children.size(); ++c) {
        const Summary& s = summaries[c];
        for (int i = 0; i < 100; ++i)
            weakCount[static_cast<std::size_t>(i)] += s.next[i] ? 1 : 0;
        std::string weakest;
        for (std::size_t k = 0; k < s.weakest.size() && k < 5; ++k)
            weakest += (k > 0 ? ", " : "") + fact(s.weakest[k]);
        h.raw("<tr><th scope=\"row\"><a href=\"#kind-").raw(std::to_string(c + 1)).raw("\">");
        h << children[c].name;
        h.raw("</a>").raw(children[c].problems.empty() ? ""
                                                       : " <small>(nicht alles lesbar)</small>");
        h.raw("</th><td class=\"num\">") << s.games;
        h.raw("</td><td>") << (s.lastGame.empty() ? "–" : s.lastGame);
        h.raw("</td><td class=\"num\">") << shareRight(s);
        h.raw("</td><td>") << (weakest.empty() ? "–" : weakest);
        h.raw("</td></tr>\n");
    }
    h.raw("</tbody></table>\n<h2>Wo die Klasse noch übt</h2>\n");
    const int n = static_cast<int>(children.size());
    heatTable(h,
              "Wie viele Kinder jede Aufgabe im nächsten Spiel üben würden (unter ihren "
              "schwächsten): Zeilen erster Faktor, Spalten zweiter Faktor",
              [&](int i) {
                  const int count = weakCount[static_cast<std::size_t>(i)];
                  // More children at a fact is weaker: the dark end of the scale.
                  const int level = n == 0 ? 10 : 10 - (count * 10 + n / 2) / n;
                  return CellText{scoreClass(level), std::to_string(count),
                                  factWithProduct(i) + ": bei " + std::to_string(count) + " von " +
                                      std::to_string(n) + " Kindern unter den schwächsten"};
              });
    h.raw("<p class=\"legend\">Je dunkler, desto mehr Kinder haben die Aufgabe unter ihren "
          "schwächsten (die Zahl nennt, wie viele).</p>\n</section>\n");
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
                         const std::string& className) {
    const std::string date = germanDate(today);
    Html h;
    h.raw("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n");
    h.raw("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    h << (children.size() == 1
              ? "Lernbericht: " + children.front().name
              : "Lernbericht der Klasse " + (className.empty() ? "" : className + " ") + "(" +
                    std::to_string(children.size()) + " Kinder)");
    h.raw("</title>\n<style>").raw(kStyle).raw("</style>\n</head>\n<body>\n");
    std::vector<Summary> summaries;
    for (const auto& child : children)
        summaries.push_back(summarise(child));
    if (children.size() > 1) classPage(h, children, summaries, date, className);
    for (std::size_t c = 0; c < children.size(); ++c)
        childPage(h, children[c], summaries[c], static_cast<int>(c + 1), date);
    h.raw("</body>\n</html>\n");
    return h.take();
}

} // namespace kalumo::report
