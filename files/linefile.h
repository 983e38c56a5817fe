// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "atomicwrite.h"
#include "fd.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace kalumo {

// CR LF, lone CR and lone LF each end a line; a final line end adds no empty
// line; everything from the first NUL on is ignored. Lines are not trimmed.
std::vector<std::string> splitLines(std::string_view bytes);

// The same lines, each handed to `line` as a view into `bytes`, for readers
// of long files that need not keep them.
template <typename Line> void forEachLine(std::string_view bytes, Line&& line) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        line(bytes.substr(start, i - start));
        i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < bytes.size()) line(bytes.substr(start));
}

// Every line followed by CR LF, the last one included.
std::string joinLines(const std::vector<std::string>& lines);

// `count` random letters and digits, for names that must not clash with
// another process's (temporary files, a lock's probes).
std::string randomLetters(int count);

// A save writes `.<name>.<letters>` beside the file first.
inline constexpr int kTemporaryLetters = 8;
bool isTemporaryOf(std::string_view entry, std::string_view name);

// Writes all of `data` at the file's position, or at `at` when it is not
// negative, going on after a signal. False with errno set when a write
// fails or writes nothing (a full disk that reports no error: ENOSPC);
// `written`, when given, counts the bytes that reached the file either way.
bool writeAll(int fd, std::string_view data, off_t at = -1, std::size_t* written = nullptr);

// The mode of a new entry of the folder open as `dir`: the owner's bits and
// the folder's group bits, never any for others, whatever the umask, so that
// every pupil of a class sees a classmate's files and no one else does.
unsigned newEntryMode(int dir, bool folder = false);

// Removes what killed saves of `name` left behind in `dir`: only temporary
// files an hour older than `freshMtime` (our own new temporary file's time,
// by the file server's clock), so another computer's save is never touched.
// Looks at no more than `kStaleScanEntries` entries and for no longer than
// `kStaleScanTime`, whatever was planted in the folder; a leftover beyond
// either bound stays until a later save meets it. Returns the number of
// entries looked at.
inline constexpr std::size_t kStaleScanEntries = 4096;
inline constexpr int kStaleScanMilliseconds = 100;
std::size_t removeStaleTemporaries(int dir, const std::string& name, long long freshMtime,
                                   std::size_t maxEntries = kStaleScanEntries);

// How files are reached. The program started in a folder follows symbolic
// links as it always did. A child's folder may lie on a class share that
// every pupil can write: there a link is never followed (a save replaces the
// link itself) and only a regular file is read, so a planted link cannot
// redirect a save and a planted named pipe cannot hang a read.
enum class Reach { FollowLinks, OwnFilesOnly };

// How a save treats the file's permissions. Without `mode`, a new file gets
// 0666 narrowed by the umask and a replaced one keeps its mode and, where the
// writer may set it, its group. With `mode`, the file gets exactly that mode.
struct SaveOptions {
    Reach reach = Reach::FollowLinks;
    std::optional<unsigned> mode;
};

// The file a save with Reach::FollowLinks updates: a symbolic link is
// followed to its target, so that the linked file changes and the link
// stays. A loop or an unreadable link ends the walk; the save then reports
// the path it stopped at.
std::string followLinks(std::string path);

// A folder as a handle, never through a link at its last part; one that may
// be searched but not listed is opened for reaching its files only. -1 with
// errno set when it cannot be opened.
Fd openFolderHandle(const std::string& path);

// The whole file, or the file-open error (also for a directory).
std::string readBytes(const std::string& path, Reach reach = Reach::FollowLinks);

// The file's first `limit` bytes, or the errno value that stopped the read
// (EISDIR for a folder, EINVAL for what OwnFilesOnly refuses to read).
struct ReadResult {
    std::string bytes;
    int error = 0;
};
ReadResult tryReadBytes(const std::string& path, Reach reach,
                        std::size_t limit = static_cast<std::size_t>(-1));

// The same for a file already open for reading.
ReadResult readFrom(int file, std::size_t limit = static_cast<std::size_t>(-1));

// How a log's lines end (see logread.h): with `Lf`, at LF (a CR before it
// is dropped); with `AsSaved`, as splitLines reads them.
enum class LineEnds { Lf, AsSaved };

// The whole file as lines, or the file-open error (also for a directory).
std::vector<std::string> readLines(const std::string& path, Reach reach = Reach::FollowLinks);

// Replaces the file's contents with `bytes` so that a failure at any point leaves the old
// contents in place: the new ones go to a temporary file beside it, are
// flushed to disk and only then renamed over it. With FollowLinks a symbolic
// link is saved through to its target. A file the user may not write is
// refused. Throws the file-create error when the file cannot be created or
// replaced, the write error when not all bytes reach the disk.
//
// One exception to "old or new": a writable file in a folder that refuses new
// files (no permission to create one) can only be rewritten in place. Its new
// length is reserved first, so a full local disk fails before anything is
// overwritten; but a network file system may report a full disk or quota only
// when the file is closed, and a crash during the rewrite can leave it torn.
void writeBytes(const std::string& path, std::string_view bytes, const SaveOptions& options = {});

// How saveIn treats permissions and links.
struct SaveIn {
    std::optional<unsigned> exactMode; // the file gets exactly this mode
    // A new file's mode when there is no exactMode: exactly this, or 0666
    // narrowed by the umask without it. A replaced file keeps its own.
    std::optional<unsigned> newMode;
    bool noFollow = false;    // the in-place rewrite never opens a link or a pipe
    bool removeStale = false; // leftovers of killed saves of this file go
    // In a child's folder: a file the user may not write is replaced all the
    // same where the folder takes new files, and then gets `newMode`. The
    // program started in a folder leaves such a file as it is.
    bool replaceUnwritable = false;
    // Asked right before the rename: false when the file at the name is no
    // longer the one whose contents the new ones were made from.
    std::function<bool()> stillSame;
};

// writeBytes' steps for the entry `name` of the folder open as `dir`: the
// name is never walked again and a link under it is replaced, never followed.
// The write itself is writeAtomic's replacing one.
std::optional<SaveFailure> saveIn(int dir, const std::string& name, std::string_view bytes,
                                  const SaveIn& how);

// writeBytes of the lines, each followed by CR LF.
void writeLines(const std::string& path, const std::vector<std::string>& lines,
                const SaveOptions& options = {});

} // namespace kalumo
