// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>

namespace kalumo {
class Clock;
}

namespace kalumo::ui {

// The program's windowed ways to start; each runs the event loop and returns
// the exit status. Problems at the start are shown in a German message
// window as well as on standard error, never only on the terminal.

// What the command line says about where children come from.
struct Start {
    std::string startingFiles;   // a new child's files, when not the installed ones
    std::string childrenFolder;  // a class folder, when not the configured one
    std::string ownFolder = {};  // a pupil's own folder, when not the configured one
    std::string classHomes = {}; // the folder of a class's homes, when not the configured one
};

// The games play by `clock`: the installed program's is the system's.

// The game in the current directory, exactly as the program always played.
int runInFolder(int& argc, char** argv, const Clock& clock);

// The game with this user's children, or the class folder's: "Wer übt
// heute?" first unless there is exactly one child.
int runWithChildren(int& argc, char** argv, const Start& start, const Clock& clock);

// Children and password management, behind the teacher password.
int runManagement(int& argc, char** argv, const Start& start);

// Writes the report of the children to the cache folder and opens it in the
// default browser.
int runShowReport(int& argc, char** argv, const Start& start);

} // namespace kalumo::ui
