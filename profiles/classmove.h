// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "pupillist.h"

#include <ctime>
#include <string>
#include <vector>

namespace kalumo::profiles {

// Moving a class folder, which the whole class writes, into the pupils' own
// homes on the school's server, where each pupil logs in as themselves.
// Each child's folder is copied into <homes>/<login>/<folderInHome>, made
// there as the last folder only, under a temporary name that becomes the
// folder's once every file is written and synced; every file and the folder
// are given to the home's owner through their ACL, and the copy is read
// back and compared. The class folder stays exactly as it was until every
// child is copied and checked; only then are its children moved into
// entfernt/ as "Entfernen" does (nothing is deleted), so that no pupil goes
// on playing in the old place and the scores part. The first problem stops
// the move; a new run after fixing it takes a home that holds an exact copy
// already as done and goes on. Each copy holds a note of what it was copied
// from (copymark.h) until the class is moved: a new run replaces its own
// copy where the child played on in the class folder, and keeps it where
// the pupil played in it and the class folder is as copied.
struct ClassMove {
    std::string classFolder;  // the folder that holds kinder/
    std::string homes;        // the folder that holds the pupils' homes
    std::string folderInHome; // "Kalumo" or "Schule/Kalumo" (see folderInHome)
    std::vector<PupilLine> pupils;
    std::tm now{}; // for the names in entfernt/
};

struct MoveOutcome {
    // "Mia → /srv/homes/mia/Kalumo", in the list's order.
    std::vector<std::string> copied;  // copied and checked in this run
    std::vector<std::string> earlier; // an exact copy stood there already
    // Of `copied`: where this run replaced a copy of an earlier run, made
    // before the child played on in the class folder.
    std::vector<std::string> renewed;
    // A copy of an earlier run that is not the class folder's child as it is
    // now, with what became of it ("Mia → …/Kalumo (…)"), when the move stopped.
    std::vector<std::string> unfinished;
    std::vector<std::string> pending; // the names not copied, and with no copy of theirs
    // Entries of a child's folder that are no file of Kalumo's and stay
    // behind ("Mia: „notizen.odt“").
    std::vector<std::string> leftOut;
    // Where each child of the class folder went in entfernt/.
    std::vector<std::string> setAside;
    // The first problem, in German; "" when everything is done.
    std::string problem;
};

MoveOutcome moveClass(const ClassMove& move);

// What the teacher reads after a run, in German.
std::string moveText(const MoveOutcome& outcome);

} // namespace kalumo::profiles
