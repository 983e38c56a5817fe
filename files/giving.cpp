// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "giving.h"

#include "acl.h"
#include "fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo {

namespace {

thread_local std::optional<uid_t> tPupil;

} // namespace

GiveNewEntriesTo::GiveNewEntriesTo(std::optional<uid_t> pupil) : outer_(tPupil) {
    if (pupil) tPupil = pupil;
}

GiveNewEntriesTo::~GiveNewEntriesTo() {
    tPupil = outer_;
}

std::optional<uid_t> newEntriesGoTo() {
    return tPupil;
}

int giveNewEntry(int fd, bool folder) {
    if (!tPupil) return 0;
    return allowUser(fd, *tPupil, folder);
}

int settleNewFile(int dir, const char* name, int fd, unsigned mode) {
    (void)::fchmod(fd, static_cast<mode_t>(mode));
    const int refused = giveNewEntry(fd);
    if (refused != 0) {
        ::close(fd);
        ::unlinkat(dir, name, 0);
    }
    return refused;
}

int giveNewEntryAt(int dir, const char* name, bool folder) {
    if (!tPupil) return 0;
    // Never through a link: only what was just made here is given.
    Fd fd(::openat(dir, name,
                   (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY | O_NONBLOCK) | O_NOFOLLOW |
                       O_CLOEXEC));
    if (fd.get() < 0) return errno;
    return allowUser(fd.get(), *tPupil, folder);
}

} // namespace kalumo
