// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "charts.h"

#include "summary.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kalumo::report::html {

namespace {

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

void axisLines(Html& h, const Axis& axis, double left, double width, double bottom, double height) {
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

} // namespace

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
            if (height > 0) rect(x, y, w, height, fill);
        }
        h.raw("</g>\n");
        if (labels[i]) label(h, *labels[i], kLabels, b.from);
    }
    h.raw("<g transform=\"translate(34 ").raw(svgNumber(kKey)).raw(")\">");
    h.raw(
        "<rect width=\"10\" height=\"10\" fill=\"#31688e\"/><text x=\"14\" y=\"9\">richtig</text>");
    h.raw("<rect x=\"80\" width=\"10\" height=\"10\" fill=\"#b5de2b\"/><text x=\"94\" "
          "y=\"9\">falsch</text>");
    h.raw("<rect x=\"160\" width=\"10\" height=\"10\" fill=\"#440154\"/><text x=\"174\" y=\"9\">zu "
          "langsam</text></g>\n</svg>\n<figcaption>");
    if (summarised)
        h << "Jede Säule fasst " +
                 (fewest == mostGames
                      ? std::to_string(mostGames)
                      : std::to_string(fewest) + " bis " + std::to_string(mostGames)) +
                 " aufeinanderfolgende Spiele zusammen (Durchschnitt je Spiel); "
                 "die Beschriftung nennt das Datum des ersten.";
    else
        h << "Eine Säule je Spiel, in der Reihenfolge, in der gespielt wurde.";
    h.raw("</figcaption>\n</figure>\n");
}

void knownChart(Html& h, const std::vector<KnownOnDay>& days) {
    constexpr double kLeft = 34, kTop = 8, kWidth = 640, kHeight = 56;
    constexpr double kLabels = kTop + kHeight + 18;
    const double step = days.size() > 1 ? kWidth / static_cast<double>(days.size() - 1) : 0;
    auto x = [&](std::size_t i) {
        return kLeft + (days.size() > 1 ? step * static_cast<double>(i) : kWidth / 2);
    };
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

} // namespace kalumo::report::html
