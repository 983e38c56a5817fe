// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "children.h"
#include "password.h"
#include "places.h"

#include <string>

namespace kalumo::profiles {

// This user account's Kalumo: where its children live, the teacher password
// that holds for it, and where a new child's starting files come from.
struct Account {
    UserPlaces places;
    std::string login;
    std::string startingFiles;
    PasswordFiles passwordFiles;

    // From the environment and the build settings; `startingFiles` overrides
    // the installed folder when not empty. kalumo::Error without a home folder.
    static Account fromEnvironment(const std::string& startingFiles = {},
                                   const Getenv& getenv = processEnvironment());

    Children children() const { return Children(places.data); }
    // A new child, its folder seeded with the starting files.
    Child addChild(std::string_view typedName) const;
    TeacherPassword password() const;
};

} // namespace kalumo::profiles
