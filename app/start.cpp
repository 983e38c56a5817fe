// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "start.h"

#include "app.h"
#include "buildconfig.h"
#include "commands.h"
#include "options.h"

#include <csignal>
#include <iostream>

namespace kalumo::app {

int start(int argc, char** argv, const Clock& clock) {
    // A file-size limit must fail a save with an error the program reports,
    // not kill it halfway through one.
    std::signal(SIGXFSZ, SIG_IGN);
    const Options options = parseOptions({argv + 1, argv + argc});
    if (!options.error.empty()) {
        std::cerr << "kalumo: " << options.error << "\nMehr mit: kalumo --help\n";
        return 2;
    }
    switch (options.command) {
    case Options::Command::Help:
        std::cout << helpText();
        return 0;
    case Options::Command::Version:
        std::cout << "Kalumo " << kalumo::buildconfig::kVersion << "\n";
        return 0;
    case Options::Command::Report:
        return reportCommand(options, std::cout, std::cerr);
    case Options::Command::Seed:
        return seedCommand(options, std::cerr);
    case Options::Command::MoveClass:
        return moveClassCommand(options, std::cout, std::cerr);
    case Options::Command::SetPassword:
        return setPasswordCommand(options, std::cin, std::cout, std::cerr);
    case Options::Command::Children:
        return ui::runWithChildren(
            argc, argv, {options.startingFiles, options.childrenFolder, options.ownFolder,
                             options.classHomes},
            clock);
    case Options::Command::Manage:
        return ui::runManagement(
            argc, argv, {options.startingFiles, options.childrenFolder, options.ownFolder,
                             options.classHomes});
    case Options::Command::ShowReport:
        return ui::runShowReport(
            argc, argv, {options.startingFiles, options.childrenFolder, options.ownFolder,
                             options.classHomes});
    case Options::Command::Folder:
        break;
    }
    return ui::runInFolder(argc, argv, clock);
}

} // namespace kalumo::app
