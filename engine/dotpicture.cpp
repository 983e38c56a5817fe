// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "dotpicture.h"

namespace kalumo {

namespace {

// "eine Reihe", "3 Reihen": a screen reader says "1" as "eins".
std::string counted(int n, const char* one, const char* many) {
    return n == 1 ? std::string(one) : std::to_string(n) + " " + many;
}

std::string dotsEach(int n, bool each) {
    if (n == 1) return each ? "mit je einem Punkt" : "mit einem Punkt";
    return (each ? "mit je " : "mit ") + std::to_string(n) + " Punkten";
}

} // namespace

std::string blockInWords(const DotBlock& block) {
    if (block.columns == 1 && block.rows > 1) return "eine Spalte " + dotsEach(block.rows, false);
    return counted(block.rows, "eine Reihe", "Reihen") + " " +
           dotsEach(block.columns, block.rows > 1);
}

std::string partsInWords(const std::vector<DotPart>& parts, const DotBlock& made) {
    std::string text;
    bool takenAway = false;
    for (std::size_t i = 0; i < parts.size();) {
        const DotPart& part = parts[i];
        std::size_t same = 1;
        while (i + same < parts.size() && !part.takenAway &&
               parts[i + same].block.rows == part.block.rows &&
               parts[i + same].block.columns == part.block.columns &&
               parts[i + same].takenAway == part.takenAway && parts[i + same].tone == part.tone)
            ++same;
        if (same < 3) same = 1;
        const std::string words =
            (same > 1 ? std::to_string(same) + "-mal " : std::string()) + blockInWords(part.block);
        if (part.takenAway) {
            text += ", davon " + words + " durchgestrichen";
            takenAway = true;
        } else {
            text += (i == 0 ? "" : " und ") + words;
        }
        i += same;
    }
    const std::string result = blockInWords(made);
    if (takenAway)
        return text + "; es " + (result.starts_with("eine ") ? "bleibt " : "bleiben ") + result;
    return parts.size() > 1 ? text + ", zusammen " + result : text;
}

} // namespace kalumo
