// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "fd.h"

#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace kalumo {

// What every Kalumo lock does with its hidden file in a folder open as a
// handle: the window's lock (profiles/lock.h) and the step lock
// (steplock.h) differ only in how long they wait and what they do when
// they cannot wait.

// Whether an errno value from fcntl means that the file system keeps no
// byte-range locks (rather than that someone holds one).
bool lockUnsupported(int error);

// The one byte every Kalumo lock takes, of `type` (F_WRLCK or F_UNLCK). It
// lies far beyond a lock file's text: an SMB byte-range lock also blocks
// reading what it covers, and the text must stay readable.
struct flock lockedByte(short type);

// What stands at a lock's name, once looked at.
struct LockFileOpen {
    enum class Outcome {
        Opened, // `fd`: a regular file of one link, open for writing
        // A regular file this user may not open for writing that another
        // process holds, or one nobody may look into: a lock, perhaps in use.
        InUse,
        Failed, // `error`: nothing could be opened or made (a read-only folder)
    } outcome = Outcome::Failed;
    Fd fd;
    bool created = false; // made by this open (or refused its mode: Failed)
    int error = 0;
    struct stat st {}; // the file opened or judged in use
};

// Opens the lock file `name` of the folder `dir`, making it where there is
// none with the folder's group bits whatever the umask. What else stands at
// the name (a link, a folder, a pipe, a file with other links, a file of
// another account that no one holds) is no lock: it is set aside and never
// followed, and the file made anew.
LockFileOpen openLockFile(int dir, const std::string& name);

// Moves `judged` away from the name under a hidden name beside it, and
// removes it there (a folder only when empty: it may hold a pupil's files).
// What another process put at the name meanwhile goes back. False when the
// name could not be freed.
bool setAsideLockFile(int dir, const std::string& name, const struct stat& judged);

// How long taking the byte waits for another holder.
struct LockWait {
    enum class Kind { None, Until, Forever } kind = Kind::None;
    std::chrono::steady_clock::time_point end{};
    std::chrono::milliseconds poll{10};

    static LockWait none() { return {}; }
    static LockWait untilFree() { return {Kind::Forever, {}, {}}; }
    static LockWait until(std::chrono::steady_clock::time_point at,
                          std::chrono::milliseconds every) {
        return {Kind::Until, at, every};
    }
};

// Takes the byte on `fd`: 0, or the errno value (EAGAIN or EACCES when
// another holds it, one that lockUnsupported knows when no lock is kept).
int lockByte(int fd, const LockWait& wait);

// Whether another open file holds the byte, asked through any descriptor.
bool heldElsewhere(int fd);

// Whether the name still names the file open as `fd`: a holder before us
// may have removed it between our open and our lock.
bool stillAtName(int dir, const std::string& name, int fd);

// Removes the name while `fd` still holds its lock, and only when it is
// still that file, so that no one is between an open and a lock of it.
void removeIfStillAtName(int dir, const std::string& name, int fd);

} // namespace kalumo
