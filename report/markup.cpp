// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "markup.h"

#include <algorithm>
#include <cstdio>

namespace kalumo::report::html {

std::string fact(int index) {
    const auto [a, b] = factors(index);
    return std::to_string(a) + " · " + std::to_string(b);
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

std::string svgNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

std::string decimal(double v, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    std::string s = text;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

std::string shareRight(const GameHistory& s) {
    const long long all = s.right + s.wrong + s.slow;
    return all == 0 ? "–" : std::to_string((s.right * 100 + all / 2) / all) + " %";
}

std::string scoreClass(int score) {
    return std::string("s").append(std::to_string(std::clamp(score, 0, 10)));
}

std::string seconds(int ms) {
    return decimal(ms / 1000.0, 1) + " s";
}

std::string tempoClass(int ms) {
    return std::string("t").append(std::to_string(std::clamp((6000 - ms + 250) / 500, 0, 10)));
}

Block::Block(Html& h, std::string_view heading, std::string_view extraClass) : h_(h) {
    h_.raw("<div class=\"block").raw(extraClass.empty() ? "" : " ").raw(extraClass);
    h_.raw("\">\n<h2>") << heading;
    h_.raw("</h2>\n");
}

Block::~Block() {
    h_.raw("</div>\n");
}

void problemBox(Html& h, std::string_view heading, const std::vector<std::string>& items) {
    if (items.empty()) return;
    h.raw("<div class=\"problems\" role=\"note\"><h2>") << heading;
    h.raw("</h2><ul>\n");
    for (const auto& p : items)
        h.raw("<li>") << p, h.raw("</li>\n");
    h.raw("</ul></div>\n");
}

CellText tempoCell(std::string spoken, const FactTempo& t) {
    CellText c;
    c.spoken = std::move(spoken);
    if (const auto median = t.medianMs()) {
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
}

} // namespace kalumo::report::html
