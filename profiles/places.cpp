// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "places.h"

#include "errors.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace kalumo::profiles {

namespace {

std::string base(const Getenv& getenv, const char* variable, const std::string& fallback) {
    const char* value = getenv(variable);
    return value != nullptr && value[0] == '/' ? std::string(value) : fallback;
}

} // namespace

std::string homeFolder(const Getenv& getenv) {
    if (const char* home = getenv("HOME"); home != nullptr && home[0] == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid());
        pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    throw Error("Kalumo findet den persönlichen Ordner nicht (die Umgebungsvariable HOME ist "
                "nicht gesetzt).");
}

Getenv processEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

UserPlaces UserPlaces::fromEnvironment(const Getenv& getenv) {
    const std::string home = homeFolder(getenv);
    return {base(getenv, "XDG_DATA_HOME", home + "/.local/share") + "/kalumo",
            base(getenv, "XDG_CONFIG_HOME", home + "/.config") + "/kalumo",
            base(getenv, "XDG_CACHE_HOME", home + "/.cache") + "/kalumo"};
}

std::string loginName(const Getenv& getenv) {
    if (const passwd* pw = ::getpwuid(::getuid());
        pw != nullptr && pw->pw_name != nullptr && pw->pw_name[0] != '\0')
        return pw->pw_name;
    if (const char* user = getenv("USER"); user != nullptr && user[0] != '\0') return user;
    return "Kind";
}

} // namespace kalumo::profiles
