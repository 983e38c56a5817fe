// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// One person's step on a class share, run by class_setup.sh under ids of
// their own: what the management, a child's window and the report do there,
// without the windows. Exit status 0 when the step went as a class expects.
//   classroom add FOLDER NAME STARTING   a teacher adds a child
//   classroom play FOLDER NAME STARTING  a pupil plays one game as that child
//   classroom plant FOLDER               a pupil tries to make a child folder
//   classroom report FOLDER NAME GAMES   a teacher reads the child, GAMES games
// A class from homes, each pupil with a login of their own:
//   classroom homes-list HOMES           a teacher lists the pupils: "name|state"
//   classroom homes-settings HOMES STARTING SECONDS
//                                        a teacher sets the game's length for all;
//                                        prints "name: why" for each not saved
//   classroom own-play FOLDER STARTING   a pupil plays one game in their own folder
//   classroom own-check FOLDER SECONDS   a pupil finds the teacher's length, replaces
//                                        it twice and may use every file there
#include "account.h"
#include "childdata.h"
#include "childsave.h"
#include "classhomes.h"
#include "classsettings.h"
#include "clock.h"
#include "driver.h"
#include "errors.h"
#include "lock.h"
#include "sysfiles.h"

#include <cerrno>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace kalumo;

namespace {

profiles::Account open(const std::string& folder, const std::string& starting) {
    auto account = profiles::Account::fromEnvironment(starting, {folder, ""});
    account.checkClassFolder();
    return account;
}

std::optional<profiles::Child> find(const profiles::Account& account, const std::string& name) {
    for (const auto& child : account.children().list())
        if (child.name == name) return child;
    return std::nullopt;
}

int play(const std::string& folder, const std::string& name, const std::string& starting) {
    const auto account = open(folder, starting);
    const auto child = find(account, name);
    if (!child) return 10;
    profiles::seed(child->folder, starting);
    profiles::FolderLock lock(child->folder);
    if (lock.take() != profiles::FolderLock::Outcome::Taken) return 11;
    test::GameDriver game(test::GameDriver::SharedFolder{child->folder});
    game.start();
    game.answerRight();
    game.tick(600);
    for (const auto& m : game.window.messages)
        std::cerr << "told: " << m << "\n";
    // The game ends in its result, with nothing to tell.
    if (!game.errors.empty() || !game.window.messages.empty() || !game.window.Result.visible)
        return 12;
    return 0;
}

// Plays one game in `folder` and ends it, with nothing to tell.
int playIn(const std::string& folder) {
    test::GameDriver game(test::GameDriver::SharedFolder{folder});
    game.start();
    game.answerRight();
    game.tick(600);
    for (const auto& m : game.window.messages)
        std::cerr << "told: " << m << "\n";
    for (const auto& e : game.errors)
        std::cerr << "error: " << e << "\n";
    return game.errors.empty() && game.window.messages.empty() && game.window.Result.visible ? 0
                                                                                             : 12;
}

int homesList(const std::string& homes) {
    for (const auto& pupil : profiles::pupilsIn({homes, "", ""}, profiles::systemAccounts()))
        std::cout << pupil.child.name << "|"
                  << (!pupil.problem.empty() ? "nicht lesbar"
                      : pupil.played         ? "gespielt"
                                             : std::string(profiles::kNotPlayedYet))
                  << "\n";
    return 0;
}

int homesSettings(const std::string& homes, const std::string& starting, int seconds) {
    std::vector<profiles::Child> children;
    for (auto& pupil : profiles::pupilsIn({homes, "", ""}, profiles::systemAccounts()))
        children.push_back(std::move(pupil.child));
    Settings settings{seconds, 5, 2, 2, {}};
    for (int row = 1; row <= 10; ++row)
        settings.rowEnabled.set(row, true);
    for (const auto& o : profiles::applySettings(children, settings, false, {}, {}, starting))
        if (!o.problem.empty()) std::cout << o.child.name << ": " << o.problem << "\n";
    return 0;
}

// The pupil finds the teacher's settings, can replace them, and may replace
// every file of the folder (the folder is theirs to write, each file too).
int ownCheck(const std::string& folder, int seconds) {
    const ChildFolder child(folder);
    if (profiles::settingsIn(folder).gameLength != seconds) return 40;
    Settings own = profiles::settingsIn(folder);
    own.gameLength = seconds + 30;
    saveChildSettings(child, own);
    if (profiles::settingsIn(folder).gameLength != seconds + 30) return 41;
    // And back, so that the next game plays the teacher's length.
    own.gameLength = seconds;
    saveChildSettings(child, own);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return 42;
    for (const auto& name : profiles::folderEntries(folder)) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (!S_ISREG(st.st_mode) || ::access(path.c_str(), R_OK | W_OK) != 0) {
            std::cerr << "not mine to use: " << path << "\n";
            return 43;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 && args[0] == "add") {
            open(args[1], args[3]).addChild(args[2]);
            return 0;
        }
        if (args.size() == 4 && args[0] == "play") return play(args[1], args[2], args[3]);
        if (args.size() == 2 && args[0] == "plant") {
            // Neither the management's way nor a plain mkdir may make a child.
            const std::string geist = args[1] + "/kinder/geist";
            if (::mkdir(geist.c_str(), 0700) == 0 || errno != EACCES) return 20;
            try {
                profiles::Children(args[1], profiles::Children::Store::Class).add("Geist");
                return 21;
            } catch (const Error&) {
                return 0;
            }
        }
        if (args.size() == 2 && args[0] == "homes-list") return homesList(args[1]);
        if (args.size() == 4 && args[0] == "homes-settings")
            return homesSettings(args[1], args[2], std::stoi(args[3]));
        if (args.size() == 3 && args[0] == "own-play") {
            profiles::seed(args[1], args[2]);
            return playIn(args[1]);
        }
        if (args.size() == 3 && args[0] == "own-check")
            return ownCheck(args[1], std::stoi(args[2]));
        if (args.size() == 4 && args[0] == "report") {
            const auto child = find(open(args[1], {}), args[2]);
            if (!child) return 30;
            const auto data = report::readChild(child->folder, child->name,
                                                localTime(std::chrono::system_clock::now()));
            for (const auto& p : data.problems)
                std::cerr << "problem: " << p << "\n";
            return data.problems.empty() && data.games.games == std::stoll(args[3]) ? 0 : 31;
        }
    } catch (const Error& e) {
        std::cerr << "kalumo: " << e.what() << "\n";
        return 2;
    }
    std::cerr << "usage: see the comment at the top\n";
    return 64;
}
