// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "homes.h"

#include "errors.h"
#include "names.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace kalumo::profiles {

namespace {

// Turns the configured value for a pupil's own folder into paths, and an account into a pupil's
// name. Paths are split at slashes and joined again, so doubled and trailing slashes vanish before
// a path is returned. ownFolderProblem has to pass a value before ownFolderPath builds the
// absolute path for one login, while folderInHome takes from the same value just the part inside a
// home. pupilName tries its candidates in order through a lookup such as the one systemAccounts
// returns. The parts are views into the caller's text, which must outlive them.
std::vector<std::string_view> partsOf(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// The result has no slash at either end and is "" for no parts, which is why absolute puts the
// leading one back.
std::string joined(const std::vector<std::string_view>& parts) {
    std::string path;
    for (const auto part : parts) {
        if (!path.empty()) path += '/';
        path.append(part);
    }
    return path;
}

// Appended rather than inserted: GCC 12 at -O2 warns falsely of an overlap.
std::string absolute(const std::string& relative) {
    std::string path = "/";
    path.append(relative);
    return path;
}

} // namespace

std::string ownFolderProblem(std::string_view value) {
    if (value.empty()) return "der eigene Ordner ist leer.";
    if (value.find('\0') != std::string_view::npos) return "der eigene Ordner ist kein Pfad.";
    std::string_view rest = value;
    if (rest.starts_with("~/")) rest.remove_prefix(2);
    // Checked by whole parts, so a folder called "a..b" passes while "a/../b" is refused.
    const auto parts = partsOf(rest);
    if (parts.empty()) return "der eigene Ordner darf nicht der persönliche Ordner selbst sein.";
    for (const auto part : parts)
        if (part == "." || part == "..")
            return "der eigene Ordner darf kein „.“ und kein „..“ enthalten.";
    if (value.front() == '/' && value.find("%u") == std::string_view::npos)
        return "ein absoluter Pfad als eigener Ordner muss %u (den Anmeldenamen) enthalten.";
    return "";
}

std::string ownFolderPath(std::string_view value, const std::string& home,
                          const std::string& login) {
    std::string path;
    if (value.starts_with("~/"))
        path = home + "/" + std::string(value.substr(2));
    else if (value.front() == '/')
        path = std::string(value);
    else
        path = home + "/" + std::string(value);
    // Returns before the login is looked at, so an unusual login name matters only where %u is
    // used.
    if (path.find("%u") == std::string::npos) return absolute(joined(partsOf(path)));
    if (login.empty() || login == "." || login == ".." ||
        login.find_first_of("/%") != std::string::npos || login.find('\0') != std::string::npos)
        throw Error("Der Anmeldename „" + login + "“ kann nicht für %u im eigenen Ordner stehen.");
    // The search goes on behind the inserted login, so inserted text is not searched again:
    // "/media/%u/home/Kalumo" becomes "/media/anna/home/Kalumo" for "anna".
    for (auto at = path.find("%u"); at != std::string::npos;
         at = path.find("%u", at + login.size()))
        path.replace(at, 2, login);
    return absolute(joined(partsOf(path)));
}

std::string folderInHome(std::string_view value) {
    if (value.empty()) return std::string(kDefaultOwnFolder);
    if (value.starts_with("~/")) return joined(partsOf(value.substr(2)));
    if (value.front() != '/') return joined(partsOf(value));
    // The folder named by %u is the home; what follows it lies inside.
    const auto parts = partsOf(value);
    // Runs backwards, so the last part holding %u counts as the home. "/media/%u/home/Kalumo"
    // stops at i = 1 and gives "home/Kalumo"; "/media/%u" leaves nothing and gives "".
    for (std::size_t i = parts.size(); i-- > 0;)
        if (parts[i].find("%u") != std::string_view::npos) {
            if (parts[i] != "%u")
                throw Error("Im eigenen Ordner „" + std::string(value) +
                            "“ ist nicht zu erkennen, wo der persönliche Ordner liegt (%u muss "
                            "allein zwischen zwei / stehen).");
            return joined({parts.begin() + static_cast<std::ptrdiff_t>(i) + 1, parts.end()});
        }
    return joined(parts);
}

AccountLookup systemAccounts() {
    return [](uid_t uid) -> std::optional<AccountEntry> {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        // ERANGE means the buffer was too small for the entry; doubling ends once it has reached 1
        // MiB, and an entry still too large then counts as not found.
        while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
               buffer.size() < (1u << 20))
            buffer.resize(buffer.size() * 2);
        if (found == nullptr) return std::nullopt;
        // The fields of the entry point into the buffer, so they are copied into strings before it
        // goes.
        return AccountEntry{found->pw_name ? found->pw_name : "",
                            found->pw_gecos ? found->pw_gecos : ""};
    };
}

std::string pupilName(uid_t uid, std::string_view folderName, const AccountLookup& lookup) {
    std::vector<std::string> tried;
    // An empty lookup is allowed and leaves the folder's name as the one candidate.
    if (const auto account = lookup ? lookup(uid) : std::nullopt) {
        tried.push_back(account->fullName.substr(0, account->fullName.find(',')));
        tried.push_back(account->login);
    }
    tried.emplace_back(folderName);
    for (const auto& name : tried) {
        try {
            // A refused name throws, and the empty handler moves on to the next candidate.
            return checkedName(name, {});
        } catch (const Error&) {
        }
    }
    return "Kind";
}

} // namespace kalumo::profiles
