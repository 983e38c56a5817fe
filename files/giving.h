// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <optional>
#include <sys/types.h>

namespace kalumo {

// A teacher who writes into a pupil's folder in the pupil's home makes files
// that the teacher owns and cannot give away. While a GiveNewEntriesTo lives
// on a thread, every file and folder Kalumo makes there gets an ACL entry
// for the pupil (see acl.h) before it takes its place, so that even a save
// cut short leaves nothing the pupil cannot use. Only the teacher's work on
// a class from homes opens one; a class folder and the program started in a
// folder make their files exactly as before.
// Without a pupil it changes nothing.
class GiveNewEntriesTo {
public:
    explicit GiveNewEntriesTo(std::optional<uid_t> pupil);
    ~GiveNewEntriesTo();
    GiveNewEntriesTo(const GiveNewEntriesTo&) = delete;
    GiveNewEntriesTo& operator=(const GiveNewEntriesTo&) = delete;

private:
    std::optional<uid_t> outer_;
};

// The pupil this thread's new entries go to; none outside such a scope.
std::optional<uid_t> newEntriesGoTo();

// Gives what `fd` refers to, just made, to that pupil: 0 when there is no
// pupil or it worked, else the errno (ENOTSUP where no ACL can be kept).
int giveNewEntry(int fd, bool folder = false);

// A file just made as `name` in the folder open as `dir` and open as `fd`:
// set to exactly `mode` (the umask may have taken the group's bits), then
// given, after the mode, which would narrow the ACL's mask again. 0; or the
// errno, with `fd` closed and the file removed, so that nothing the pupil
// could not use is left.
int settleNewFile(int dir, const char* name, int fd, unsigned mode);

// The same for a file just made at `name` in the folder open as `dir`.
int giveNewEntryAt(int dir, const char* name, bool folder);

} // namespace kalumo
