// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "setaside.h"

#include "giving.h"
#include "linefile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kalumo {

namespace {

bool flagRefused(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

} // namespace

std::string asideStamp(const std::tm& now) {
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &now);
    return text;
}

std::string damagedName(std::string_view name, const std::tm& now) {
    return std::string(name).append(kDamagedMark).append(asideStamp(now));
}

std::string lockAsideName(std::string_view name) {
    return std::string(name) + ".beiseite-" + randomLetters(8);
}

// The name is taken by an empty entry of the same kind first, which only the
// rename then replaces (a folder replaces only an empty folder).
int renameByReservation(int dir, const std::string& from, const std::string& to) {
    struct stat st {};
    if (::fstatat(dir, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (S_ISDIR(st.st_mode)) {
        if (::mkdirat(dir, to.c_str(), 0700) != 0) return errno;
    } else {
        const int fd =
            ::openat(dir, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return errno;
        ::close(fd);
    }
    // The entry that stands at the name until the rename is the pupil's too.
    if (const int refused = giveNewEntryAt(dir, to.c_str(), S_ISDIR(st.st_mode)); refused != 0) {
        ::unlinkat(dir, to.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0);
        return refused;
    }
    if (::renameat(dir, from.c_str(), dir, to.c_str()) == 0) return 0;
    const int error = errno;
    ::unlinkat(dir, to.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0);
    return error;
}

int renameNoReplace(int dir, const std::string& from, const std::string& to) {
    if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int error = errno;
    return flagRefused(error) ? renameByReservation(dir, from, to) : error;
}

SetAside setAside(int dir, const std::string& name, const struct stat& judged,
                  const std::string& base) {
    SetAside result;
    // A bound, so that planted names cannot keep the loop going.
    for (int n = 1; n <= 1000; ++n) {
        struct stat now {};
        if (::fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameEntry(now, judged)) {
            result.outcome = SetAside::Outcome::NoLongerThere;
            return result;
        }
        const std::string as = n == 1 ? base : base + "-" + std::to_string(n);
        const int error = renameNoReplace(dir, name, as);
        if (error == 0) {
            result.outcome = SetAside::Outcome::Moved;
            result.as = as;
            return result;
        }
        if (error == ENOENT) {
            result.outcome = SetAside::Outcome::NoLongerThere;
            return result;
        }
        if (error != EEXIST && error != ENOTEMPTY) {
            result.error = error;
            return result;
        }
    }
    result.error = EEXIST;
    return result;
}

SetAside setAsideDamaged(int dir, const std::string& name, const struct stat& judged,
                         const std::tm& now) {
    return setAside(dir, name, judged, damagedName(name, now));
}

} // namespace kalumo
