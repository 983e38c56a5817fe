// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "atomicwrite.h"

#include "fd.h"
#include "giving.h"
#include "linefile.h"
#include "setaside.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kalumo {

namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;

// A new temporary file: never one that is there already, so that one a
// crash left behind never blocks a write. -1 with errno set when the folder
// refuses.
int createTemporary(int dir, const std::string& name, const AtomicWrite& how,
                    std::string& temp) {
    const auto mode = static_cast<mode_t>(how.createMode);
    if (!how.temporary.empty()) {
        temp = how.temporary;
        return ::openat(dir, temp.c_str(), kCreateFlags, mode);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = "." + name + "." + randomLetters(kTemporaryLetters);
        const int fd = ::openat(dir, temp.c_str(), kCreateFlags, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Group, mode and the pupil's grant, in this order: chown may clear the
// mode's bits, and the mode would narrow the ACL's mask again.
int settle(int fd, const AtomicWrite& how) {
    if (how.group) (void)::fchown(fd, static_cast<uid_t>(-1), *how.group);
    if (how.mode && ::fchmod(fd, static_cast<mode_t>(*how.mode)) != 0) return errno;
    return giveNewEntry(fd);
}

bool writeAndFlush(Fd& fd, std::string_view bytes, struct stat* written) {
    return writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 &&
           (written == nullptr || ::fstat(fd.get(), written) == 0) && ::close(fd.release()) == 0;
}

bool linksRefused(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

// Where the file system makes no hard links: the name itself, made only if
// there is none, written in place.
std::optional<SaveFailure> createInPlace(int dir, const std::string& name, std::string_view bytes,
                                         const AtomicWrite& how, struct stat* written) {
    Fd fd(::openat(dir, name.c_str(), kCreateFlags | O_NONBLOCK,
                   static_cast<mode_t>(how.createMode)));
    if (fd.get() < 0) return SaveFailure{false, errno};
    if (const int refused = settle(fd.get(), how)) {
        fd.reset();
        ::unlinkat(dir, name.c_str(), 0);
        return SaveFailure{false, refused};
    }
    if (!writeAndFlush(fd, bytes, written)) {
        const int error = errno == 0 ? EIO : errno;
        fd.reset();
        ::unlinkat(dir, name.c_str(), 0);
        return SaveFailure{true, error};
    }
    ::fsync(dir);
    return std::nullopt;
}

} // namespace

std::optional<SaveFailure> writeAtomic(int dir, const std::string& name, std::string_view bytes,
                                       const AtomicWrite& how, struct stat* written) {
    std::string temp;
    Fd fd(createTemporary(dir, name, how, temp));
    if (fd.get() < 0) {
        // Never the taken name's EEXIST: that one means the target.
        SaveFailure failure{false, errno == EEXIST ? EAGAIN : errno};
        failure.noNewFile = true;
        return failure;
    }
    const auto fail = [&](SaveFailure failure) {
        fd.reset();
        ::unlinkat(dir, temp.c_str(), 0);
        return failure;
    };
    if (const int refused = settle(fd.get(), how)) return fail(SaveFailure{false, refused});
    if (how.removeStale) {
        // Judged by our own new file's time, by the file server's clock.
        struct stat fresh {};
        if (::fstat(fd.get(), &fresh) == 0) removeStaleTemporaries(dir, name, fresh.st_mtime);
    }
    if (!writeAndFlush(fd, bytes, written)) return fail(SaveFailure{true, errno == 0 ? EIO : errno});

    int error = 0;
    switch (how.commit) {
    case Commit::Replace:
        if (how.stillSame && !how.stillSame()) return fail(SaveFailure{false, EAGAIN, true});
        if (::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) error = errno;
        break;
    case Commit::CreateOnly:
        error = renameNoReplace(dir, temp, name);
        break;
    case Commit::CreateOnlyByLink:
        error = ::linkat(dir, temp.c_str(), dir, name.c_str(), 0) == 0 ? 0 : errno;
        ::unlinkat(dir, temp.c_str(), 0);
        if (linksRefused(error)) return createInPlace(dir, name, bytes, how, written);
        if (error != 0) return SaveFailure{false, error};
        break;
    }
    if (error != 0) return fail(SaveFailure{false, error});
    // Makes the new name itself durable; the data is already safe.
    ::fsync(dir);
    return std::nullopt;
}

} // namespace kalumo
