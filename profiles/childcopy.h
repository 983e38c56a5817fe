// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "acl.h"
#include "childfolder.h"
#include "fd.h"

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The file work of moving a child's folder into a pupil's home (see
// classmove.h): every folder is reached by a handle, never a link followed,
// and failures are kalumo::Error in German naming the path.
namespace kalumo::profiles::childcopy {

std::string quoted(const std::string& text); // „text“
std::string joinedPath(const std::string& folder, const std::string& name);
// A folder in `at`, never through a link; -1 with errno set otherwise.
Fd openFolderAt(int at, const std::string& name);
// The names in the folder open as `dir`, "." and ".." left out, sorted.
std::vector<std::string> entriesOf(int dir);
bool isRegularAt(int dir, const std::string& name);

bool isLockFile(std::string_view name);
// Whether a file of this name in a child's folder goes with the child: every
// file Kalumo keeps there by name, the good versions of them and the damaged
// ones set aside. A lock is no data: it only says who holds the folder now.
bool goesWithChild(std::string_view name);
// Whether the folder holds a score file.
bool holdsScores(int folder);

// What stands at a child's place in a home, against the child's folder.
enum class Found {
    Exact,        // a copy of the child's folder as it is now
    Empty,        // an empty folder
    Behind,       // this move's copy, as made; the child played in the class folder since
    PlayedInHome, // this move's copy, played in since; the class folder as copied
    PlayedInBoth, // this move's copy; played in since, and in the class folder too
    Changed,      // this move's copy, changed since, by a note no move wrote
    OtherScores,  // some other folder with scores
    Other,        // some other folder
};
// `files` are the child's files that are copied; `pupil` is the home's owner.
Found judge(const ChildFolder& source, const std::vector<std::string>& files, int existing,
            uid_t pupil);
// The entries of the copy open as `copy` that are the child's files.
std::vector<std::string> copiedEntries(int copy);

// Whether the two open files hold the same bytes.
bool sameBytes(int a, int b);
// Whether the folder open as `copy` holds exactly `files`, byte for byte as
// `source` holds them; a lock the pupil's window left is no difference.
bool sameFiles(const ChildFolder& source, const std::vector<std::string>& files, int copy);
// Whether the ACL lets `uid` have `perm` (its own entry, through the mask).
bool hasUser(const std::vector<AclEntry>& acl, uid_t uid, unsigned perm);

// "Kalumo kann „path“ nicht <what> (<why>)."
[[noreturn]] void fail(const std::string& path, const char* what, int error);
// The entry's mode, and an entry for `owner` in its ACL (a folder's default
// ACL too).
void give(int fd, unsigned mode, uid_t owner, bool folder, const std::string& path);
// `name` of `source` byte for byte into the folder open as `folder`, made
// anew there, given to `owner` and synced; `path` is its name for messages.
void copyFile(const ChildFolder& source, const std::string& name, int folder, uid_t owner,
              const std::string& path);
// Removes what a killed run left at `temporary` in `parent`: only a folder
// of files this account made; kalumo::Error for anything else.
void clearTemporary(int parent, const std::string& temporary, const std::string& shown);

} // namespace kalumo::profiles::childcopy
