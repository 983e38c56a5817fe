// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "markup.h"

#include <vector>

// The two charts of a child's page, as inline SVG.
namespace kalumo::report::html {

// Right, wrong and late answers per game, a bar each (or per run of games).
void historyChart(Html& h, const GameHistory& games);
// The number of facts known by heart at the end of each day of practice.
void knownChart(Html& h, const std::vector<KnownOnDay>& days);

} // namespace kalumo::report::html
