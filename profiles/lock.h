// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfolder.h"
#include "fd.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace kalumo::profiles {

// Who holds a lock: a process on a computer since its last boot.
struct LockHolder {
    std::string host;
    std::string boot; // the kernel's boot id: a reboot ends every lock of the computer
    long pid = 0;
    long long started = 0; // the process's start time, so a reused pid is not mistaken

    static LockHolder thisProcess();
};

// What the mount a folder lies on means for its byte-range locks.
struct MountLocks {
    // False where locks stay on this computer: NFS with nolock or
    // local_lock, cifs with nobrl, FUSE mounts such as GVfs and sshfs.
    bool betweenComputers = true;
    // cifs: a test for a lock briefly takes it, so "busy" is retried.
    bool briefTests = false;
};

// From the text of /proc/self/mountinfo: the mount that holds `folder` (an
// absolute path without links).
MountLocks mountLocksIn(std::string_view mountinfo, const std::string& folder);

// What a lock needs of the world; tests supply their own.
struct LockWorld {
    LockHolder self = LockHolder::thisProcess();
    // Whether a process of this computer is the one that took the lock.
    std::function<bool(const LockHolder&)> running = processRunning;
    // The local clock, only where the file server gives no time stamp.
    std::function<std::chrono::system_clock::time_point()> now = std::chrono::system_clock::now;
    // Byte-range locks, and what the folder's mount makes of them. Tests
    // switch them off to reach the file-based rule.
    bool kernelLocks = true;
    std::function<MountLocks(const std::string& folder)> mount = mountOf;

    static bool processRunning(const LockHolder& holder);
    static MountLocks mountOf(const std::string& folder);
};

// One Kalumo window per child's folder, also between computers on a shared
// drive. The window holds an open-file-description byte-range lock on the
// hidden file `kFile` for as long as it plays: the kernel drops it however
// the process ends, and NFS and SMB servers drop a dead client's locks
// themselves, so no clock or host name is compared. The file's text only
// names the holder. What stands at the name is judged as for every Kalumo
// lock (openLockFile in lockfile.h): a planted entry is set aside, never
// followed; another account's file that is held, or that no one may look
// into, makes the child busy.
//
// Where locks do not reach other computers (see MountLocks) or the file
// system refuses them, the file's existence is the lock, as a fallback: the
// holder touches it every `kRefresh`, and a lock is left behind by a crash
// when its process is gone (same host and same boot) or when it has not been
// touched for `kStale` by the file server's clock.
class FolderLock {
public:
    static constexpr std::string_view kFile = kLockFile;
    static constexpr std::chrono::seconds kRefresh{30};
    static constexpr std::chrono::seconds kStale{120};

    enum class Outcome {
        Taken,       // held by the file server's lock
        TakenByFile, // held by the fallback: weaker between computers
        Busy,        // another window practises in this folder
        Unlocked,    // no lock can be made here; played without one
    };

    explicit FolderLock(std::string folder, LockWorld world = {});
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    Outcome take();

    // What a check that the lock is still ours needs, apart from this
    // object, so that the check can run on another thread while the window
    // plays (a hung mount must not stop the game's clock).
    class Probe {
    public:
        // False when the lock file at the folder's name is no longer the
        // one held: a pupil removed or replaced it.
        bool stillHeld() const;

    private:
        friend class FolderLock;
        Fd dir_;
        Fd lock_;
        std::string contents_; // the file rule's text; "" for a kernel lock
    };
    Probe probe() const;
    // After a probe said no: takes the lock anew where it can, leaving the
    // file now at the name to whoever made it.
    Outcome retake();
    // Shows that the holder is alive; call every kRefresh while holding.
    void refresh() const;
    void release();

    // For the teacher behind the password, when a computer died holding it:
    // removes the lock file whoever holds it. A window still open elsewhere
    // keeps playing unprotected. False when there was none.
    static bool free(const std::string& folder);

    // Whether another window practises in `folder` right now, asked without
    // taking anything: the chooser's "übt gerade".
    static bool heldBySomeone(const std::string& folder, LockWorld world = {});

    // What the holder's text says ("pc-12, seit 08:15"), for messages; ""
    // when nothing can be read.
    static std::string holderOf(const std::string& folder);

private:
    Outcome takeByKernel();
    Outcome takeByFile();
    bool liveFileLock(const std::string& contents) const;
    int createByFile() const;
    std::string uniqueName(std::string_view what) const;

    std::string folder_;
    Fd dir_; // the folder, opened once without following a link
    LockWorld world_;
    std::string contents_;
    int fd_ = -1; // holds the kernel's lock while open
    bool heldByFile_ = false;
};

// The German sentence for a folder another window practises in.
// `childName` is "" for the program started in a folder by itself, whose
// sentence names the folder; a child's names none.
std::string busyText(const std::string& childName, const std::string& folder);

// The note for the teacher when a child's window found its lock gone and
// another window holding it: the child was open twice at `when`. `holder`
// as holderOf says it, "" when unknown. `bothSaved` only when this window's
// next save was read back whole (SaveOutcome::verified); otherwise the note
// says plainly that one game's points may be missing.
std::string openTwiceNote(const std::string& childName, const std::string& holder,
                          const std::tm& when, bool bothSaved);

// The German notice, told once, for a lock that protects less than it
// should; "" for Taken and Busy.
std::string lockNotice(FolderLock::Outcome outcome, const std::string& folder);

} // namespace kalumo::profiles
