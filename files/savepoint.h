// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <functional>
#include <string_view>

namespace kalumo {

// The points of a child's save step where a test may pause the process,
// kill it or throw, to show what a race or a crash there does. The program
// sets no hook; reaching a point then costs one test of an empty function.
enum class SavePoint {
    Judged,         // a file was judged damaged; its set-aside comes next
    JournalWritten, // the game's end is in the journal, nothing applied yet
    ScoresRead,     // a score file was read for this game's steps
    ScoresSaved,    // a score file holds this game's steps
    Appended,       // a log holds this game's lines
    Cached,         // the fact cache holds the facts before this game's answers
    Applied,        // everything applied; the journal entry goes next
};

using SaveHook = std::function<void(SavePoint point, std::string_view file)>;

// For tests only: `hook` runs at every point this process reaches.
void setSaveHook(SaveHook hook);
void reachSavePoint(SavePoint point, std::string_view file);

} // namespace kalumo
