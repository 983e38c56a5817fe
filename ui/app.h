// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>

namespace kalumo::ui {

// The program's windowed ways to start; each runs the event loop and returns
// the exit status. Problems at the start are shown in a German message
// window as well as on standard error, never only on the terminal.

// The game in the current directory, exactly as the program always played.
int runInFolder(int& argc, char** argv);

// The game with this user's children: "Wer übt heute?" first when there are
// two or more. `startingFiles` overrides the installed folder of a new
// child's files.
int runWithChildren(int& argc, char** argv, const std::string& startingFiles);

// Children and password management, behind the teacher password.
int runManagement(int& argc, char** argv, const std::string& startingFiles);

// Writes the report of this user's children to the cache folder and opens it
// in the default browser.
int runShowReport(int& argc, char** argv, const std::string& startingFiles);

} // namespace kalumo::ui
