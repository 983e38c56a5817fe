// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfolder.h"
#include "childsettings.h"
#include "factstate.h"
#include "path.h"

#include <ctime>
#include <functional>
#include <optional>

namespace kalumo {

// What the answer log tells of each fact, read in the child's folder on
// `today`: the per-fact state of factcache.h, the one rule of "sicher" that
// the report and the grids judge by.
PathMarks readPathMarks(const ChildFolder& folder, const std::tm& today);
PathMarks pathMarksOf(const FactStates& facts);

// A child's game on the path, as its start sets it up.
struct PathStart {
    PathRecord path;   // raised and saved
    KindsChosen kinds; // the Malaufgaben and each kind the teacher chose beside them
    PathChoice choice;
};

// At a game's start: the child's path raised by what the log says now (a
// first game dates its stages, a start stage the teacher raised opens),
// saved in a step when that changed it, and the game's choice from it.
// kalumo::Error when the path asks nothing (it cannot: Stufe 1 is open).
PathStart startOnPath(const ChildFolder& folder, const ChildSettings& settings,
                      const std::tm& now);

// For the game's save step: the path raised once the game's answers are in the log.
std::function<PathRecord(const ChildFolder&, const PathRecord&)>
pathRaiser(const KindsChosen& kinds, const std::tm& now);

// The start screen's line for a child on the path; none for one by rows.
std::optional<Saying> pathWhere(const ChildFolder& folder);
// The result page's greeting when the game opened a stage; none otherwise.
std::optional<Saying> pathNews(const PathRecord& before, const PathRecord& after,
                               const KindsChosen& kinds);

} // namespace kalumo
