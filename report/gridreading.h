// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "kinds.h"
#include "progress.h"

#include <string>
#include <vector>

namespace kalumo::report {

// A cell of a grid by its row and column, as the grid numbers them: of the
// Malaufgaben row a and column b for a · b, of the Geteiltaufgaben the
// divisor's row and the quotient's column, of the facts with 0 row 1 to 3
// and the column of the fact's other number (0 to 10).
struct GridPlace {
    int row = 1;
    int column = 1;

    bool operator==(const GridPlace&) const = default;
};

// The rows and columns of a kind's grid, apart from how large or where it
// is drawn, and what a screen reader hears of them, built from words:
// "7 mal 8, auf dem Weg", "7 mal 1 bis 7 mal 10. Sicher 7 mal 2 und 7 mal 5."
// A cell that is neither known nor on the way is "noch nicht sicher": it
// may have been practised, and "noch" says what the tick waits for.
class GridReading {
public:
    explicit GridReading(Kind kind) : kind_(kind) {}

    int rows() const;
    int firstColumn(int row) const;
    static constexpr int kLastColumn = 10;
    bool has(GridPlace place) const;
    // The fact on this line of the kind's score file, and back.
    GridPlace placeOf(int line) const;
    Fact factAt(GridPlace place) const;
    // The top left cell, where the keyboard starts.
    GridPlace first() const { return {1, firstColumn(1)}; }
    // One step on, or the same place where no cell is.
    GridPlace step(GridPlace from, int rows, int columns) const;

    std::string cell(GridPlace place, const Progress& progress) const;
    std::string row(int row, const Progress& progress) const;
    std::string column(int column, const Progress& progress) const;

private:
    std::string line(const std::vector<GridPlace>& places, const Progress& progress) const;

    Kind kind_;
};

} // namespace kalumo::report
