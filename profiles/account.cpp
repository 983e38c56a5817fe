// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "account.h"

#include "buildconfig.h"
#include "errors.h"

namespace kalumo::profiles {

Account Account::fromEnvironment(const std::string& startingFiles,
                                 const std::string& childrenFolder, const Getenv& getenv,
                                 const std::string& classHomes) {
    Account account;
    account.places = UserPlaces::fromEnvironment(getenv);
    account.login = loginName(getenv);
    account.startingFiles =
        startingFiles.empty() ? std::string(buildconfig::kStartingFiles) : startingFiles;
    account.passwordFiles = {buildconfig::kSystemPasswordFile, account.places.passwordFile()};
    account.configFiles = {buildconfig::kSystemConfigFile, account.places.config + "/kalumo.conf"};
    account.classFolder = findClassFolder(childrenFolder, account.configFiles);
    account.classHomes = findClassHomes(classHomes, childrenFolder, account.configFiles);
    return account;
}

void Account::checkClassFolder(std::chrono::milliseconds timeout) const {
    if (!classFolder) return;
    if (const auto problem = classFolderProblem(classFolder->folder, timeout); !problem.empty())
        throw Error(problem);
}

Children Account::children() const {
    return classFolder ? Children(classFolder->folder, Children::Store::Class)
                       : Children(places.data);
}

std::string Account::className() const {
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
