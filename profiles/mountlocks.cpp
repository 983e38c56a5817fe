// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// What the mount a child's folder lies on means for its byte-range locks.

#include "lock.h"

#include "linefile.h"

#include <climits>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace kalumo::profiles {

namespace {

// Mount points escape blanks and a few more characters as \ooo.
std::string unescapeMountPath(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The bound asks for three more characters after the backslash: "a\040b" gives "a b", as
        // octal 040 is 32, the blank. A backslash with fewer characters behind it, or with other
        // than octal digits, is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits(field.substr(i + 1, 3));
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::strtol(digits.c_str(), nullptr, 8));
                // Skips the three digits; the loop's own step then passes the backslash.
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// The character after the prefix must be a slash, so "/home/anna2" does not count as under
// "/home/anna". The root is answered first, as its own slash is already part of the prefix.
bool under(const std::string& folder, const std::string& mountPoint) {
    if (mountPoint == "/") return true;
    return folder.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (folder.size() == mountPoint.size() || folder[mountPoint.size()] == '/');
}

// Compares whole options between commas, so "nolock" is not found inside a longer word.
bool hasOption(const std::string& options, std::string_view wanted) {
    std::istringstream in(options);
    std::string option;
    while (std::getline(in, option, ','))
        if (option == wanted) return true;
    return false;
}

} // namespace

MountLocks mountLocksIn(std::string_view mountinfo, const std::string& folder) {
    MountLocks result;
    std::size_t best = 0;
    bool found = false;
    forEachLine(mountinfo, [&](std::string_view line) {
        std::vector<std::string> fields;
        std::istringstream in{std::string(line)};
        for (std::string f; in >> f;)
            fields.push_back(f);
        std::size_t dash = 0;
        // The number of optional fields before the "-" varies, so it has to be searched for. The
        // search begins at 6, which leaves 0 free to mean "not found".
        for (std::size_t i = 6; i < fields.size(); ++i)
            if (fields[i] == "-") {
                dash = i;
                break;
            }
        if (dash == 0 || dash + 1 >= fields.size()) return;
        const std::string point = unescapeMountPath(fields[4]);
        // The longest mount point above the folder; a later mount on the same
        // point covers an earlier one.
        if (!under(folder, point) || (found && point.size() < best)) return;
        found = true;
        best = point.size();
        const std::string& type = fields[dash + 1];
        // Field 5 has the options of this mount, the third field after the dash those of the file
        // system; an option may stand in either, so both are searched as one list.
        const std::string options =
            fields[5] + "," + (dash + 3 < fields.size() ? fields[dash + 3] : std::string());
        // Starts from the defaults again, or the verdict on a shorter mount point would linger:
        // with NFS at "/" and ext4 at "/home", nothing of NFS may remain.
        result = MountLocks{};
        if (type.starts_with("fuse"))
            result.betweenComputers = false;
        else if (type.starts_with("nfs"))
            result.betweenComputers = !hasOption(options, "nolock") &&
                                      !hasOption(options, "local_lock=all") &&
                                      !hasOption(options, "local_lock=posix");
        else if (type == "cifs" || type == "smb3") {
            result.betweenComputers = !hasOption(options, "nobrl");
            result.briefTests = true;
        }
    });
    return result;
}

MountLocks LockWorld::mountOf(const std::string& folder) {
    char resolved[PATH_MAX];
    // Links are resolved first, as mountLocksIn compares plain path prefixes. A folder that cannot
    // be resolved gets the defaults: locks that reach other computers.
    if (::realpath(folder.c_str(), resolved) == nullptr) return {};
    return mountLocksIn(
        tryReadBytes("/proc/self/mountinfo", Reach::FollowLinks, std::size_t{1} << 20).bytes,
        resolved);
}

} // namespace kalumo::profiles
