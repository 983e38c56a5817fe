// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childdata.h"
#include "path.h"

#include <string>
#include <vector>

namespace kalumo::report {

// What the report read of the answer log, as the path counts it.
PathMarks pathMarksOf(const AnswerHistory& answers);

// Whether the child follows the learning path.
bool onPath(const ChildData& child);
// The stage the child is in: the highest one open.
int stageNow(const PathRecord& path);

// A path child's page: the stage and since when, how many open facts are
// still to be known by heart for the next, which, and what the next game
// brings new. "Noch 4 Aufgaben sicher wissen bis Stufe 3."
std::vector<std::string> pathSentences(const ChildData& child);

// The stage of a child on the path; 0 for one by rows.
int childStage(const ChildData& child);
// The class page: how many children are in each stage, from each child's
// childStage; "" when none follows the path.
std::string stageCounts(const std::vector<int>& stages);

} // namespace kalumo::report
