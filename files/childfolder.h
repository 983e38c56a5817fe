// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfiles.h"
#include "datafiles.h"
#include "fd.h"
#include "linefile.h"
#include "pace.h"
#include "steplock.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace kalumo {

// Far beyond any score or settings file the program writes; a bigger one is
// damage and is never read whole.
inline constexpr std::size_t kDataFileLimit = std::size_t{4} << 20;

// One child's folder. It may lie on a class share that every pupil of the
// class can write, so it is opened once, without following a link, and every
// file in it is reached relative to that handle: a link or a folder planted
// later can redirect nothing, a link is never followed, and only regular
// files are read (a planted pipe cannot hang a read). Every new entry gets
// the owner's bits and the folder's group bits, never any for others,
// whatever the umask. Saves are atomic; no file is written in place while
// it has another link. Failures are kalumo::Error in German, naming the
// file and the reason.
//
// This is the handle and its raw reads and saves. Its files by concern:
// childfiles.h (which files it has, the table), folderfiles.h (a data
// file's damage and save, the overview, the name), folderlogs.h (its logs),
// notes.h (the teacher's notes), childsettings.h (the settings, calm mode,
// the extra time), childsave.h (a game's steps). The program started in a
// folder reaches its four files by path, as it always did.
class ChildFolder {
public:
    // How long a step waits for another window's step (see StepLock).
    static constexpr std::chrono::milliseconds kStepPatience{3000};

    // `startingFiles` is the installation's folder of starting files, from
    // which a damaged file without a good previous version is replaced.
    // kalumo::Error when `path` is no folder or is a link.
    explicit ChildFolder(std::string path, std::string startingFiles = {});

    // The same folder on a descriptor of its own, for a reader on another thread.
    ChildFolder sameFolder() const;

    const std::string& path() const { return path_; }
    const std::string& startingFiles() const { return startingFiles_; }
    int fd() const { return dir_.get(); }
    std::string shown(std::string_view name) const { return dataPath(path_, name); }

    // Whether the path still names the folder held; it may have been moved
    // away or restored from a backup meanwhile.
    bool stillAtPath() const;
    // Holds the folder that the path names now.
    void reopen();
    // Before a save: when the path names another folder now, holds that one
    // and returns the German sentence that says so; "" otherwise. A folder
    // that is gone stays held, and the save then says why it failed.
    std::string followPath();

    unsigned newFileMode() const { return newEntryMode(dir_.get()); }

    // Whole files. `read` gives the errno value instead of throwing.
    ReadResult read(std::string_view name, std::size_t limit = SIZE_MAX) const;
    std::vector<std::string> lines(std::string_view name) const;
    void save(std::string_view name, std::string_view bytes) const;
    // Opens an entry that must be a regular file (never a link or a pipe);
    // -1 with errno set otherwise. A created one gets the entry mode.
    int open(std::string_view name, int flags) const;

    // The step lock of this folder, held for one whole step and handed to
    // everything the step does; waits at most the step patience.
    StepLock step() const { return StepLock(dir_.get(), kStepLockFile, patience_); }
    // Tests shorten it to see a step that could not be had.
    void setStepPatience(std::chrono::milliseconds patience) { patience_ = patience; }

    // A data file read through one descriptor, with which file it was, so
    // that a later save or set-aside can tell whether the name still names
    // it. `error` as `read` gives it (EFBIG for one far too big to be ours).
    struct Entry {
        bool present = false; // something stands at the name
        struct stat st {};    // what, when present
        int error = 0;
        std::string bytes;
    };
    Entry readEntry(std::string_view name) const;
    // Whether the name names the same file, unchanged, as when `entry` was read.
    bool unchanged(std::string_view name, const Entry& entry) const;

    [[noreturn]] void fail(std::string_view what, std::string_view name, int error) const;

    // Shorthands of the parts for the game's and the window's calls; each is
    // written in its part (folderfiles.cpp, notes.cpp, childsettings.cpp).
    std::optional<std::string> damageSentence(std::string_view name) const;
    void saveOverview(const std::vector<std::string>& lines) const;
    void appendNote(std::string_view note) const;
    std::optional<Pace> pace() const;
    void saveCalm(bool on) const;

private:
    ChildFolder(std::string path, std::string startingFiles, Fd dir)
        : path_(std::move(path)), startingFiles_(std::move(startingFiles)), dir_(std::move(dir)) {}

    std::string path_;
    std::string startingFiles_;
    Fd dir_;
    std::chrono::milliseconds patience_ = kStepPatience;
};

} // namespace kalumo
