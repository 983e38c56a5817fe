// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>
#include <vector>

namespace kalumo {

// The hundred-dot field of the classroom (Hunderterfeld): 10 rows of 10
// dots, drawn with a wider gap after the fifth row and column.
inline constexpr int kFieldSide = 10;

// A block of dots: `rows` × `columns` from the dot at (row, column), counted
// from 0 at the top left of the field. A block of no columns is an empty
// row, drawn across the field with nothing in it ("sechsmal nichts").
struct DotBlock {
    int row = 0, column = 0, rows = 0, columns = 0;

    int dots() const { return rows * columns; }
    bool contains(int r, int c) const {
        return r >= row && r < row + rows && c >= column && c < column + columns;
    }
    bool operator==(const DotBlock&) const = default;
};

// What one term of a sentence adds to the picture or takes away from it.
struct DotPart {
    DotBlock block;
    // Taken away from the parts before it: drawn crossed out, inside them.
    bool takenAway = false;
    // Parts of one tone are alike (the tens of 10 · 7, the empty rows of a
    // sum of noughts); the terms of a sum differ. The drawing gives a tone a colour and
    // every part a line around it, so that colour never tells parts apart alone.
    int tone = 0;

    bool operator==(const DotPart&) const = default;
};

// A fact on the field: `rows` × `columns` at the top left is the fact and is
// marked (rows of no columns as the empty rows they are, no rows of b as the
// outline of one row of b around no dots, nothing for 0 × 0); the parts, in
// the order the sentence names them, show how it is built. `description`
// says the same in German, for a screen reader.
struct DotPicture {
    int rows = 0, columns = 0;
    std::vector<DotPart> parts;
    std::string description;

    bool operator==(const DotPicture&) const = default;
};

// A block as it is counted: a block one dot wide and higher than one is a
// column ("eine Spalte mit 4 Punkten"), anything else rows ("2 Reihen mit je
// 3 Punkten", "eine Reihe mit 7 Punkten").
std::string blockInWords(const DotBlock& block);

// The parts in words, with what they make: "2 Reihen mit je 3 Punkten und
// eine Reihe mit 3 Punkten, zusammen 3 Reihen mit je 3 Punkten"; a part taken
// away reads ", davon ... durchgestrichen" and the end "es bleiben ...";
// three or more equal parts in a row read "6-mal eine Reihe mit 7 Punkten".
std::string partsInWords(const std::vector<DotPart>& parts, const DotBlock& made);

} // namespace kalumo
