// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace kalumo {

// What stopped a write: the file could not be made or replaced, or not all
// bytes reached the disk; `error` is the errno value (EEXIST when a
// create-only write found the name taken). `changed`: the check right
// before the rename found the file no longer the one the caller read.
// `noNewFile`: the folder took no temporary file at all.
struct SaveFailure {
    bool writing = false;
    int error = 0;
    bool changed = false;
    bool noNewFile = false;
};

// How the written file takes its name.
enum class Commit {
    // Renamed over whatever is there (a line file's save).
    Replace,
    // Only where nothing is: a rename that never replaces (the journal).
    CreateOnly,
    // Only where nothing is, by a hard link, atomic also on network file
    // systems; where links fail, by an exclusive create of the name itself,
    // written in place (a lock file).
    CreateOnlyByLink,
};

// How writeAtomic makes the file.
struct AtomicWrite {
    Commit commit = Commit::Replace;
    // The create's mode, which the kernel narrows by the umask, so that a
    // private file is never readable by others, not even for a moment.
    unsigned createMode = 0666;
    std::optional<unsigned> mode; // then set exactly
    std::optional<gid_t> group;   // given first, where the writer may
    bool removeStale = false;     // leftovers of killed saves of the name go
    // The temporary file's name; "" for `.<name>.<letters>`, which
    // removeStaleTemporaries knows.
    std::string temporary;
    // Replace only: asked right before the rename; false when the file at
    // the name is no longer the one the new contents were made from.
    std::function<bool()> stillSame;
};

// Writes `bytes` as the entry `name` of the folder open as `dir`, so that
// the name holds the whole old state or the whole new one: a temporary file
// beside it, given to the pupil new entries go to, flushed to disk, then put
// in place as `how.commit` says, and the folder flushed. A create-only write
// never replaces anything, whatever fails. `written`, when given, gets the
// new file's stat.
std::optional<SaveFailure> writeAtomic(int dir, const std::string& name, std::string_view bytes,
                                       const AtomicWrite& how, struct stat* written = nullptr);

} // namespace kalumo
