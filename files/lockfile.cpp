// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "lockfile.h"

#include "giving.h"
#include "linefile.h"
#include "setaside.h"

#include <cerrno>
#include <thread>

namespace kalumo {

namespace {

constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// What an open of the name says about what stands there: no lock file of ours.
bool plantedBy(int error) {
    return error == ELOOP || error == EISDIR || error == EACCES || error == EPERM ||
           error == ENXIO || error == ETXTBSY;
}

LockFileOpen failed(int error, bool created = false) {
    LockFileOpen result;
    result.error = error;
    result.created = created;
    return result;
}

} // namespace

struct flock lockedByte(short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t{1} << 30;
    fl.l_len = 1;
    return fl;
}

bool lockUnsupported(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS;
}

LockFileOpen openLockFile(int dir, const std::string& name) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        Fd fd(::openat(dir, name.c_str(), O_RDWR | kOpenFlags));
        bool created = false;
        if (fd.get() < 0 && errno == ENOENT) {
            const auto mode = static_cast<mode_t>(newEntryMode(dir));
            fd.reset(::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, mode));
            if (fd.get() < 0 && errno == EEXIST) continue; // another was quicker
            if (fd.get() < 0) return failed(errno);        // the folder takes no new file
            // Exactly so: a umask of 077 would hide the lock from classmates.
            // A refused file is closed and removed already.
            if (const int refused = settleNewFile(dir, name.c_str(), fd.get(), mode)) {
                (void)fd.release();
                return failed(refused, true);
            }
            created = true;
        }
        struct stat st {};
        if (fd.get() < 0) {
            const int error = errno;
            if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT) continue; // set aside by another already
                return failed(error);
            }
            if (S_ISREG(st.st_mode) && st.st_nlink == 1) {
                // Another account's lock file, or one on a read-only mount: a
                // live holder, or a file no one may look into, is a lock in use.
                const Fd reader(::openat(dir, name.c_str(), O_RDONLY | kOpenFlags));
                if (reader.get() < 0 && errno == ENOENT) continue;
                if (reader.get() < 0 || heldElsewhere(reader.get())) {
                    LockFileOpen inUse;
                    inUse.outcome = LockFileOpen::Outcome::InUse;
                    inUse.error = error;
                    inUse.st = st;
                    return inUse;
                }
            }
            if (!plantedBy(error) || !setAsideLockFile(dir, name, st)) return failed(error);
            continue;
        }
        if (::fstat(fd.get(), &st) != 0) return failed(errno);
        if (!S_ISREG(st.st_mode) || st.st_nlink > 1) {
            // A pipe, a device or a file with other links: never written through.
            fd.reset();
            if (!setAsideLockFile(dir, name, st)) return failed(EEXIST);
            continue;
        }
        LockFileOpen opened;
        opened.outcome = LockFileOpen::Outcome::Opened;
        opened.fd = std::move(fd);
        opened.created = created;
        opened.st = st;
        return opened;
    }
    return failed(EAGAIN);
}

bool setAsideLockFile(int dir, const std::string& name, const struct stat& judged) {
    const auto moved = setAside(dir, name, judged, lockAsideName(name));
    if (moved.outcome == SetAside::Outcome::NoLongerThere) return true;
    if (moved.outcome != SetAside::Outcome::Moved) return false;
    // Another process may have put its own lock file there between the look
    // and the rename: that one goes back.
    struct stat now {};
    if (::fstatat(dir, moved.as.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameEntry(now, judged)) {
        (void)renameNoReplace(dir, moved.as, name);
        return true;
    }
    (void)::unlinkat(dir, moved.as.c_str(), S_ISDIR(judged.st_mode) ? AT_REMOVEDIR : 0);
    return true;
}

int lockByte(int fd, const LockWait& wait) {
    struct flock fl = lockedByte(F_WRLCK);
    if (wait.kind == LockWait::Kind::Forever) {
        while (::fcntl(fd, F_OFD_SETLKW, &fl) != 0)
            if (errno != EINTR) return errno;
        return 0;
    }
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
        const int error = errno;
        const bool busy = error == EAGAIN || error == EACCES;
        if (!busy && error != EINTR) return error;
        if (wait.kind == LockWait::Kind::None) {
            if (busy) return error;
            continue;
        }
        if (std::chrono::steady_clock::now() >= wait.end) return error;
        if (busy) std::this_thread::sleep_for(wait.poll);
    }
}

bool heldElsewhere(int fd) {
    struct flock fl = lockedByte(F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

bool stillAtName(int dir, const std::string& name, int fd) {
    struct stat mine {
    }, named{};
    return ::fstat(fd, &mine) == 0 &&
           ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameEntry(mine, named);
}

void removeIfStillAtName(int dir, const std::string& name, int fd) {
    if (stillAtName(dir, name, fd)) ::unlinkat(dir, name.c_str(), 0);
}

} // namespace kalumo
