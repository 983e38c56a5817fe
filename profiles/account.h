// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "children.h"
#include "classconfig.h"
#include "classhomes.h"
#include "ownfolder.h"
#include "password.h"
#include "places.h"

#include <chrono>
#include <string>

namespace kalumo::profiles {

// This user account's Kalumo: where its children live (its own store, or a
// class folder on the school's file server), the teacher password that holds
// for it, and where a new child's starting files come from.
struct Account {
    UserPlaces places;
    std::string login;
    std::string startingFiles;
    PasswordFiles passwordFiles;
    ConfigFiles configFiles;
    std::optional<ClassFolder> classFolder;
    // A pupil who logs in as themselves: the one child, in a folder of their own.
    std::optional<OwnFolder> ownFolder;
    std::string pupil; // that child's name, from the account
    // The class the teacher manages and reports when its pupils play in
    // their own homes (--class-homes, "klassen-homes"); the game itself
    // never plays from it.
    std::optional<ClassHomes> classHomes;

    // From the environment, the configuration files and the build settings;
    // `startingFiles` overrides the installed folder and `named` (the command
    // line) the class folder, the own folder or the class from homes, when
    // not empty.
    // kalumo::Error in German without a home folder or with a configuration
    // file that cannot be used.
    static Account fromEnvironment(const std::string& startingFiles = {}, const Named& named = {},
                                   const Getenv& getenv = processEnvironment(),
                                   const Groups& groups = processGroups());

    // kalumo::Error in German when the class folder cannot be used (it is
    // missing, unreadable, or does not answer within `timeout`); nothing is
    // ever made in its place.
    void checkClassFolder(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // The pupil's own folder, made when it is missing (never its parents)
    // and seeded with the starting files, as the one child. kalumo::Error in
    // German when it cannot be used or does not answer within `timeout`.
    Child ownChild(const NetworkCheck& onNetwork = onNetworkFileSystem,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    Children children() const;
    // A child a report reads; a pupil whose home holds no Kalumo folder yet
    // is named among those without a game, and nothing is read.
    struct ReportChild {
        Child child;
        bool notPlayedYet = false;
    };
    // The children a report of this account reads, without changing
    // anything: the pupils of its class from homes, else the own folder's
    // one child (none while it is not made yet), else the store's.
    std::vector<ReportChild> forReading() const;
    // The class's name for headings: the class from homes' (see
    // classHomesName), else "klasse=", else the class folder's path; "" for
    // an account's own children.
    std::string className() const;
    // A new child, its folder seeded with the starting files.
    Child addChild(std::string_view typedName) const;
    TeacherPassword password() const;
};

// The teacher password that holds for this account, read without any
// configuration file (the program started in a folder, --set-password); the
// administrator's file alone when no home folder is known.
TeacherPassword teacherPassword(const Getenv& getenv = processEnvironment());

} // namespace kalumo::profiles
