// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "options.h"

#include <iosfwd>

namespace kalumo::app {

// The commands that need no window. Each returns the exit status.

// --report: 0 when everything could be read, 1 when something could not
// (the report says what), 2 when no report could be written, also where a
// folder on the way to --output or --csv is missing (none is made).
int reportCommand(const Options& options, std::ostream& out, std::ostream& err);

// --set-password [--system]: asks in the terminal without echo (or reads
// lines from standard input when it is no terminal).
int setPasswordCommand(const Options& options, std::istream& in, std::ostream& out,
                       std::ostream& err);

// --seed FOLDER...: copies the starting files each folder lacks; never
// overwrites one, and makes only the last folder of each path: where one
// above it is missing, nothing is seeded. 0, or 1 with the German reason.
int seedCommand(const Options& options, std::ostream& err);

// --move-class CLASSFOLDER --pupils LIST [--class-homes DIR]: each child of
// the class folder into its pupil's home (see classmove.h). The homes'
// folder is --class-homes or klassen-homes, the folder in each home
// eigener-ordner, from the administrator's kalumo.conf before the user's.
// 0 when all are moved, 1 when the move stopped (the text says what is
// done), 2 when the list or the configuration cannot be used.
int moveClassCommand(const Options& options, std::ostream& out, std::ostream& err);

} // namespace kalumo::app
