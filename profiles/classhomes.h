// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "children.h"
#include "classconfig.h"
#include "homes.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kalumo::profiles {

// A class whose pupils each log in as themselves: the folder that holds the
// pupils' homes on the school's server, one home per pupil, and in each the
// pupil's Kalumo folder ("klassen-homes", "eigener-ordner").
struct ClassHomes {
    std::string folder;    // absolute; one home per pupil in it
    std::string name;      // "klasse=", for headings; "" when not set
    std::string ownFolder; // "eigener-ordner" as written; "" for the default
    // Where the homes' folder was named, for messages: "--class-homes", or
    // the key, the file and the line (see confOrigin).
    std::string from = {};
};

// The class from homes that holds for the teacher's work: `commandLine`
// (--class-homes) first; then the first file (the administrator's before the
// user's) that names a class folder or homes, its homes where it names both.
// None when --children-folder is given or no file names homes first.
// kalumo::Error in German as findClassFolder gives it.
std::optional<ClassHomes> findClassHomes(const std::string& commandLine,
                                         const std::string& childrenFolder,
                                         const ConfigFiles& files);

// kalumo::Error in German, naming where the folder was named, when the
// folder of the homes cannot be read: told before any password is asked.
void checkClassHomes(const ClassHomes& homes);

// The class's name for headings: "klasse=", else the homes folder's own name.
std::string classHomesName(const ClassHomes& homes);

// One pupil of a class from homes.
struct Pupil {
    // The name from the home's owning account, and the Kalumo folder in the
    // home; `child.pupil` is that account.
    Child child;
    std::string home;    // the home's path
    bool played = false; // the Kalumo folder is there
    // German: why the Kalumo folder cannot be reached; "" when it can (or
    // simply is not there yet).
    std::string problem;
};

// Shown for a pupil whose home holds no Kalumo folder yet.
inline constexpr std::string_view kNotPlayedYet = "noch nicht gespielt";

// The pupils in `homes`, in German order. A home is a folder in it that is
// not hidden and no link; its pupil is named from the account that owns it
// (pupilName), never from a file the pupil could write. The Kalumo folder
// inside is found without following any link: a pupil may plant one in
// their home. Twins carry the home's folder name. kalumo::Error in German
// when the homes folder itself cannot be read.
std::vector<Pupil> pupilsIn(const ClassHomes& homes, const AccountLookup& lookup);

// The folder a teacher's write opened as `fd` is the pupil's Kalumo folder,
// reached from the home one part at a time without a link: a pupil may
// plant a link in the middle of a nested path ("Schule/Kalumo") between the
// listing and the write. kalumo::Error in German otherwise.
void checkPupilFolder(const Child& pupil, int fd);

// Makes the pupil's Kalumo folder, seeded with `startingFiles`, where the
// home holds none yet, given to the pupil (see giving.h) and renamed into
// place whole: the pupil never meets half a folder. Nothing when one is
// there already. kalumo::Error in German when a link or a file stands at its
// name, when the teacher may not write the home, or when its file system
// keeps no ACLs (asked first); nothing is left behind then.
void makePupilFolder(const Child& pupil, const std::string& startingFiles);

} // namespace kalumo::profiles
