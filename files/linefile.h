// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>
#include <string_view>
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

// The whole file, or the file-open error (also for a directory).
std::string readBytes(const std::string& path);

// The whole file as lines, or the file-open error (also for a directory).
std::vector<std::string> readLines(const std::string& path);

// Replaces the file's contents with `bytes` so that a failure at any point leaves the old
// contents in place: the new ones go to a temporary file beside it, are
// flushed to disk and only then renamed over it. A symbolic link is saved
// through to its target; a file the user may not write is refused; a writable
// file in a folder that takes no new file is rewritten in place. Throws the
// file-create error when the file cannot be created or replaced, the write
// error when not all bytes reach the disk.
void writeBytes(const std::string& path, std::string_view bytes);

// writeBytes of the lines, each followed by CR LF.
void writeLines(const std::string& path, const std::vector<std::string>& lines);

} // namespace kalumo
