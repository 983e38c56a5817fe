// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "outfile.h"

#include "errors.h"
#include "linefile.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo::report {

namespace {

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

int unnamedIn(const std::string& dir) {
    return ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

} // namespace

Spool::Spool(const std::string& near) {
    fd_ = unnamedIn(directoryOf(followLinks(near)));
    const char* tmp = std::getenv("TMPDIR");
    const std::string temporary = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    if (fd_ < 0) fd_ = unnamedIn(temporary);
    if (fd_ < 0) {
        // A file system without unnamed files: named for a moment only.
        std::string name = temporary + "/kalumo-bericht-XXXXXX";
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ >= 0) ::unlink(name.c_str());
    }
    if (fd_ < 0) throw fileCreateError(temporary);
}

Spool::~Spool() {
    if (fd_ >= 0) ::close(fd_);
}

void Spool::append(std::string_view bytes) {
    if (!writeAll(fd_, bytes)) throw writeError();
}

OutFile::OutFile(const std::string& path) : path_(path), target_(followLinks(path)) {
    const std::string dir = directoryOf(target_);
    dir_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_ < 0 && errno == EACCES) dir_ = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir_ < 0) throw fileCreateError(path);
    const auto slash = target_.find_last_of('/');
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    struct stat st {};
    const bool exists = ::fstatat(dir_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    // Renaming over a file would replace one its owner keeps from us.
    if (exists && ::faccessat(dir_, name.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
        ::close(dir_);
        throw fileCreateError(path);
    }
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ =
            "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".neu";
        fd_ = ::openat(dir_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        temp_.clear();
        inMemory_ = true; // writeBytes knows what to do in such a folder
        return;
    }
    if (exists && S_ISREG(st.st_mode)) ::fchmod(fd_, st.st_mode & 07777);
}

OutFile::~OutFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlinkat(dir_, temp_.c_str(), 0);
    }
    if (dir_ >= 0) ::close(dir_);
}

void OutFile::append(std::string_view bytes) {
    if (inMemory_)
        gathered_.append(bytes);
    else if (!writeAll(fd_, bytes))
        throw writeError();
}

void OutFile::append(const Spool& spool) {
    const std::unique_ptr<char[]> buffer(new char[1 << 20]);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(spool.fd(), buffer.get(), 1 << 20, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw writeError();
        if (n == 0) return;
        append(std::string_view(buffer.get(), static_cast<std::size_t>(n)));
        at += n;
    }
}

void OutFile::commit() {
    if (inMemory_) {
        writeBytes(path_, gathered_);
        return;
    }
    const auto slash = target_.find_last_of('/');
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    const bool flushed = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!flushed || !closed) {
        ::unlinkat(dir_, temp_.c_str(), 0);
        throw writeError();
    }
    if (::renameat(dir_, temp_.c_str(), dir_, name.c_str()) != 0) {
        ::unlinkat(dir_, temp_.c_str(), 0);
        throw fileCreateError(path_);
    }
    ::fsync(dir_);
}

} // namespace kalumo::report
