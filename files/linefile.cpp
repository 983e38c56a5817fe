// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "linefile.h"

#include "errors.h"
#include "fd.h"
#include "giving.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kalumo {

std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    forEachLine(bytes, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& line : lines)
        out.append(line).append("\r\n");
    return out;
}

std::string randomLetters(int count) {
    // From the kernel at every call: a generator's state would be copied into
    // every forked process, which would then walk the same names.
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string letters;
    while (static_cast<int>(letters.size()) < count) {
        unsigned char bytes[32];
        const ssize_t n = ::getrandom(bytes, sizeof bytes, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("getrandom failed");
        for (ssize_t i = 0; i < n && static_cast<int>(letters.size()) < count; ++i)
            if (bytes[i] < 252) letters += kLetters[bytes[i] % 36]; // 252 = 7 * 36: no bias
    }
    return letters;
}

bool isTemporaryOf(std::string_view entry, std::string_view name) {
    if (entry.size() != name.size() + 2 + kTemporaryLetters || entry[0] != '.' ||
        entry.substr(1, name.size()) != name || entry[name.size() + 1] != '.')
        return false;
    const std::string_view letters = entry.substr(name.size() + 2);
    return std::all_of(letters.begin(), letters.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

bool writeAll(int fd, std::string_view data, off_t at, std::size_t* written) {
    std::size_t done = 0;
    const auto finish = [&](bool ok) {
        if (written != nullptr) *written = done;
        return ok;
    };
    while (done < data.size()) {
        const char* from = data.data() + done;
        const std::size_t left = data.size() - done;
        const ssize_t n = at < 0 ? ::write(fd, from, left)
                                 : ::pwrite(fd, from, left, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return finish(false);
        if (n == 0) {
            errno = ENOSPC;
            return finish(false);
        }
        done += static_cast<std::size_t>(n);
    }
    return finish(true);
}

unsigned newEntryMode(int dir, bool folder) {
    struct stat st {};
    const unsigned group = ::fstat(dir, &st) == 0 ? st.st_mode & (folder ? 070 : 060) : 0;
    return (folder ? 0700u : 0600u) | group;
}

std::size_t removeStaleTemporaries(int dir, const std::string& name, long long freshMtime,
                                   std::size_t maxEntries) {
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return 0;
    DIR* entries = ::fdopendir(listed);
    if (entries == nullptr) {
        ::close(listed);
        return 0;
    }
    // A pupil can plant any number of entries: the scan stops at either bound.
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStaleScanMilliseconds);
    std::size_t examined = 0;
    std::vector<std::string> stale;
    while (examined < maxEntries) {
        const dirent* entry = ::readdir(entries);
        if (entry == nullptr) break;
        ++examined;
        struct stat st {};
        if (isTemporaryOf(entry->d_name, name) &&
            ::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_mtime + 3600 < freshMtime)
            stale.emplace_back(entry->d_name);
        if (examined % 256 == 0 && std::chrono::steady_clock::now() >= giveUp) break;
    }
    ::closedir(entries);
    for (const auto& entry : stale)
        ::unlinkat(dir, entry.c_str(), 0);
    return examined;
}

namespace {

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// For a writable file in a folder that takes no new file: the only way to
// keep the child's scores is to overwrite the file itself.
std::optional<SaveFailure> rewriteInPlace(int dir, const std::string& name, std::string_view bytes,
                                          bool noFollow) {
    Fd fd(::openat(dir, name.c_str(),
                   O_WRONLY | O_CLOEXEC | (noFollow ? O_NOFOLLOW | O_NONBLOCK : 0)));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) return SaveFailure{false, errno};
    if (!S_ISREG(st.st_mode)) return SaveFailure{false, EINVAL};
    // A child's file with another link would change that file too.
    if (noFollow && st.st_nlink > 1) return SaveFailure{false, EMLINK};
    // Reserved before the first byte is overwritten: a full disk then fails
    // with the old contents intact. File systems without the call go on.
    if (static_cast<off_t>(bytes.size()) > st.st_size) {
        const int reserved = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            return SaveFailure{true, reserved};
    }
    const bool written = writeAll(fd.get(), bytes) &&
                         ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) == 0 &&
                         ::fsync(fd.get()) == 0 && ::close(fd.release()) == 0;
    if (!written) return SaveFailure{true, errno};
    return std::nullopt;
}

// Opens a file for reading as `reach` allows; -1 with errno set otherwise.
int openForReading(const std::string& path, Reach reach) {
    if (reach == Reach::FollowLinks) return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Non-blocking, so that a named pipe cannot hang the open; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

} // namespace

std::string followLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return path;
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : directoryOf(path) + "/" + target;
    }
    return path;
}

