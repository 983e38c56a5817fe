// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childfolder.h"

#include "errors.h"
#include "giving.h"
#include "setaside.h"

#include <cerrno>
#include <fcntl.h>

namespace kalumo {

namespace {

Fd openFolder(const std::string& path) {
    Fd dir = openFolderHandle(path);
    if (dir.get() < 0)
        throw Error("Kalumo kann den Ordner „" + path +
                    "“ nicht öffnen: " + systemReason(errno == ENOTDIR ? EINVAL : errno) + ".");
    return dir;
}

} // namespace

ChildFolder::ChildFolder(std::string path, std::string startingFiles)
    : path_(std::move(path)), startingFiles_(std::move(startingFiles)), dir_(openFolder(path_)) {}

ChildFolder ChildFolder::sameFolder() const {
    Fd copy(::fcntl(dir_.get(), F_DUPFD_CLOEXEC, 0));
    if (copy.get() < 0) fail("öffnen", "", errno);
    ChildFolder same(path_, startingFiles_, std::move(copy));
    same.patience_ = patience_;
    return same;
}

bool ChildFolder::stillAtPath() const {
    struct stat held {
    }, named{};
    return ::fstat(dir_.get(), &held) == 0 &&
           ::fstatat(AT_FDCWD, path_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(named.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void ChildFolder::reopen() {
    dir_ = openFolder(path_);
}

std::string ChildFolder::followPath() {
    if (stillAtPath()) return "";
    try {
        reopen();
    } catch (const Error&) {
        return "";
    }
    return "Der Ordner „" + path_ +
           "“ ist verschoben oder ersetzt worden, während das Fenster offen war. Kalumo "
           "speichert in den Ordner, der jetzt dort liegt.";
}

void ChildFolder::fail(std::string_view what, std::string_view name, int error) const {
    throw Error("Kalumo kann „" + shown(name) + "“ nicht " + std::string(what) + ": " +
                systemReason(error) + ".");
}

int ChildFolder::open(std::string_view name, int flags) const {
    const std::string entry(name);
    // Non-blocking, so that a named pipe cannot hang the open; it is refused below.
    const int base = (flags & ~(O_CREAT | O_EXCL)) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(dir_.get(), entry.c_str(), base);
    if (fd < 0 && errno == ENOENT && (flags & O_CREAT) != 0) {
        const mode_t mode = static_cast<mode_t>(newFileMode());
        fd = ::openat(dir_.get(), entry.c_str(), base | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
            if (const int refused = settleNewFile(dir_.get(), entry.c_str(), fd, mode)) {
                errno = refused;
                return -1;
            }
        } else if (errno == EEXIST)
            fd = ::openat(dir_.get(), entry.c_str(), base);
    }
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

ReadResult ChildFolder::read(std::string_view name, std::size_t limit) const {
    Fd fd(open(name, O_RDONLY));
    if (fd.get() < 0) return ReadResult{"", errno};
    return readFrom(fd.get(), limit);
}

std::vector<std::string> ChildFolder::lines(std::string_view name) const {
    // A planted giant is never read whole: no data file comes near the limit.
    ReadResult result = read(name, kDataFileLimit + 1);
    if (result.error == 0 && result.bytes.size() > kDataFileLimit) result.error = EFBIG;
    if (result.error != 0) fail("lesen", name, result.error);
    return splitLines(result.bytes);
}

void ChildFolder::save(std::string_view name, std::string_view bytes) const {
    SaveIn how;
    how.newMode = newFileMode();
    how.noFollow = true;
    how.removeStale = true;
    // The child's own files: a pupil's chmod does not keep the child from saving.
    how.replaceUnwritable = true;
    if (const auto failure = saveIn(dir_.get(), std::string(name), bytes, how))
        fail("speichern", name, failure->error);
}

ChildFolder::Entry ChildFolder::readEntry(std::string_view name) const {
    const std::string entry(name);
    Entry e;
    // A file replaced between the two looks is looked at again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        e = Entry{};
        if (::fstatat(dir_.get(), entry.c_str(), &e.st, AT_SYMLINK_NOFOLLOW) != 0) {
            e.error = errno;
            return e;
        }
        e.present = true;
        Fd fd(open(name, O_RDONLY));
        struct stat opened {};
        if (fd.get() < 0) {
            e.error = errno;
            return e;
        }
        if (::fstat(fd.get(), &opened) != 0 || !sameEntry(opened, e.st)) continue;
        ReadResult result = readFrom(fd.get(), kDataFileLimit + 1);
        e.error = result.error;
        e.bytes = std::move(result.bytes);
        if (e.error == 0 && e.bytes.size() > kDataFileLimit) {
            e.error = EFBIG;
            e.bytes.clear();
        }
        return e;
    }
    e.error = EAGAIN;
    return e;
}

bool ChildFolder::unchanged(std::string_view name, const Entry& entry) const {
    const Entry now = readEntry(name);
    return now.present == entry.present && (!now.present || sameEntry(now.st, entry.st)) &&
           now.error == entry.error && now.bytes == entry.bytes;
}

} // namespace kalumo
