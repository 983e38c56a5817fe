// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

// The note a move leaves in a copy it made in a pupil's home, until the
// whole class is moved: which child's folder of the class folder it copied,
// and the digest of every file as copied. A later run tells by it whether
// the copy is still as made (the child played in the class folder since:
// the copy is renewed) or the pupil played in it (kept, or refused when both
// moved on).
namespace kalumo::profiles::copymark {

inline constexpr std::string_view kFile = ".kalumo-kopie";

struct Mark {
    dev_t dev = 0; // the child's folder in the class folder
    ino_t ino = 0;
    // Each copied file's name and "size:digest", sorted by name.
    std::vector<std::pair<std::string, std::string>> files;
    // Written by an account other than the pupil's, and no pupil can
    // change it: only then may it say that the class folder is as copied.
    bool trusted = false;
};

// The sizes and digests of `names` in the folder open as `dir`, sorted by
// name; none when one cannot be read as a regular file. With `against`,
// none as soon as a name or a size differs from it: a pupil can make a file
// of their copy as large as a disk, and it is not read to say it differs.
std::optional<std::vector<std::pair<std::string, std::string>>>
digestsOf(int dir, std::vector<std::string> names,
          const std::vector<std::pair<std::string, std::string>>* against = nullptr);

// Writes the note into the folder open as `folder`, readable by all and
// writable by its owner only; kalumo::Error in German naming `shown`.
void write(int folder, const Mark& mark, const std::string& shown);

// The note in the folder open as `folder`; none when there is none or it
// cannot be read. `pupil` is the home's owner.
std::optional<Mark> read(int folder, uid_t pupil);

// Removes the note from the folder open as `folder` where it is one this
// account wrote.
void remove(int folder, uid_t pupil);

} // namespace kalumo::profiles::copymark
