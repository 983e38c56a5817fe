// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "account.h"

#include "buildconfig.h"
#include "errors.h"
#include "homes.h"
#include "shown.h"
#include "sysfiles.h"

#include <filesystem>
#include <unistd.h>

namespace kalumo::profiles {

namespace {

// The name for %u: the user database's, else $USER.
std::string loginForPath(const Getenv& getenv) {
    if (const auto entry = systemAccounts()(::getuid()); entry && !entry->login.empty())
        return entry->login;
    const char* user = getenv("USER");
    return user != nullptr ? user : "";
}

std::string workingDirectory() {
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

// A relative path on the command line counts from the working directory,
// for every option alike; it is made absolute once, here, so that nothing
// later reads it from another folder. Without a working directory (it was
// removed) it is refused rather than guessed.
std::string fromHere(const std::string& path, const std::string& here, const char* option) {
    if (path.empty() || path.front() == '/') return path;
    if (here.empty())
        throw Error("Kalumo findet den aktuellen Ordner nicht, von dem aus der relative Pfad „" +
                    shownValue(path) + "“ (" + option +
                    ") gälte. Bitte einen absoluten Pfad angeben.");
    std::string joined = here.ends_with('/') ? here : here + "/";
    joined += path;
    while (joined.size() > 1 && joined.ends_with('/'))
        joined.pop_back();
    return joined;
}

} // namespace

Account Account::fromEnvironment(const std::string& startingFiles, const Named& named,
                                 const Getenv& getenv, const Groups& groups) {
    Account account;
    account.places = UserPlaces::fromEnvironment(getenv);
    account.login = loginName(getenv);
    account.startingFiles =
        startingFiles.empty() ? std::string(buildconfig::kStartingFiles) : startingFiles;
    account.passwordFiles = {buildconfig::kSystemPasswordFile, account.places.passwordFile()};
    account.configFiles = {buildconfig::kSystemConfigFile, account.places.config + "/kalumo.conf"};
    const std::string home = homeFolder(getenv);
    const std::string here = workingDirectory();
    const Named resolved{fromHere(named.classFolder, here, "--children-folder"),
                         fromHere(named.ownFolder, here, "--own-folder"),
                         fromHere(named.classHomes, here, "--class-homes")};
    auto placement =
        findPlacement(resolved, account.configFiles, groups, {home, loginForPath(getenv), here});
    account.classFolder = std::move(placement.classFolder);
    account.ownFolder = std::move(placement.ownFolder);
    if (account.ownFolder)
        account.pupil = pupilName(::getuid(), folderOwnName(home), systemAccounts());
    account.classHomes =
        findClassHomes(resolved.classHomes, resolved.classFolder, account.configFiles);
    return account;
}

void Account::checkClassFolder(std::chrono::milliseconds timeout) const {
    if (!classFolder) return;
    if (const auto problem =
            classFolderProblem(classFolder->folder, timeout, {}, classFolder->from);
        !problem.empty())
        throw Error(problem);
}

Child Account::ownChild(const NetworkCheck& onNetwork, std::chrono::milliseconds timeout) const {
    if (!ownFolder) throw Error("Dieses Benutzerkonto hat keinen eigenen Ordner.");
    makeOwnFolderWithin(*ownFolder, timeout, onNetwork, startingFiles);
    return Child{pupil, ownFolder->folder};
}

std::vector<Account::ReportChild> Account::forReading() const {
    std::vector<ReportChild> read;
    if (classHomes) {
        for (auto& pupil : pupilsIn(*classHomes, systemAccounts()))
            read.push_back({std::move(pupil.child), !pupil.played && pupil.problem.empty()});
        return read;
    }
    if (ownFolder) {
        if (isFolder(ownFolder->folder)) read.push_back({Child{pupil, ownFolder->folder}});
        return read;
    }
    for (auto& child : children().forReading(login))
        read.push_back({std::move(child)});
    return read;
}

Children Account::children() const {
    return classFolder ? Children(classFolder->folder, Children::Store::Class)
                       : Children(places.data);
}

std::string Account::className() const {
    if (classHomes) return classHomesName(*classHomes);
    if (!classFolder) return "";
    return classFolder->name.empty() ? classFolder->folder : classFolder->name;
}

Child Account::addChild(std::string_view typedName) const {
    Child child = children().add(typedName);
    seed(child.folder, startingFiles);
    return child;
}

TeacherPassword teacherPassword(const Getenv& getenv) {
    PasswordFiles files{buildconfig::kSystemPasswordFile, {}};
    try {
        files.user = UserPlaces::fromEnvironment(getenv).passwordFile();
    } catch (const Error&) {
    }
    return TeacherPassword(files, buildconfig::kDefaultPasswordDigest);
}

TeacherPassword Account::password() const {
    return TeacherPassword(passwordFiles, buildconfig::kDefaultPasswordDigest);
}

} // namespace kalumo::profiles
