// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <sys/types.h>
#include <vector>

namespace kalumo {

// A pupil's folder in their home may hold files a teacher made, and a teacher
// cannot give a file away: an entry in the file's POSIX ACL keeps it the
// pupil's to read and change.

// One entry of an ACL: ACL_USER_OBJ, ACL_USER, ... (linux/posix_acl.h) and
// its read/write/execute bits.
struct AclEntry {
    unsigned tag = 0;
    unsigned perm = 0;
    unsigned id = 0; // the user's or group's id for ACL_USER and ACL_GROUP
    friend bool operator==(const AclEntry&, const AclEntry&) = default;
};

// Lets `uid` read and write what `fd` refers to (a folder: also search it,
// and the same entry goes into its default ACL, so that whatever anyone
// makes inside later is theirs to use too). Entries already there stay; the
// mask widens only by what `uid` is given. The caller must own the file.
// 0, or the errno: ENOTSUP where the file system keeps no ACLs.
int allowUser(int fd, uid_t uid, bool folder);

// Whether the file system of what `fd` refers to keeps ACLs at all (an SMB
// client or ramfs may not); asked without changing anything.
bool keepsAcls(int fd);

// The file's access ACL (`defaults`: a folder's default ACL), in the
// kernel's order; the one its mode stands for when it has none of its own,
// and none for a folder without a default ACL.
std::vector<AclEntry> aclOf(int fd, bool defaults = false);

} // namespace kalumo
