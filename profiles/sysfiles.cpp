// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "sysfiles.h"

#include "shown.h"

#include "errors.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo::profiles {

void makeFolder(const std::string& path, unsigned mode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return;
        throw Error("Kalumo kann den Ordner „" + path + "“ nicht anlegen: " + systemReason(EEXIST) +
                    ".");
    }
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) makeFolder(path.substr(0, slash), mode);
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
        throw Error("Kalumo kann den Ordner „" + path + "“ nicht anlegen: " + systemReason(errno) +
                    ".");
}

unsigned entryMode(const std::string& parent, bool folder) {
    struct stat st {};
    const bool groupWrites = ::stat(parent.c_str(), &st) == 0 && (st.st_mode & S_IWGRP) != 0;
    if (folder) return groupWrites ? 0770u : 0700u;
    return groupWrites ? 0660u : 0600u;
}

void makeFolderExactly(const std::string& path, unsigned mode) {
    const bool created = ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0;
    if (!created && errno != EEXIST)
        throw Error("Kalumo kann den Ordner „" + path + "“ nicht anlegen: " + systemReason(errno) +
                    ".");
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw Error("Kalumo kann den Ordner „" + path + "“ nicht anlegen: " +
                    systemReason(EEXIST) + ".");
    // The umask may have taken the group's bits; only a folder made here is set.
    if (created && (st.st_mode & 0777) != mode)
        ::chmod(path.c_str(), (st.st_mode & S_ISGID) | static_cast<mode_t>(mode));
}

std::string missingFolderOnTheWay(const std::string& path) {
    std::string way;
    if (!path.starts_with('/')) {
        std::string here(4096, '\0');
        if (::getcwd(here.data(), here.size()) == nullptr) return "";
        way = here.c_str();
        if (way == "/") way.clear();
    }
    std::vector<std::string> parts;
    for (std::size_t at = 0; at < path.size();) {
        const auto end = std::min(path.find('/', at), path.size());
        if (end > at && path.compare(at, end - at, ".") != 0)
            parts.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    if (parts.empty()) return "";
    parts.pop_back(); // the file or folder itself, which may well be missing
    for (const auto& part : parts) {
        way.append("/").append(part);
        struct stat st {};
        if (::stat(way.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return "„" + shownValue(way) + "“ ist kein Ordner.";
            continue;
        }
        return errno == ENOENT ? "Den Ordner „" + shownValue(way) + "“ gibt es nicht." : "";
    }
    return "";
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> folderEntries(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

void renamePath(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw Error("Kalumo kann „" + from + "“ nicht nach „" + to +
                    "“ verschieben: " + systemReason(errno) + ".");
}

namespace {

// Empties the folder open as `dir`, depth first; false when anything stays.
bool emptyFolder(int dir) {
    const int listed = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (entries == nullptr) {
        if (listed >= 0) ::close(listed);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(entries);
    bool emptied = true;
    for (const auto& name : names) {
        struct stat st {};
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            const int sub =
                ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            emptied = sub >= 0 && emptyFolder(sub) && emptied;
            if (sub >= 0) ::close(sub);
            emptied = ::unlinkat(dir, name.c_str(), AT_REMOVEDIR) == 0 && emptied;
        } else {
            emptied = ::unlinkat(dir, name.c_str(), 0) == 0 && emptied;
        }
    }
    return emptied;
}

} // namespace

void removeTree(const std::string& path) {
    const int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    const bool emptied = dir >= 0 && emptyFolder(dir);
    if (dir >= 0) ::close(dir);
    if (!emptied || ::rmdir(path.c_str()) != 0)
        throw Error("Kalumo kann „" + path + "“ nicht ganz löschen: " +
                    systemReason(dir < 0 ? error : errno) + ".");
}

void syncFolder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace kalumo::profiles
