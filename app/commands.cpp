// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "commands.h"

#include "account.h"
#include "clock.h"
#include "command.h"
#include "errors.h"

#include <istream>
#include <ostream>
#include <termios.h>
#include <unistd.h>

namespace kalumo::app {

namespace {

// One line from the terminal with its echo off, or from a pipe as it is.
std::string askSecret(std::istream& in, std::ostream& out, const char* prompt) {
    out << prompt << std::flush;
    termios saved{};
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(in, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        out << "\n";
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

} // namespace

int reportCommand(const Options& options, std::ostream& out, std::ostream& err) {
    try {
        std::vector<report::Source> sources;
        if (options.folders.empty()) {
            const auto account = profiles::Account::fromEnvironment(options.startingFiles);
            for (const auto& child : account.children().forReading(account.login))
                sources.push_back({child.folder, child.name});
            if (sources.empty()) {
                err << "kalumo: Dieses Benutzerkonto hat noch keine Kinder; es gibt nichts zu "
                       "berichten.\n";
                return 2;
            }
        }
        for (const auto& folder : options.folders)
            sources.push_back({folder, profiles::childName(folder)});
        const bool complete = report::writeReport(sources, options.output,
                                                  localTime(std::chrono::system_clock::now()));
        out << "Lernbericht geschrieben: " << options.output << "\n";
        if (!complete)
            err << "kalumo: Nicht alles war lesbar; der Bericht nennt es auf der Seite des "
                   "Kindes.\n";
        return complete ? 0 : 1;
    } catch (const Error& e) {
        err << "kalumo: " << e.what() << "\n";
        return 2;
    }
}

int setPasswordCommand(const Options& options, std::istream& in, std::ostream& out,
                       std::ostream& err) {
    try {
        const auto password = profiles::Account::fromEnvironment(options.startingFiles).password();
        const std::string current = askSecret(in, out, "Bisheriges Lehrerpasswort: ");
        const std::string next = askSecret(in, out, "Neues Lehrerpasswort: ");
        const std::string repeated = askSecret(in, out, "Neues Lehrerpasswort noch einmal: ");
        password.change(current, next, repeated, options.system);
        out << "Das Lehrerpasswort ist geändert ("
            << (options.system ? password.files().system : password.files().user) << ").\n";
        return 0;
    } catch (const Error& e) {
        err << "kalumo: " << e.what() << "\n";
        return 1;
    }
}

} // namespace kalumo::app
