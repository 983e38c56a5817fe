// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// One step of a pupil who logs in as themselves, run by own_homes.sh under
// ids of their own: what a child's window does in the pupil's own folder,
// without the window. The folder comes from kalumo.conf or --own-folder as
// for the kalumo command. Exit status 0 when the step went as it should.
//   pupil play STARTING [DIR]  one game in the own folder; prints the child's name
//   pupil hold STARTING        takes the folder's lock, prints "held", keeps it
//                              until standard input ends
//   pupil busy STARTING        the lock is refused; prints what the window says
//   pupil unreachable STARTING the folder's parents are missing and stay so
//   pupil closed PATH          another pupil's folder: no list, read or write
//   pupil read FOLDER GAMES    a teacher reads the scores of GAMES games
#include "account.h"
#include "childdata.h"
#include "clock.h"
#include "driver.h"
#include "errors.h"
#include "lock.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace kalumo;

namespace {

profiles::Account open(const std::string& starting, const std::string& own = {}) {
    return profiles::Account::fromEnvironment(starting, {"", own});
}

bool taken(profiles::FolderLock::Outcome outcome) {
    return outcome == profiles::FolderLock::Outcome::Taken ||
           outcome == profiles::FolderLock::Outcome::TakenByFile;
}

int play(const std::string& starting, const std::string& own) {
    const auto account = open(starting, own);
    if (!account.ownFolder) return 10;
    const auto child = account.ownChild();
    profiles::FolderLock lock(child.folder);
    if (!taken(lock.take())) return 11;
    test::GameDriver game(test::GameDriver::SharedFolder{child.folder});
    game.start();
    game.answerRight();
    game.tick(600);
    for (const auto& m : game.window.messages)
        std::cerr << "told: " << m << "\n";
    if (!game.errors.empty() || !game.window.messages.empty() || !game.window.Result.visible)
        return 12;
    std::cout << child.name << "\n";
    return 0;
}

int hold(const std::string& starting) {
    const auto child = open(starting).ownChild();
    profiles::FolderLock lock(child.folder);
    if (!taken(lock.take())) return 40;
    std::cout << "held" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    lock.release();
    return 0;
}

int busy(const std::string& starting) {
    const auto child = open(starting).ownChild();
    profiles::FolderLock lock(child.folder);
    if (lock.take() != profiles::FolderLock::Outcome::Busy) return 50;
    std::cout << profiles::busyText(child.name, child.folder) << "\n";
    return 0;
}

int unreachable(const std::string& starting) {
    const auto account = open(starting);
    if (!account.ownFolder) return 60;
    try {
        account.ownChild();
        return 61;
    } catch (const Error& e) {
        std::cout << e.what() << "\n";
    }
    const std::string parent =
        account.ownFolder->folder.substr(0, account.ownFolder->folder.find_last_of('/'));
    struct stat st {};
    return ::stat(parent.c_str(), &st) != 0 && errno == ENOENT ? 0 : 62;
}

// Each of listing, reading and writing must be refused by the permissions.
int closed(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (dir != nullptr || errno != EACCES) return 70;
    const std::string file = path + "/resultate.txt";
    if (::open(file.c_str(), O_RDONLY) >= 0 || errno != EACCES) return 71;
    if (::open(file.c_str(), O_WRONLY | O_APPEND) >= 0 || errno != EACCES) return 72;
    const std::string planted = path + "/fremd.txt";
    if (::open(planted.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600) >= 0 || errno != EACCES)
        return 73;
    if (::rename(path.c_str(), (path + "-weg").c_str()) == 0 || errno != EACCES) return 74;
    return 0;
}

int read(const std::string& folder, long long games) {
    const auto data =
        report::readChild(folder, "Kind", localTime(std::chrono::system_clock::now()));
    for (const auto& p : data.problems)
        std::cerr << "problem: " << p << "\n";
    return data.problems.empty() && data.games.games == games ? 0 : 80;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if ((args.size() == 2 || args.size() == 3) && args[0] == "play")
            return play(args[1], args.size() == 3 ? args[2] : "");
        if (args.size() == 2 && args[0] == "hold") return hold(args[1]);
        if (args.size() == 2 && args[0] == "busy") return busy(args[1]);
        if (args.size() == 2 && args[0] == "unreachable") return unreachable(args[1]);
        if (args.size() == 2 && args[0] == "closed") return closed(args[1]);
        if (args.size() == 3 && args[0] == "read") return read(args[1], std::stoll(args[2]));
    } catch (const Error& e) {
        std::cerr << "kalumo: " << e.what() << "\n";
        return 2;
    }
    std::cerr << "usage: see the comment at the top\n";
    return 64;
}
