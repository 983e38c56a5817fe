// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "children.h"
#include "datafiles.h"
#include "notes.h"

#include <ctime>
#include <string>
#include <vector>

namespace kalumo::profiles {

// What the management of children does for one child, each in one call. A
// pupil's folder lies in their home: whatever is made there is given to
// the pupil (see giving.h), so that they can read and replace it.

// The newest notes of the child; none when the folder cannot be read.
ShownNotes notesOf(const Child& child);
// Whether each child has notes to read, in the order given.
std::vector<bool> withNotes(const std::vector<Child>& children);
// Removes the notes shown (see kalumo::dismissNotes): false when they
// changed while they were shown, and nothing is removed.
bool dismissNotes(const Child& child, const ShownNotes& shown, const std::tm& now);

// Who holds the child's window lock, "" when unknown; and frees it: false
// when there was none (see FolderLock).
std::string lockHolder(const Child& child);
bool freeLock(const Child& child);

// The settings "Einstellungen für alle" begins from: a new child's, from
// the starting files, or the settings panel's own first values where those
// cannot be read.
Settings startingSettings(const std::string& startingFiles);

// A warm-up before the child's next game (see measureAgain of a folder).
void measureAgain(const Child& child);

} // namespace kalumo::profiles
