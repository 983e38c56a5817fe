// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childdata.h"
#include "facts.h"
#include "html.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// What the report's pages are built of: the text they append to, the German
// forms of numbers, dates and facts, the 10 x 10 table both maps use, a
// heading kept with what it heads, and the box of what was not read.
namespace kalumo::report::html {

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

std::string fact(int index);
std::string factWithProduct(int index);
std::string germanDate(const std::tm& t);
// A number in SVG: always with a point.
std::string svgNumber(double v);
// A number for German readers: with a comma.
std::string decimal(double v, int digits);
// Share of right answers among all answers, "–" without any.
std::string shareRight(const GameHistory& s);
// The colour class of a score: 0..10, everything above 10 as strong as 10.
std::string scoreClass(int score);
// Seconds with one decimal, for German readers.
std::string seconds(int ms);
// The colour class of a time: 6 s and more darkest, 1 s and less lightest,
// in half seconds. One scale for every child, so that pages compare.
std::string tempoClass(int ms);

// One cell of a map: its class, the text shown, and the text a screen
// reader reads before it (`[cls, shown, spoken]`).
template <typename CellText> void heatCell(Html& h, const CellText& c) {
    const auto& [cls, shown, spoken] = c;
    h.raw("<td class=\"cell ").raw(cls).raw("\" title=\"") << spoken;
    h.raw("\"><span class=\"sr\">") << spoken;
    h.raw(": </span>") << shown;
    h.raw("</td>");
}

// A 10 x 10 table of numbers 1 to 10 down and across; `corner` is the
// markup of its corner, `cell(row, column)` gives a cell's class, the text
// shown and the text a screen reader reads before it.
template <typename Cell>
void heatGrid(Html& h, std::string_view caption, std::string_view corner, Cell&& cell) {
    h.raw("<table class=\"heat\">\n<caption>") << caption;
    h.raw("</caption>\n<thead><tr><th scope=\"col\">").raw(corner);
    h.raw("</th>");
    for (int b = 1; b <= 10; ++b)
        h.raw("<th scope=\"col\">").raw(std::to_string(b)).raw("</th>");
    h.raw("</tr></thead>\n<tbody>\n");
    for (int a = 1; a <= 10; ++a) {
        h.raw("<tr><th scope=\"row\">") << a;
        h.raw("</th>");
        for (int b = 1; b <= 10; ++b)
            heatCell(h, cell(a, b));
        h.raw("</tr>\n");
    }
    h.raw("</tbody></table>\n");
}

// The multiplication facts: first factor down, second across. `cell` takes
// the fact's index.
template <typename Cell> void heatTable(Html& h, std::string_view caption, Cell&& cell) {
    heatGrid(h, caption, "<span class=\"sr\">erster Faktor</span>·",
             [&](int a, int b) { return cell(factIndex(a, b)); });
}

struct CellText {
    std::string cls;
    std::string shown;
    std::string spoken;
};

// A fact's cell of a speed map, its name spoken first: the median time of
// its right answers, "nie" where none was right, a ring where it is known.
CellText tempoCell(std::string spoken, const FactTempo& tempo);

// A heading and what it heads, kept on one printed page.
class Block {
public:
    Block(Html& h, std::string_view heading, std::string_view extraClass = {});
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block();

private:
    Html& h_;
};

void problemBox(Html& h, std::string_view heading, const std::vector<std::string>& items);

} // namespace kalumo::report::html
