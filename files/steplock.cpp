// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "steplock.h"

#include "giving.h"
#include "linefile.h"
#include "setaside.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace kalumo {

namespace {

constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
constexpr auto kPoll = std::chrono::milliseconds(10);

// What an open of the name says about what stands there: no lock file of ours.
bool plantedBy(int error) {
    return error == ELOOP || error == EISDIR || error == EACCES || error == EPERM ||
           error == ENXIO || error == ETXTBSY;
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

StepLock StepLock::inFolder(const std::string& folder, std::string_view name,
                            std::chrono::milliseconds patience) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 && errno == EACCES)
        dir.reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        StepLock none;
        none.name_ = std::string(name);
        return none;
    }
    return StepLock(dir.get(), name, patience);
}

StepLock::StepLock(int dir, std::string_view name, std::chrono::milliseconds patience)
    : dir_(::fcntl(dir, F_DUPFD_CLOEXEC, 0)), name_(name) {
    if (dir_.get() < 0) return;
    const bool bounded = patience != kUntilFree;
    auto giveUp = bounded ? std::chrono::steady_clock::now() + patience
                          : std::chrono::steady_clock::time_point::max();
    bool remade = false;
    // Rounds end when the file at the name changed under us; a bound all the same.
    for (int round = 0; round < 100; ++round) {
        Fd fd(openOrMake());
        if (fd.get() < 0) return;
        struct flock fl = lockedByte(F_WRLCK);
        int locked;
        if (!bounded) {
            while ((locked = ::fcntl(fd.get(), F_OFD_SETLKW, &fl)) != 0 && errno == EINTR) {
            }
        } else {
            while ((locked = ::fcntl(fd.get(), F_OFD_SETLK, &fl)) != 0 &&
                   (errno == EAGAIN || errno == EACCES || errno == EINTR) &&
                   std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(kPoll);
        }
        if (locked != 0) {
            const int error = errno;
            unsupported_ = lockUnsupported(error);
            if (unsupported_ || remade || (error != EAGAIN && error != EACCES)) return;
            // Held past any step's length: no step holds it.
            struct stat held {};
            if (::fstat(fd.get(), &held) == 0) removePlanted(held);
            remade = true;
            giveUp = std::chrono::steady_clock::now() + patience;
            continue;
        }
        // The holder before us may have removed the file: lock the one there now.
        struct stat mine {
        }, named{};
        if (::fstat(fd.get(), &mine) == 0 &&
            ::fstatat(dir_.get(), name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameEntry(mine, named)) {
            fd_ = std::move(fd);
            return;
        }
    }
}

int StepLock::openOrMake() {
    const int dir = dir_.get();
    for (int attempt = 0; attempt < 20; ++attempt) {
        int fd = ::openat(dir, name_.c_str(), O_RDWR | kOpenFlags);
        if (fd < 0 && errno == ENOENT) {
            const auto mode = static_cast<mode_t>(newEntryMode(dir));
            fd = ::openat(dir, name_.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, mode);
            if (fd < 0 && errno == EEXIST) continue; // another step was quicker
            if (fd < 0) return -1;                   // the folder takes no new file
            // Exactly so: a umask of 077 would hide the lock from classmates.
            if (const int refused = settleNewFile(dir, name_.c_str(), fd, mode)) {
                errno = refused;
                return -1;
            }
        }
        struct stat st {};
        if (fd < 0) {
            if (!plantedBy(errno)) return -1;
            if (::fstatat(dir, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                // Another step has set it aside already.
                if (errno == ENOENT) continue;
                return -1;
            }
            removePlanted(st);
            continue;
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1) {
            ::close(fd);
            removePlanted(st);
            continue;
        }
        return fd;
    }
    return -1;
}

void StepLock::removePlanted(const struct stat& judged) {
    const int dir = dir_.get();
    const std::string aside = name_ + ".beiseite-" + randomLetters(8);
    const auto moved = setAside(dir, name_, judged, aside);
    if (moved.outcome != SetAside::Outcome::Moved) return;
    // Another step may have put its own lock file there between the look and
    // the rename: that one goes back.
    struct stat now {};
    if (::fstatat(dir, moved.as.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameEntry(now, judged)) {
        (void)renameNoReplace(dir, moved.as, name_);
        return;
    }
    // A folder may hold a pupil's files: it stays aside, hidden, when not empty.
    (void)::unlinkat(dir, moved.as.c_str(), S_ISDIR(judged.st_mode) ? AT_REMOVEDIR : 0);
}

StepLock::~StepLock() {
    if (fd_.get() < 0) return;
    // Removed while still held, and only when it is still the file held, so
    // that no one is between an open and a lock of it.
    struct stat mine {
    }, named{};
    if (::fstat(fd_.get(), &mine) == 0 &&
        ::fstatat(dir_.get(), name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameEntry(mine, named))
        ::unlinkat(dir_.get(), name_.c_str(), 0);
}

} // namespace kalumo
