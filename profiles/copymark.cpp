// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "copymark.h"

#include "errors.h"
#include "fd.h"
#include "linefile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kalumo::profiles::copymark {

namespace {

constexpr std::string_view kHeading = "Kalumo-Kopie 1";
// A class's child has a few dozen files; a longer note is none of ours.
constexpr std::size_t kMaxBytes = 64 * 1024;

std::optional<std::string> digestOf(int fd) {
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
    std::vector<unsigned char> buffer(1 << 16);
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        crypto_generichash_update(&state, buffer.data(), static_cast<std::size_t>(got));
        at += got;
    }
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash_final(&state, digest, sizeof digest);
    char hex[2 * crypto_generichash_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex);
}

} // namespace

std::optional<std::vector<std::pair<std::string, std::string>>>
digestsOf(int dir, std::vector<std::string> names,
          const std::vector<std::pair<std::string, std::string>>* against) {
    std::sort(names.begin(), names.end());
    if (against) {
        if (against->size() != names.size()) return std::nullopt;
        for (std::size_t i = 0; i < names.size(); ++i)
            if ((*against)[i].first != names[i]) return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> digests;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Fd fd(
            ::openat(dir, names[i].c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        const std::string size = std::to_string(st.st_size) + ":";
        if (against && !(*against)[i].second.starts_with(size)) return std::nullopt;
        auto digest = digestOf(fd.get());
        if (!digest) return std::nullopt;
        digests.emplace_back(names[i], size + *digest);
    }
    return digests;
}

void write(int folder, const Mark& mark, const std::string& shown) {
    std::string text(kHeading);
    text.append("\nquelle ")
        .append(std::to_string(mark.dev))
        .append(" ")
        .append(std::to_string(mark.ino))
        .append("\n");
    for (const auto& [name, digest] : mark.files)
        text.append(digest).append(" ").append(name).append("\n");
    const std::string name(kFile);
    Fd fd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   0444));
    const auto failed = [&](int error) {
        throw Error("Kalumo kann „" + shown + "“ nicht anlegen (" + systemReason(error) + ").");
    };
    if (fd.get() < 0) failed(errno);
    // The folder's default ACL would let the pupil write it: the note goes
    // back to its mode alone, which only its owner can change.
    if (::fremovexattr(fd.get(), "system.posix_acl_access") != 0 && errno != ENODATA &&
        errno != ENOTSUP && errno != EOPNOTSUPP)
        failed(errno);
    if (::fchmod(fd.get(), 0444) != 0 || !writeAll(fd.get(), text) || ::fsync(fd.get()) != 0)
        failed(errno);
    if (::close(fd.release()) != 0) failed(errno);
}

std::optional<Mark> read(int folder, uid_t pupil) {
    const Fd fd(::openat(folder, std::string(kFile).c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > static_cast<off_t>(kMaxBytes))
        return std::nullopt;
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    const ssize_t got = ::pread(fd.get(), text.data(), text.size(), 0);
    if (got != st.st_size) return std::nullopt;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeading) return std::nullopt;
    Mark mark;
    std::string word;
    unsigned long long dev = 0, ino = 0;
    if (!std::getline(in, line)) return std::nullopt;
    std::istringstream source(line);
    if (!(source >> word >> dev >> ino) || word != "quelle") return std::nullopt;
    mark.dev = static_cast<dev_t>(dev);
    mark.ino = static_cast<ino_t>(ino);
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        const auto colon = line.find(':');
        if (space == std::string::npos || colon == 0 || colon > space ||
            space - colon - 1 != 2 * crypto_generichash_BYTES || space + 1 >= line.size() ||
            line.find_first_not_of("0123456789") != colon)
            return std::nullopt;
        mark.files.emplace_back(line.substr(space + 1), line.substr(0, space));
    }
    std::sort(mark.files.begin(), mark.files.end());
    // A pupil can make files only as themselves; one of someone else's
    // they could write (a copied score file, given to them) would carry an
    // ACL of its own, a group or other write bit, or a second name.
    const bool ownAcl = ::fgetxattr(fd.get(), "system.posix_acl_access", nullptr, 0) >= 0;
    mark.trusted = st.st_uid != pupil && st.st_nlink == 1 && (st.st_mode & 022) == 0 && !ownAcl;
    return mark;
}

void remove(int folder, uid_t pupil) {
    const auto mark = read(folder, pupil);
    struct stat st {};
    if (mark && mark->trusted &&
        ::fstatat(folder, std::string(kFile).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        st.st_uid == ::geteuid())
        ::unlinkat(folder, std::string(kFile).c_str(), 0);
}

} // namespace kalumo::profiles::copymark
