// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfolder.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace kalumo {

// A score file as a child's window read it when its game began: where the
// file is gone or damaged at the game's end, it is what the child played on.
struct StartTable {
    std::string_view file;
    std::string bytes;
    struct timespec modified {}; // the file's time of change then
};

// Whether a last good copy, as `st` says, may be put in place: the child's
// own regular file with no other name (a classmate's file or a link to one
// could put any scores there). The child's own is the process's, or the
// folder's owner's (a teacher who made the folder).
bool childsOwnCopy(const ChildFolder& folder, const struct stat& st);

// Mends a damaged data file in a step: sets it aside (only while its name
// still names the very file judged damaged, never over another file) and
// puts the newer of its last good version (the child's own, checked the same
// way) and `start` (the table a game began with, for that file) in its place,
// or without either its starting file (an optional file only its good
// version). The German sentence that tells it; nothing when the file is
// fine. `restarted` is set when a score file was begun from its starting
// file. kalumo::Error when nothing can be put there.
std::optional<std::string> repairDataFile(const ChildFolder& folder, const StepLock& step,
                                          const DataFileRule& rule, const std::tm& now,
                                          const StartTable* start = nullptr,
                                          bool* restarted = nullptr);

} // namespace kalumo
