// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "commands.h"

#include "account.h"
#include "buildconfig.h"
#include "childfiles.h"
#include "classmove.h"
#include "clock.h"
#include "command.h"
#include "datafiles.h"
#include "errors.h"
#include "homes.h"
#include "linefile.h"
#include "pupillist.h"
#include "shown.h"
#include "sysfiles.h"

#include <cerrno>
#include <csignal>
#include <iostream>
#include <istream>
#include <iterator>
#include <ostream>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace kalumo::app {

namespace {

// The terminal as it was before its echo went off, for the signal handler.
termios gSaved{};
volatile std::sig_atomic_t gTerminal = -1;

extern "C" void restoreAndDie(int signal) {
    if (gTerminal >= 0) ::tcsetattr(gTerminal, TCSAFLUSH, &gSaved);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// The terminal's echo off for as long as this lives. Ctrl-C, a closed
// terminal or a kill on the way restore it before the program ends, so a
// teacher's shell never stays blind.
class EchoOff {
public:
    explicit EchoOff(int terminal) {
        if (terminal < 0 || ::tcgetattr(terminal, &gSaved) != 0) return;
        struct sigaction restore {};
        restore.sa_handler = restoreAndDie;
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &restore, &previous_[i]);
        gTerminal = terminal;
        termios quiet = gSaved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(terminal, TCSAFLUSH, &quiet);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    ~EchoOff() {
        if (gTerminal < 0) return;
        ::tcsetattr(gTerminal, TCSAFLUSH, &gSaved);
        gTerminal = -1;
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &previous_[i], nullptr);
    }
    bool active() const { return gTerminal >= 0; }

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    struct sigaction previous_[std::size(kSignals)]{};
};

// One line from the terminal with its echo off, or from a pipe as it is.
// `terminal` is the descriptor behind `in` when that is a terminal, else -1.
std::string askSecret(std::istream& in, std::ostream& out, int terminal, const char* prompt) {
    std::string line;
    {
        // Quiet before the prompt shows, so nothing typed ahead is echoed.
        const EchoOff quiet(terminal);
        out << prompt << std::flush;
        std::getline(in, line);
        if (quiet.active()) out << "\n";
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

} // namespace

namespace {

// The folder an output or a seeded folder goes into must be there: a
// mistyped path or an unmounted share must not get a folder on this
// computer. kalumo::Error in German naming the option and the missing folder.
void checkWay(const std::string& path, const std::string& refusal) {
    if (const auto missing = profiles::missingFolderOnTheWay(path); !missing.empty())
        throw Error(refusal + ": " + missing +
                    " Kalumo legt keine fehlenden Ordner an; bitte den Pfad prüfen.");
}

// A file only a child's window keeps (its name, its last good copies, its
// journal) in `folder`; "" when there is none. Starting files seeded there
// would stand where the window puts back the child's last good scores.
std::string childsFileIn(const std::string& folder) {
    for (const auto& name : profiles::folderEntries(folder))
        if (ownsName(name) && name != kSettingsFile && name != kScoreFile &&
            name != kResultsFile && name != kOverviewFile)
            return name;
    return "";
}

// Why a report of this account finds no child, naming what was read: an
// own folder that is not there may be mistyped, and a class's children are
// not "this account's".
std::string nothingToReport(const profiles::Account& account) {
    using profiles::shownValue;
    if (const auto& own = account.ownFolder) {
        const std::string named =
            "Der eigene Ordner „" + shownValue(own->folder) + "“ (" + own->from + ") ";
        const std::string missing = profiles::missingFolderOnTheWay(own->folder);
        return missing.empty() ? named + "ist noch nicht angelegt: darin wurde noch nicht "
                                         "gespielt, es gibt nichts zu berichten."
                               : named + "fehlt: " + missing + " Bitte den Pfad prüfen.";
    }
    if (const auto& homes = account.classHomes)
        return "Im Ordner mit den persönlichen Ordnern der Klasse „" + shownValue(homes->folder) +
               "“ (" + homes->from +
               ") liegt noch kein persönlicher Ordner; es gibt nichts zu "
               "berichten.";
    if (const auto& folder = account.classFolder)
        return "Im Klassenordner „" + shownValue(folder->folder) + "“ (" + folder->from +
               ") gibt es noch keine Kinder; es gibt nichts zu berichten.";
    return "Dieses Benutzerkonto hat noch keine Kinder; es gibt nichts zu berichten.";
}

} // namespace

int reportCommand(const Options& options, std::ostream& out, std::ostream& err) {
    try {
        if (!options.output.empty())
            checkWay(options.output,
                     "Kalumo schreibt den Bericht nicht nach „" + options.output + "“ (--output)");
        if (!options.csv.empty())
            checkWay(options.csv,
                     "Kalumo schreibt die Tabelle nicht nach „" + options.csv + "“ (--csv)");
        std::vector<report::Source> sources;
        std::string className;
        if (options.folders.empty()) {
            const auto account = profiles::Account::fromEnvironment(
                options.startingFiles,
                {options.childrenFolder, options.ownFolder, options.classHomes});
            // A class from homes touches no class folder.
            if (!account.classHomes) account.checkClassFolder();
            className = account.className();
            for (const auto& read : account.forReading())
                sources.push_back({read.child.folder, read.child.name, read.notPlayedYet});
            if (sources.empty()) {
                err << "kalumo: " << nothingToReport(account) << "\n";
                return 2;
            }
        }
        for (const auto& folder : options.folders) {
            const auto given = profiles::childrenIn(folder);
            for (const auto& child : given.children)
                sources.push_back({child.folder, child.name});
            if (!given.note.empty()) err << "kalumo: " << given.note << "\n";
        }
        if (sources.empty()) {
            err << "kalumo: Es gibt nichts zu berichten.\n";
            return 2;
        }
        const auto written =
            report::writeReport(sources, {options.output, options.csv},
                                localTime(std::chrono::system_clock::now()), className);
        if (!options.output.empty()) out << "Lernbericht geschrieben: " << options.output << "\n";
        if (!options.csv.empty()) out << "Tabelle geschrieben: " << options.csv << "\n";
        for (const auto& skipped : written.skipped)
            err << "kalumo: " << skipped << "\n";
        if (written.unreadable && !options.output.empty())
            // An unreadable folder has no page of its own: the class page names it.
            err << "kalumo: Nicht alles war lesbar; der Bericht nennt es.\n";
        else if (written.unreadable) // a table alone has no page to say it on
            for (const auto& problem : written.problems)
                err << "kalumo: " << problem << "\n";
        return written.complete() ? 0 : 1;
    } catch (const Error& e) {
        err << "kalumo: " << e.what() << "\n";
        return 2;
    }
}

int setPasswordCommand(const Options& options, std::istream& in, std::ostream& out,
                       std::ostream& err) {
    try {
        const auto password = profiles::teacherPassword();
        // Only the real standard input can be a terminal; a test's stream is not.
        const int terminal = &in == &std::cin && ::isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
        password.checkChangeable(options.system);
        // A teacher who never changed it needs to know what to type first.
        if (password.firstInForce()) {
            const std::string first = password.publishedFirstPassword();
            out << (first.empty() ? "Noch gilt das erste Passwort der Installation (beim Bau "
                                    "festgelegt). Bitte jetzt ein eigenes setzen.\n"
                                  : "Noch gilt das erste Passwort der Installation: „" + first +
                                        "“. Bitte jetzt ein eigenes setzen.\n");
        }
        const std::string current = askSecret(in, out, terminal, "Bisheriges Lehrerpasswort: ");
        password.checkCurrent(current, options.system);
        const std::string next = askSecret(in, out, terminal, "Neues Lehrerpasswort: ");
        profiles::TeacherPassword::checkNew(next);
        const std::string repeated =
            askSecret(in, out, terminal, "Neues Lehrerpasswort noch einmal: ");
        password.change(current, next, repeated, options.system);
        out << "Das Lehrerpasswort ist geändert ("
            << (options.system ? password.files().system : password.files().user) << ").\n";
        return 0;
    } catch (const Error& e) {
        err << "kalumo: " << e.what() << "\n";
        return 1;
    }
}

int seedCommand(const Options& options, std::ostream& err) {
    try {
        // Every folder first, so that a slip in one seeds none.
        for (const auto& folder : options.folders) {
            checkWay(folder, "Kalumo legt „" + folder + "“ (--seed) nicht an");
            if (const auto file = childsFileIn(folder); !file.empty())
                throw Error("„" + folder + "“ (--seed) ist der Ordner eines Kindes (darin liegt „" +
                            file +
                            "“); was ihm fehlt, legt das Fenster des Kindes selbst zurück, mit "
                            "den zuletzt gespeicherten Punkten. Kalumo legt darin nichts an.");
        }
        for (const auto& folder : options.folders) {
            // Only the last folder: one above it that went away meanwhile (a
            // share unmounted) is not made anew.
            if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
                throw Error("Kalumo kann den Ordner „" + folder + "“ (--seed) nicht anlegen: " +
                            systemReason(errno) + ".");
            profiles::seed(folder, options.startingFiles.empty()
                                       ? std::string(buildconfig::kStartingFiles)
                                       : options.startingFiles);
        }
        return 0;
    } catch (const Error& e) {
        err << "kalumo: " << e.what() << "\n";
        return 1;
    }
}

int moveClassCommand(const Options& options, std::ostream& out, std::ostream& err) {
    profiles::ClassMove move;
    try {
        // The class from homes as the management and the report find it.
        const auto account =
            profiles::Account::fromEnvironment(options.startingFiles, {{}, {}, options.classHomes});
        // A list of a few hundred pupils is some kilobytes.
        constexpr std::size_t kListLimit = 1 << 20;
        const auto list = tryReadBytes(options.pupils, Reach::FollowLinks, kListLimit + 1);
        if (list.error != 0)
            throw Error("Kalumo kann die Schülerliste „" + options.pupils + "“ nicht lesen (" +
                        systemReason(list.error) + ").");
        if (list.bytes.size() > kListLimit)
            throw Error("Die Schülerliste „" + options.pupils + "“ ist zu groß.");
        std::string header; // the list's first line named its columns
        move.pupils = profiles::parsePupilList(list.bytes, options.pupils, &header);
        if (!header.empty()) out << header << "\n";
        if (move.pupils.empty())
            throw Error("In der Schülerliste „" + options.pupils + "“ steht niemand.");
        if (!account.classHomes)
            throw Error("Wo liegen die persönlichen Ordner der Klasse? Bitte --class-homes ORDNER "
                        "angeben oder klassen-homes in kalumo.conf eintragen.");
        move.classFolder = options.moveClass;
        move.homes = account.classHomes->folder;
        move.folderInHome = profiles::folderInHome(account.classHomes->ownFolder);
        move.now = localTime(std::chrono::system_clock::now());
    } catch (const Error& e) {
        err << "kalumo: " << e.what() << "\n";
        return 2;
    }
    const auto outcome = profiles::moveClass(move);
    (outcome.problem.empty() ? out : err) << profiles::moveText(outcome);
    return outcome.problem.empty() ? 0 : 1;
}

} // namespace kalumo::app
