// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>
#include <vector>

namespace kalumo::profiles {

// Folder operations of the children's store, with German errors
// (kalumo::Error) that tell a teacher what is wrong.

// Creates the folder and its parents with `mode` (narrowed by the umask);
// fine when it exists.
void makeFolder(const std::string& path, unsigned mode = 0777);
// The mode of a new entry in `parent`: the owner's, plus the group's where
// `parent` is group-writable (a class share set up for a class's group).
// Never anything for others.
unsigned entryMode(const std::string& parent, bool folder);

// Creates one folder (its parent must exist) with exactly `mode`, whatever
// the umask; a set-group-ID bit it inherits stays. Fine when it exists.
void makeFolderExactly(const std::string& path, unsigned mode);

// Why the folder `path` would lie in is not there, in German ("Den Ordner
// „/mnt/schule“ gibt es nicht."): the first folder on the way that is
// missing or no folder, as an absolute path (a relative `path` counts from
// the working directory). "" when the folder is there, or when the way
// cannot be searched (the write then says why). A command never makes such
// a folder: a mistyped path or an unmounted share would get a local one.
std::string missingFolderOnTheWay(const std::string& path);

// Whether anything, a dangling link included, has this name. Only "no such
// entry" counts as absent: a folder that may not be searched, say, counts as
// present, so that a lookup that fails never passes for a missing file.
bool pathExists(const std::string& path);
bool isFolder(const std::string& path);
// The names in a folder, hidden ones included, sorted; none when it is missing.
std::vector<std::string> folderEntries(const std::string& path);
void renamePath(const std::string& from, const std::string& to);
// Deletes the folder and everything in it for good. A link inside is
// removed, never followed, so nothing outside the folder is touched.
void removeTree(const std::string& path);
// Makes renames in the folder durable; best effort.
void syncFolder(const std::string& path);


} // namespace kalumo::profiles
