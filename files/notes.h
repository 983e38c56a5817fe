// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kalumo {

class ChildFolder;
class StepLock;

// The notes for the teacher are one line each, appended by games. A file a
// pupil made huge, or years of notes, must not hide the newest ones, and
// "read" must never remove a note that was not shown.

// What a teacher can take in at once, and far more than a day's notes.
inline constexpr std::size_t kNotesShownBound = 8 * 1024;
// Older notes beyond this are no notes of ours: on dismissal they are set
// aside rather than copied.
inline constexpr std::uint64_t kNotesKeptBound = std::uint64_t{4} << 20;

// The newest notes within a bound, and exactly which bytes of which file
// they are, so that dismissing them touches nothing else.
struct ShownNotes {
    std::string text;       // whole lines from the file, never cut inside a character
    std::uint64_t from = 0; // the shown bytes are [from, to) of the file
    std::uint64_t to = 0;
    dev_t dev = 0; // the file they were read from
    ino_t ino = 0;
    // Notes before `from`, counted as far back as the count bound reaches.
    std::uint64_t olderNotes = 0;
    bool olderCounted = true; // false: there are more than `olderNotes`
    int error = 0;            // errno of the reading; ENOENT: there are none

    bool olderLeftOut() const { return from > 0; }
};

// A note for the teacher, in a step of its own or in the caller's.
void appendNote(const ChildFolder& folder, std::string_view note);
void appendNote(const ChildFolder& folder, const StepLock& step, std::string_view note,
                const std::tm& now);
// A note that says the same at every game: not again while the teacher has
// not read it. Only a note: a folder that takes none is left as it is.
void appendNoteOnce(const ChildFolder& folder, std::string_view note);

// Reads the notes from their end: at most `bound` bytes, the line the bound
// cut at its start dropped (a single line longer than the bound is shown
// from a character's start), and a last line torn inside a character shown
// up to it.
ShownNotes readNotes(const ChildFolder& folder, std::size_t bound = kNotesShownBound);

// Removes the shown notes, in the folder's step: what lies before and after
// them stays, atomically replacing the file. Nothing is removed when the
// file is no longer the one read or the shown bytes are no longer there
// (false). kalumo::Error when the file cannot be written.
bool dismissNotes(const ChildFolder& folder, const ShownNotes& shown, const std::tm& now);

} // namespace kalumo
