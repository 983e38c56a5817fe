// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <functional>
#include <string>

namespace kalumo::profiles {

// The process environment's lookup; tests supply their own.
using Getenv = std::function<const char*(const char*)>;
Getenv processEnvironment();

// This user account's folders for Kalumo, by the XDG base directory rules:
// $XDG_DATA_HOME/kalumo (or ~/.local/share/kalumo) holds the children,
// $XDG_CONFIG_HOME/kalumo (or ~/.config/kalumo) the teacher password,
// $XDG_CACHE_HOME/kalumo (or ~/.cache/kalumo) the report the desktop opens.
// An unset, empty or relative variable means its default.
struct UserPlaces {
    std::string data;
    std::string config;
    std::string cache;

    // kalumo::Error when no home folder is known.
    static UserPlaces fromEnvironment(const Getenv& getenv);

    // This account's teacher password file.
    std::string passwordFile() const { return config + "/lehrer-passwort"; }
};

// $HOME, else the user database's home; kalumo::Error when neither is known.
std::string homeFolder(const Getenv& getenv);

// The user's login name, for the first child's name; "Kind" if unknown.
std::string loginName(const Getenv& getenv);

} // namespace kalumo::profiles
