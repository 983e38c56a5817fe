// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "gridreading.h"

#include "facts.h"
#include "wording.h"

namespace kalumo::report {

namespace {

// The facts with 0 in the lines of null.lrn: "0 ·" from 0 · 0, "· 0" from
// 1 · 0, "0 :" from 0 : 1.
constexpr int kZeroRows = 3;
constexpr int kZeroRowFrom[kZeroRows] = {0, 11, 21};
constexpr int kZeroRowFirstColumn[kZeroRows] = {0, 1, 1};

std::string said(const Fact& fact) {
    return spokenProblem(fact);
}

// "7 mal 2", "7 mal 2 und 7 mal 5", "7 mal 2, 7 mal 5 und 7 mal 8".
std::string listed(const std::vector<std::string>& items) {
    return listedInGerman(items);
}

} // namespace

int GridReading::rows() const {
    return kind_ == Kind::Zero ? kZeroRows : 10;
}

int GridReading::firstColumn(int row) const {
    return kind_ == Kind::Zero ? kZeroRowFirstColumn[row - 1] : 1;
}

bool GridReading::has(GridPlace place) const {
    return place.row >= 1 && place.row <= rows() && place.column >= firstColumn(place.row) &&
           place.column <= kLastColumn;
}

GridPlace GridReading::placeOf(int line) const {
    if (kind_ == Kind::Zero) {
        int row = kZeroRows - 1;
        while (row > 0 && line < kZeroRowFrom[row])
            --row;
        return {row + 1, kZeroRowFirstColumn[row] + line - kZeroRowFrom[row]};
    }
    const auto [a, b] = factors(line);
    // Line i of the division facts is (a · b) : b = a: row b, column a.
    return kind_ == Kind::Division ? GridPlace{b, a} : GridPlace{a, b};
}

Fact GridReading::factAt(GridPlace place) const {
    if (kind_ == Kind::Zero)
        return {kind_,
                kZeroRowFrom[place.row - 1] + place.column - kZeroRowFirstColumn[place.row - 1]};
    return {kind_, kind_ == Kind::Division ? factIndex(place.column, place.row)
                                           : factIndex(place.row, place.column)};
}

GridPlace GridReading::step(GridPlace from, int rows, int columns) const {
    const GridPlace to{from.row + rows, from.column + columns};
    return has(to) ? to : from;
}

std::string GridReading::cell(GridPlace place, const Progress& progress) const {
    const Fact fact = factAt(place);
    return said(fact) + (progress.knownAt(kind_, fact.line)      ? ", sicher"
                         : progress.onTheWayAt(kind_, fact.line) ? ", auf dem Weg"
                                                                 : ", noch nicht sicher");
}

std::string GridReading::row(int row, const Progress& progress) const {
    std::vector<GridPlace> places;
    for (int column = firstColumn(row); column <= kLastColumn; ++column)
        places.push_back({row, column});
    return line(places, progress);
}

std::string GridReading::column(int column, const Progress& progress) const {
    std::vector<GridPlace> places;
    for (int row = 1; row <= rows(); ++row)
        if (has({row, column})) places.push_back({row, column});
    return line(places, progress);
}

// A long line by its ends, a short one (a column of the facts with 0) whole;
// then what of it is known and on the way.
std::string GridReading::line(const std::vector<GridPlace>& places,
                              const Progress& progress) const {
    std::vector<std::string> all, known, onTheWay;
    for (const GridPlace place : places) {
        const Fact fact = factAt(place);
        all.push_back(said(fact));
        if (progress.knownAt(kind_, fact.line))
            known.push_back(said(fact));
        else if (progress.onTheWayAt(kind_, fact.line))
            onTheWay.push_back(said(fact));
    }
    std::string text = (all.size() > 3 ? all.front() + " bis " + all.back() : listed(all)) + '.';
    if (known.size() == all.size()) return text + " Alle sicher.";
    if (!known.empty()) text += " Sicher " + listed(known) + '.';
    if (!onTheWay.empty()) text += " Auf dem Weg " + listed(onTheWay) + '.';
    if (known.empty() && onTheWay.empty()) text += " Noch keine sicher.";
    return text;
}

} // namespace kalumo::report
