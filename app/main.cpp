// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "app.h"
#include "buildconfig.h"
#include "commands.h"
#include "options.h"

#include <csignal>
#include <iostream>

using kalumo::app::Options;

// Turns the command line into one command and returns that command's exit status. A parse error
// ends the program with 2 before any command runs. Report, seeding, class move and password work
// on the standard streams, while the windows get the untouched argc and argv, in which Qt's own
// arguments still stand.
int main(int argc, char** argv) {
    // A file-size limit must fail a save with an error the program reports,
    // not kill it halfway through one.
    std::signal(SIGXFSZ, SIG_IGN);
    const Options options = kalumo::app::parseOptions({argv + 1, argv + argc});
    if (!options.error.empty()) {
        std::cerr << "kalumo: " << options.error << "\nMehr mit: kalumo --help\n";
        return 2;
    }
    switch (options.command) {
    case Options::Command::Help:
        std::cout << kalumo::app::helpText();
        return 0;
    case Options::Command::Version:
        std::cout << "Kalumo " << kalumo::buildconfig::kVersion << "\n";
        return 0;
    case Options::Command::Report:
        return kalumo::app::reportCommand(options, std::cout, std::cerr);
    case Options::Command::Seed:
        return kalumo::app::seedCommand(options, std::cerr);
    case Options::Command::MoveClass:
        return kalumo::app::moveClassCommand(options, std::cout, std::cerr);
    case Options::Command::SetPassword:
        // setPasswordCommand compares the stream's address with std::cin to decide whether to turn
        // the echo off, so it must get std::cin itself.
        return kalumo::app::setPasswordCommand(options, std::cin, std::cout, std::cerr);
    case Options::Command::Children:
        // The four settings are matched by position, so their order must stay the same in all
        // three window calls.
        return kalumo::ui::runWithChildren(
            argc, argv, {options.startingFiles, options.childrenFolder, options.ownFolder,
                             options.classHomes});
    case Options::Command::Manage:
        return kalumo::ui::runManagement(
            argc, argv, {options.startingFiles, options.childrenFolder, options.ownFolder,
                             options.classHomes});
    case Options::Command::ShowReport:
        return kalumo::ui::runShowReport(
            argc, argv, {options.startingFiles, options.childrenFolder, options.ownFolder,
                             options.classHomes});
    // Folder leaves the switch for the call below it.
    case Options::Command::Folder:
        break;
    }
    return kalumo::ui::runInFolder(argc, argv);
}
