// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfiles.h"
#include "datafiles.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

class ChildFolder;
class StepLock;

// A child who follows the learning path: Kalumo opens the facts stage by
// stage (engine/path.h) instead of the teacher ticking rows.
// (kPathFile: childfiles.h, where the folder's files are listed.)
inline constexpr int kStages = 5;

struct PathRecord {
    // false: the teacher chose rows again; what was reached is kept for a
    // return to the path.
    bool follows = true;
    int start = 1; // the teacher's start stage: open from the first game
    int last = kStages; // no stage beyond it opens
    // The day (days since 1970-01-01) each stage from 1 on was reached; none
    // yet for a path not played (the first game's end dates its stages).
    std::vector<long long> reached;
    // The multiplications (by line of basis.lrn) whose division is open.
    std::array<bool, kFacts> divisions{};

    int stagesReached() const { return static_cast<int>(reached.size()); }
    bool operator==(const PathRecord&) const = default;
};

// The path as a new child begins it: Stufe 1 to Stufe 5, nothing reached yet.
PathRecord startingPath(int start = 1, int last = kStages);

// The bytes of lernweg.txt, CP1252 (ASCII only) with CR LF:
//   lernweg ja            "nein": rows again, the stages kept
//   ab 1                  the start stage
//   bis 5                 the last stage, not below the start
//   stufe 1 2027-01-04    each stage reached, from 1 on, in order, its day
//   stufe 2 2027-01-11    never before the one above
//   geteilt 1 2 11        the open divisions by line, ascending; no line when none
std::string pathBytes(const PathRecord& path);

// The bytes read back, or why they cannot be played, in German, to follow
// the file's name as a damage sentence does. As strict as aufgaben.txt:
// the exact words in the order above, numbers without sign or leading zero,
// real calendar days; line ends CR LF, LF or CR; blanks and tabs between
// words. An empty line, a NUL byte or more than kPathFileLimit bytes are
// damage.
struct PathRead {
    std::optional<PathRecord> path;
    std::string damage; // "" when the path was read
};
PathRead parsePath(std::string_view bytes);

// Five stage lines and a hundred divisions stay far below this.
inline constexpr std::size_t kPathFileLimit = 1024;

// The child's path, when the file is there and sound (mended before play:
// a damaged one is its last good version or the path from Stufe 1 by then).
// Nothing for a child without the file: the child plays by rows.
std::optional<PathRecord> readPath(const ChildFolder& folder);
// In the caller's step, kept as its good version.
void savePath(const ChildFolder& folder, const StepLock& step, const PathRecord& path);
void savePath(const ChildFolder& folder, const PathRecord& path);

} // namespace kalumo
