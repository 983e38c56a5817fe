#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

// CR LF, lone CR and lone LF each end a line; a final line end adds no empty
// line; everything from the first NUL on is ignored. Lines are not trimmed.
std::vector<std::string> splitLines(std::string_view bytes);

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
