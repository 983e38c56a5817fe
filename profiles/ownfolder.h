// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "classconfig.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kalumo::profiles {

// A pupil who logs in as themselves is one child, playing in a folder of
// their own (see homes.h for the forms "eigener-ordner" may take).
struct OwnFolder {
    std::string folder;          // absolute
    std::string file;            // the configuration file that names it; "" for --own-folder
    bool administrators = false; // named by the administrator's file
    // Where it was named, for messages: "--own-folder", or the key, the
    // file and the line (see confOrigin).
    std::string from = {};
};

// The groups the process belongs to, and the system's group database.
struct Groups {
    std::vector<gid_t> member;
    std::function<std::optional<gid_t>(const std::string& name)> named;
};
Groups processGroups();

// What the command line names for this run.
struct Named {
    std::string classFolder;     // --children-folder
    std::string ownFolder;       // --own-folder, used as given
    std::string classHomes = {}; // --class-homes: the teacher's class from homes
};

// Where "~", "%u" and a relative --own-folder lead.
struct Self {
    std::string home;
    std::string login; // "" when the account has none
    std::string workingDirectory;
};

// At most one of the two.
struct Placement {
    std::optional<ClassFolder> classFolder;
    std::optional<OwnFolder> ownFolder;
};

// The command line before the administrator's file before the user's: the
// first that names a class folder or an own folder decides. The
// administrator's "eigener-ordner" holds only for members of
// "schueler-gruppe" when that is set; for anyone else (a teacher) the file
// reads as without the key. kalumo::Error in German, naming the file, for
// one that names both kinds of folder, for "schueler-gruppe" in the user's
// file, and for a group the system does not know.
Placement findPlacement(const Named& named, const ConfigFiles& files, const Groups& groups,
                        const Self& self);

// Whether the folder lies on a file system of a server (NFS, SMB, ...).
using NetworkCheck = std::function<bool(const std::string& path)>;
bool onNetworkFileSystem(const std::string& path);

// Makes the last folder of `own.folder` when it is missing, never one of its
// parents: a kalumo::Error in German where one is missing (for the
// administrator's folder: the home on the server is not reachable). The
// administrator's folder must lie on a server: scores on a local disk would
// be lost when the computer is reset. The new folder takes the owner's bits
// and the parent's group bits (the ACL mask, where the parent has one), so
// that an inherited ACL keeps its entries.
void makeOwnFolder(const OwnFolder& own, const NetworkCheck& onNetwork = onNetworkFileSystem);
// The same, and seeded from `startingFiles` when given, all of it given up
// after `timeout`: a hung network mount can block a file system call for
// minutes.
void makeOwnFolderWithin(const OwnFolder& own, std::chrono::milliseconds timeout,
                         NetworkCheck onNetwork = onNetworkFileSystem,
                         const std::string& startingFiles = {});

// What --manage tells a pupil with an own folder, in German: there are no
// classmates to reach and nothing to manage.
std::string ownFolderManageText(const OwnFolder& own);

} // namespace kalumo::profiles