std::optional<SaveFailure> saveIn(int dir, const std::string& name, std::string_view bytes,
                                  const SaveIn& how) {
    struct stat st {};
    const bool exists = ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    // What is replaced keeps its permissions only when it is a file; a planted
    // link or pipe in a child's folder is simply replaced.
    const bool replacesFile = exists && S_ISREG(st.st_mode);
    // Replacing needs only the folder's permission; a file the user may not
    // write must stay as it is, as it would without the temporary file.
    const bool writable = replacesFile && ::faccessat(dir, name.c_str(), W_OK, 0) == 0;
    if (replacesFile && !writable && !how.replaceUnwritable) return SaveFailure{false, errno};
    // What replaces a file the user may not write is the user's own new file.
    const bool keepsOwnMode = replacesFile && writable;

    AtomicWrite write;
    write.createMode = how.exactMode.value_or(how.newMode.value_or(0666));
    // A class share's files belong to the class's group: a save keeps it
    // where the writer may (best effort), then the mode, which chown may clear.
    if (keepsOwnMode) write.group = st.st_gid;
    write.mode = how.exactMode
                     ? how.exactMode
                     : (keepsOwnMode ? std::optional<unsigned>(st.st_mode & 07777) : how.newMode);
    write.removeStale = how.removeStale;
    write.stillSame = how.stillSame;
    auto failure = writeAtomic(dir, name, bytes, write);
    // Only a folder that refuses new files justifies the in-place rewrite;
    // a full disk or quota must leave the old file whole.
    if (failure && failure->noNewFile && keepsOwnMode &&
        (failure->error == EACCES || failure->error == EPERM))
        return rewriteInPlace(dir, name, bytes, how.noFollow);
    return failure;
}

Fd openFolderHandle(const std::string& path) {
    Fd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() < 0 && errno == EACCES)
        dir.reset(::open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return dir;
}

ReadResult tryReadBytes(const std::string& path, Reach reach, std::size_t limit) {
    Fd fd(openForReading(path, reach));
    if (fd.get() < 0) return ReadResult{"", errno};
    return readFrom(fd.get(), limit);
}

ReadResult readFrom(int file, std::size_t limit) {
    ReadResult result;
    struct stat st {};
    if (::fstat(file, &st) != 0) {
        result.error = errno;
        return result;
    }
    if (S_ISDIR(st.st_mode)) {
        result.error = EISDIR;
        return result;
    }
    if (S_ISREG(st.st_mode))
        result.bytes.reserve(std::min(limit, static_cast<std::size_t>(st.st_size)));
    char buffer[65536];
    while (result.bytes.size() < limit) {
        const ssize_t n =
            ::read(file, buffer, std::min(sizeof buffer, limit - result.bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = errno;
            result.bytes.clear();
            return result;
        }
        if (n == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return result;
}

std::string readBytes(const std::string& path, Reach reach) {
    ReadResult result = tryReadBytes(path, reach);
    if (result.error != 0) throw fileOpenError(path);
    return std::move(result.bytes);
}

std::vector<std::string> readLines(const std::string& path, Reach reach) {
    return splitLines(readBytes(path, reach));
}

void writeLines(const std::string& path, const std::vector<std::string>& lines,
                const SaveOptions& options) {
    writeBytes(path, joinLines(lines), options);
}

void writeBytes(const std::string& path, std::string_view bytes, const SaveOptions& options) {
    const std::string target = options.reach == Reach::FollowLinks ? followLinks(path) : path;
    const auto slash = target.find_last_of('/');
    const std::string dir = directoryOf(target);
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that may be written or searched but not listed (-wx, --x):
    // reached for its entries only, as the save always did by path.
    if (dirFd.get() < 0 && errno == EACCES)
        dirFd.reset(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() < 0) throw fileCreateError(path);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    SaveIn how;
    how.exactMode = options.mode;
    how.noFollow = options.reach == Reach::OwnFilesOnly;
    if (const auto failure = saveIn(dirFd.get(), name, bytes, how))
        throw failure->writing ? writeError() : fileCreateError(path);
}

} // namespace kalumo
