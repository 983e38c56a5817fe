// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "markup.h"
#include "summary.h"

#include <string>
#include <vector>

// What a child's page adds for the kinds beside the multiplication facts,
// and the three sentences it opens with.
namespace kalumo::report::html {

// Whether the child has practised the kind: its score file stands, or the
// answer log has one of its answers.
bool practised(const ChildData& child, Kind kind);

// A division fact by its line of geteilt.lrn: "42 : 7".
std::string divisionFact(int line);
// A fact with 0 by its line of null.lrn: "0 · 6".
std::string zeroFact(int line);

// Any fact as the child's window writes it: "7 · 8", "56 : 7", "0 · 6";
// with its result: "7 · 8 = 56".
std::string factName(const Fact& fact);
std::string factWithResult(const Fact& fact);

// "1 Geteiltaufgabe", "31 Aufgaben mit 0".
std::string kindCount(int n, Kind kind);

// What a parent reads without the legend: what the child knows by heart,
// what they practise now, what comes next.
std::vector<std::string> plainSentences(const ChildData& child, const Summary& s);

// The division facts' score and tempo maps, by divisor down and quotient
// across, and how many are known by heart; the facts of the next game's
// draw ringed.
void divisionMaps(Html& h, const ChildData& child, const Summary& s);
// The facts with 0 are few: listed, not mapped, with the next game's draw.
void zeroList(Html& h, const ChildData& child, const Summary& s);

} // namespace kalumo::report::html
