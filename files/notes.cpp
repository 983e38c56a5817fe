// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "notes.h"

#include "childfolder.h"
#include "errors.h"
#include "folderlogs.h"
#include "setaside.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace kalumo {

namespace {

// How far back the older notes are counted; the count is only a hint.
constexpr std::uint64_t kCountBound = std::uint64_t{1} << 20;
// A file replaced or grown at each look is given up on after this many.
constexpr int kRounds = 5;

// Up to `n` bytes at `at`, fewer at the end of the file; nothing on a failed read.
std::optional<std::string> readAt(int fd, std::uint64_t at, std::uint64_t n) {
    std::string bytes(static_cast<std::size_t>(n), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t r =
            ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(at + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return std::nullopt;
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    bytes.resize(got);
    return bytes;
}

bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// How many bytes at the end begin a character whose rest is missing.
std::size_t tornCharacter(std::string_view bytes) {
    for (std::size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80) continue;
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

std::uint64_t linesIn(int fd, std::uint64_t from, std::uint64_t to) {
    std::uint64_t lines = 0;
    constexpr std::uint64_t kBlock = 64 * 1024;
    for (std::uint64_t at = from; at < to; at += kBlock) {
        const auto bytes = readAt(fd, at, std::min(kBlock, to - at));
        if (!bytes || bytes->empty()) break;
        lines += static_cast<std::uint64_t>(std::count(bytes->begin(), bytes->end(), '\n'));
    }
    return lines;
}

} // namespace

ShownNotes readNotes(const ChildFolder& folder, std::size_t bound) {
    ShownNotes shown;
    Fd fd(folder.open(kNotesFile, O_RDONLY));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        shown.error = errno;
        return shown;
    }
    shown.dev = st.st_dev;
    shown.ino = st.st_ino;
    const std::uint64_t size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    const std::uint64_t from = size - std::min<std::uint64_t>(size, bound);
    auto bytes = readAt(fd.get(), from, size - from);
    const auto before = from > 0 ? readAt(fd.get(), from - 1, 1) : std::string("\n");
    if (!bytes || !before) {
        shown.error = errno;
        return shown;
    }
    std::size_t begin = 0;
    if (*before != "\n") {
        // The line the bound cut goes, unless it is all there is.
        const auto lf = bytes->find('\n');
        if (lf != std::string::npos && lf + 1 < bytes->size())
            begin = lf + 1;
        else
            while (begin < bytes->size() && begin < 3 && continuation((*bytes)[begin]))
                ++begin;
    }
    const std::size_t end = bytes->size() - tornCharacter(*bytes);
    shown.from = from + begin;
    shown.to = from + std::max(begin, end);
    shown.text = bytes->substr(begin, std::max(begin, end) - begin);
    if (shown.from > 0) {
        const std::uint64_t countFrom = shown.from > kCountBound ? shown.from - kCountBound : 0;
        shown.olderNotes = std::max<std::uint64_t>(1, linesIn(fd.get(), countFrom, shown.from));
        shown.olderCounted = countFrom == 0;
    }
    return shown;
}

bool dismissNotes(const ChildFolder& folder, const ShownNotes& shown, const std::tm& now) {
    if (shown.error != 0 || shown.to <= shown.from) return false;
    const std::string name(kNotesFile);
    // Games append their notes in the same step; where the step cannot be
    // had, the file is checked right before it is replaced.
    const StepLock step = folder.step();
    for (int round = 0; round < kRounds; ++round) {
        Fd fd(folder.open(name, O_RDONLY));
        struct stat st {};
        if (fd.get() < 0) {
            if (errno == ENOENT) return false;
            folder.fail("lesen", name, errno);
        }
        if (::fstat(fd.get(), &st) != 0) folder.fail("lesen", name, errno);
        // Another file at the name holds nothing that was shown.
        if (st.st_dev != shown.dev || st.st_ino != shown.ino) return false;
        const auto size = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
        if (size < shown.to) return false;
        const auto part = readAt(fd.get(), shown.from, shown.to - shown.from);
        if (!part) folder.fail("lesen", name, errno);
        if (*part != shown.text) return false;
        const auto stillSame = [&] {
            struct stat named {};
            return ::fstatat(folder.fd(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                   sameEntry(named, st) && named.st_size == st.st_size;
        };

        if (shown.from > kNotesKeptBound || size - shown.to > kNotesKeptBound) {
            // Too big to be copied: the whole file is kept aside instead.
            const auto moved = setAsideDamaged(folder.fd(), name, st, now);
            if (moved.outcome == SetAside::Outcome::NoLongerThere) continue;
            if (moved.outcome == SetAside::Outcome::Failed)
                folder.fail("beiseitelegen", name, moved.error);
            folder.save(name, "Die Hinweise waren zu viele, um sie weiterzuführen. Kalumo hat "
                              "sie als „" +
                                  folder.shown(moved.as) + "“ beiseitegelegt.\n");
            return true;
        }
        const auto older = readAt(fd.get(), 0, shown.from);
        const auto newer = readAt(fd.get(), shown.to, size - shown.to);
        if (!older || !newer) folder.fail("lesen", name, errno);
        const std::string kept = *older + *newer;
        if (kept.empty()) {
            if (!stillSame()) continue;
            if (::unlinkat(folder.fd(), name.c_str(), 0) != 0 && errno != ENOENT)
                folder.fail("löschen", name, errno);
        } else {
            SaveIn how;
            how.newMode = folder.newFileMode();
            how.noFollow = true;
            how.removeStale = true;
            how.replaceUnwritable = true;
            how.stillSame = stillSame;
            if (const auto failure = saveIn(folder.fd(), name, kept, how)) {
                if (failure->changed) continue;
                folder.fail("speichern", name, failure->error);
            }
        }
        // A note appended between the check and the rename went to the file
        // read: it is carried over.
        struct stat after {};
        if (::fstat(fd.get(), &after) == 0 && after.st_size > st.st_size) {
            const auto late =
                readAt(fd.get(), size, static_cast<std::uint64_t>(after.st_size) - size);
            if (late && !late->empty()) {
                std::vector<std::string> mended;
                auto log = openLog(folder, step, kNotesLog, now, mended);
                std::string text = log.lead;
                for (const auto& line : mended)
                    text.append(line).append("\n");
                appendLog(folder, log, kNotesLog, text + *late);
            }
        }
        return true;
    }
    folder.fail("speichern", name, EAGAIN);
}

void appendNote(const ChildFolder& folder, std::string_view note) {
    const StepLock serialised = folder.step();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    appendNote(folder, serialised, note, local);
}

void appendNoteOnce(const ChildFolder& folder, std::string_view note) {
    if (note.empty()) return;
    try {
        if (readNotes(folder).text.find(note) != std::string::npos) return;
        appendNote(folder, note);
    } catch (const Error&) {
    }
}

void ChildFolder::appendNote(std::string_view note) const {
    kalumo::appendNote(*this, note);
}

void appendNote(const ChildFolder& folder, const StepLock& step, std::string_view note,
                const std::tm& now) {
    std::vector<std::string> mended;
    OpenLog log = openLog(folder, step, kNotesLog, now, mended);
    std::string text = log.lead;
    for (const auto& line : mended)
        text.append(line).append("\n");
    text.append(note).append("\n");
    appendLog(folder, log, kNotesLog, text);
}

} // namespace kalumo
