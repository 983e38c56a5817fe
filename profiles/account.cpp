// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "account.h"

#include "buildconfig.h"

namespace kalumo::profiles {

Account Account::fromEnvironment(const std::string& startingFiles, const Getenv& getenv) {
    Account account;
    account.places = UserPlaces::fromEnvironment(getenv);
    account.login = loginName(getenv);
    account.startingFiles =
        startingFiles.empty() ? std::string(buildconfig::kStartingFiles) : startingFiles;
    account.passwordFiles = {buildconfig::kSystemPasswordFile,
                             account.places.config + "/lehrer-passwort"};
    return account;
}

Child Account::addChild(std::string_view typedName) const {
    Child child = children().add(typedName);
    seed(child.folder, startingFiles);
    return child;
}

TeacherPassword Account::password() const {
    return TeacherPassword(passwordFiles, buildconfig::kDefaultPasswordDigest);
}

} // namespace kalumo::profiles
