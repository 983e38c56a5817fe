// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "children.h"

#include "datafiles.h"
#include "errors.h"
#include "linefile.h"
#include "names.h"
#include "sysfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kalumo::profiles {

namespace {

// The files a single-folder installation kept beside each other.
constexpr std::string_view kDataFiles[] = {kSettingsFile, kScoreFile, kResultsFile, kOverviewFile};
// The files an installation seeds a child's folder with.
constexpr std::string_view kStartingFiles[] = {kSettingsFile, kScoreFile, kResultsFile};

// Where a move of a single-folder installation gathers the files before the
// folder becomes the first child's in one rename.
constexpr std::string_view kMoving = ".umzug";

std::string join(const std::string& dir, std::string_view name) {
    return dir + "/" + std::string(name);
}

void writeName(const std::string& folder, const std::string& name) {
    writeBytes(join(folder, kNameFile), name + "\n");
}

} // namespace

std::string childName(const std::string& folder) {
    try {
        const auto lines = readLines(join(folder, kNameFile));
        if (!lines.empty() && !lines.front().empty()) return lines.front();
    } catch (const Error&) {
    }
    const std::string trimmed = folder.substr(0, folder.find_last_not_of('/') + 1);
    return trimmed.substr(trimmed.find_last_of('/') + 1);
}

void seed(const std::string& folder, const std::string& startingFiles) {
    makeFolder(folder);
    for (std::string_view file : kStartingFiles) {
        const std::string target = join(folder, file);
        if (pathExists(target)) continue;
        std::string bytes;
        try {
            bytes = readBytes(join(startingFiles, file));
        } catch (const Error&) {
            throw Error("Die Startdatei „" + join(startingFiles, file) +
                        "“ fehlt oder kann nicht gelesen werden. Bitte Kalumo neu installieren.");
        }
        try {
            writeBytes(target, bytes);
        } catch (const Error& e) {
            throw Error("Kalumo kann die Datei „" + target + "“ nicht anlegen (" + e.what() +
                        "). Ist der Datenträger voll?");
        }
    }
}

Children::Children(std::string dataFolder) : root_(std::move(dataFolder)) {}

std::vector<Child> Children::list() const {
    std::vector<Child> children;
    for (const auto& entry : folderEntries(childrenFolder())) {
        if (entry.front() == '.') continue; // a rename in progress, a lock
        const std::string folder = join(childrenFolder(), entry);
        if (isFolder(folder)) children.push_back({childName(folder), folder});
    }
    std::sort(children.begin(), children.end(), [](const Child& a, const Child& b) {
        const auto fa = foldCase(a.name), fb = foldCase(b.name);
        return fa != fb ? fa < fb : a.folder < b.folder;
    });
    return children;
}

std::vector<std::string> Children::names(const Child* except) const {
    std::vector<std::string> result;
    for (const auto& child : list())
        if (except == nullptr || child.folder != except->folder) result.push_back(child.name);
    return result;
}

std::vector<Child> Children::prepare(std::string_view firstName) {
    makeFolder(root_);
    migrate(firstName);
    if (list().empty()) add(firstName);
    return list();
}

// Crash-safe in every step: each file moves by one rename, from the data
// folder into .umzug, and .umzug becomes the child's folder by one rename.
// Whatever step an interruption hits, the files are either where they were
// or in .umzug, and the next start carries on from there.
void Children::migrate(std::string_view firstName) {
    const std::string moving = join(root_, kMoving);
    bool pending = isFolder(moving);
    for (std::string_view file : kDataFiles)
        pending = pending || pathExists(join(root_, file));
    if (!pending) return;

    makeFolder(moving);
    if (!pathExists(join(moving, kNameFile))) {
        std::string name;
        try {
            name = checkedName(firstName, names(nullptr));
        } catch (const Error&) {
            name = checkedName(std::string(firstName) + " 2", names(nullptr));
        }
        writeName(moving, name);
    }
    for (std::string_view file : kDataFiles) {
        const std::string from = join(root_, file);
        if (!pathExists(from)) continue;
        // Both copies exist only if an older Kalumo ran in between: keep both.
        const std::string to = pathExists(join(moving, file))
                                   ? join(moving, std::string(file) + ".doppelt")
                                   : join(moving, file);
        renamePath(from, to);
    }
    makeFolder(childrenFolder());
    std::vector<std::string> taken = folderEntries(childrenFolder());
    const std::string folder = join(childrenFolder(), folderNameFor(childName(moving), taken));
    syncFolder(moving);
    renamePath(moving, folder);
    syncFolder(root_);
}

std::vector<Child> Children::forReading(std::string_view firstName) const {
    std::vector<Child> children = list();
    const std::string moving = join(root_, kMoving);
    for (const std::string& folder : {root_, moving}) {
        bool hasData = false;
        for (std::string_view file : kDataFiles)
            hasData = hasData || pathExists(join(folder, file));
        if (hasData)
            children.push_back(
                {pathExists(join(folder, kNameFile)) ? childName(folder) : std::string(firstName),
                 folder});
    }
    return children;
}

Child Children::add(std::string_view typedName) {
    const std::string name = checkedName(typedName, names(nullptr));
    makeFolder(childrenFolder());
    const std::string folder =
        join(childrenFolder(), folderNameFor(name, folderEntries(childrenFolder())));
    // Built under a hidden name and renamed, so a half-made child never shows.
    std::string hidden = folder.substr(folder.rfind('/'));
    hidden[0] = '.';
    const std::string building = join(childrenFolder(), hidden);
    makeFolder(building);
    writeName(building, name);
    renamePath(building, folder);
    return {name, folder};
}

void Children::rename(const Child& child, std::string_view typedName) {
    writeName(child.folder, checkedName(typedName, names(&child)));
}

std::string Children::remove(const Child& child, const std::tm& now) {
    makeFolder(removedFolder());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &now);
    const std::string base = child.folder.substr(child.folder.rfind('/') + 1) + "-" + stamp;
    std::string target = join(removedFolder(), base);
    for (int n = 2; pathExists(target); ++n)
        target = join(removedFolder(), base + "-" + std::to_string(n));
    renamePath(child.folder, target);
    return target;
}

} // namespace kalumo::profiles
