// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>
#include <vector>

namespace kalumo::app {

// What the command line asks for.
struct Options {
    enum class Command {
        Folder,      // the game in the current folder (the program by itself)
        Children,    // the game with this user's children (the kalumo command)
        Manage,      // children and password, behind the teacher password
        Report,      // write the HTML report
        ShowReport,  // write the report to the cache folder and open it
        SetPassword, // set the teacher password in a terminal
        Seed,        // copy the starting files a folder lacks
        MoveClass,   // move a class folder into the pupils' homes
        Help,
        Version,
    };
    Command command = Command::Folder;
    std::vector<std::string> folders;           // --report's or --seed's folders
    std::string output = "kalumo-bericht.html"; // "" with --csv alone: no HTML
    std::string csv;                            // --csv: the table for spreadsheets
    bool system = false;                        // --set-password --system
    std::string startingFiles;                  // where the installation keeps a new child's files
    std::string childrenFolder;                 // --children-folder: a class folder for this run
    std::string ownFolder;                      // --own-folder: a pupil's own folder for this run
    std::string moveClass;                      // --move-class: the class folder to move
    std::string classHomes;                     // --class-homes: the folder of the pupils' homes
    std::string pupils;                         // --pupils: the teacher's list of pupils
    std::string error;                          // German, when the command line is wrong
};

// Single-dash arguments are Qt's own (-platform, -style) and pass by.
Options parseOptions(const std::vector<std::string>& args);

// The German text of --help.
std::string helpText();

} // namespace kalumo::app
