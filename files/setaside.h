// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace kalumo {

// Renames the entry `from` of the folder open as `dir` to `to` without ever
// replacing what is at `to`: renameat2 with RENAME_NOREPLACE, and where the
// file system refuses the flag (NFS, FUSE), `to` is first reserved by an
// exclusive create and then renamed onto. 0, or the errno value (EEXIST when
// `to` is taken).
int renameNoReplace(int dir, const std::string& from, const std::string& to);
// The fallback by itself, for tests on file systems that have the flag.
int renameByReservation(int dir, const std::string& from, const std::string& to);

// Whether two stats name the same file.
inline bool sameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The names what is set aside gets, all made here so that the report and
// the teacher find them again: a damaged file keeps its name with the mark
// and the time ("resultate.txt.beschaedigt-2026-12-15-090000"); what stood
// at a lock's name gets a hidden name with letters of its own.
inline constexpr std::string_view kDamagedMark = ".beschaedigt-";
std::string asideStamp(const std::tm& now); // "2026-12-15-090000"
std::string damagedName(std::string_view name, const std::tm& now);
std::string lockAsideName(std::string_view name);

// What setAside did.
struct SetAside {
    enum class Outcome { Moved, NoLongerThere, Failed } outcome = Outcome::Failed;
    std::string as; // the name it got, when moved
    int error = 0;  // when it failed
};

// Moves the entry `name` aside as `base`, or `base-2`, `base-3`, ... (never
// over anything), but only while `name` still names `judged` (the same
// device and inode, checked right before each rename): a file another
// window has put there since it was judged stays where it is.
SetAside setAside(int dir, const std::string& name, const struct stat& judged,
                  const std::string& base);
// setAside under the damaged file's name for `now`.
SetAside setAsideDamaged(int dir, const std::string& name, const struct stat& judged,
                         const std::tm& now);

} // namespace kalumo
