// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "children.h"

#include "childfolder.h"
#include "datafiles.h"
#include "encoding.h"
#include "errors.h"
#include "folderfiles.h"
#include "linefile.h"
#include "lock.h"
#include "names.h"
#include "pathfile.h"
#include "setaside.h"
#include "sysfiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo::profiles {

namespace {

// The files a single-folder installation kept beside each other.
constexpr std::string_view kDataFiles[] = {kSettingsFile, kScoreFile, kResultsFile, kOverviewFile};
// The files an installation seeds a child's folder with.
constexpr std::string_view kStartingFiles[] = {kSettingsFile, kScoreFile, kResultsFile};

// Where a move of a single-folder installation gathers the files before the
// folder becomes the first child's in one rename.
constexpr std::string_view kMoving = ".umzug";

// Serialises the steps of two starts at once on one store.
constexpr std::string_view kStepLock = ".kalumo-anlage";

void writeName(const std::string& folder, const std::string& name) {
    const std::string file = dataPath(folder, kNameFile);
    try {
        saveName(ChildFolder(folder), name);
    } catch (const Error&) {
        throw Error("Kalumo kann den Namen nicht in „" + file +
                    "“ speichern. Ist der Ordner schreibgeschützt oder der Datenträger voll?");
    }
}

// The first name of `wanted`, "wanted 2", "wanted 3", ... that no child has.
std::string freeName(std::string_view wanted, const std::vector<std::string>& names) {
    for (int n = 1;; ++n) {
        std::string name(wanted);
        if (n > 1) name.append(" ").append(std::to_string(n));
        try {
            return checkedName(name, names);
        } catch (const Error&) {
            if (n >= 1000) throw;
        }
    }
}

} // namespace

std::string childName(const std::string& folder) {
    // Only a name the teacher could have typed; anything else a pupil may
    // have planted (a pipe, control characters, broken UTF-8) gives the
    // folder's own name, under the same rules.
    try {
        const std::string recorded = recordedName(ChildFolder(folder));
        if (!recorded.empty()) return checkedName(recorded, {});
    } catch (const Error&) {
    }
    const std::string own = folderOwnName(folder);
    try {
        return checkedName(own, {});
    } catch (const Error&) {
        // A folder named with a line feed could fake a busy mark: such
        // characters are shown as "?".
        std::string shown;
        for (std::size_t i = 0; i < own.size();) {
            const auto c = decodeUtf8(own, i);
            if (!c || c->codePoint < 0x20 || (c->codePoint >= 0x7F && c->codePoint < 0xA0)) {
                shown += '?';
                i += c ? c->length : 1;
            } else {
                shown.append(own, i, c->length);
                i += c->length;
            }
        }
        return shown.empty() ? "?" : shown;
    }
}

std::string folderOwnName(const std::string& folder) {
    const std::string trimmed = folder.substr(0, folder.find_last_not_of('/') + 1);
    return trimmed.substr(trimmed.find_last_of('/') + 1);
}

std::string saveProblem(const ChildFolder& folder, const std::string& childName) {
    // A save makes a new file in the folder, or rewrites a writable one in place.
    if (::faccessat(folder.fd(), ".", W_OK | X_OK, 0) == 0) return "";
    const int error = errno;
    const std::string scores(kScoreFile);
    if (::faccessat(folder.fd(), scores.c_str(), W_OK, AT_SYMLINK_NOFOLLOW) == 0) return "";
    return "Kalumo kann die Punkte von „" + childName + "“ nicht speichern (" +
           systemReason(error) + "): " + folder.path() +
           "\n\nEs kann geübt werden, aber die Punkte dieses Spiels gehen am Ende verloren. "
           "Bitte die Lehrkraft oder die Schul-IT fragen.";
}

void seed(const std::string& folder, const std::string& startingFiles) {
    makeFolder(folder);
    const ChildFolder child(folder);
    for (std::string_view file : kStartingFiles) {
        const std::string target = dataPath(folder, file);
        const std::string name(file);
        struct stat st {};
        if (::fstatat(child.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
            continue;
        std::string bytes;
        try {
            bytes = readBytes(dataPath(startingFiles, file));
        } catch (const Error&) {
            throw Error("Die Startdatei „" + dataPath(startingFiles, file) +
                        "“ fehlt oder kann nicht gelesen werden. Bitte Kalumo neu installieren.");
        }
        try {
            child.save(file, bytes);
        } catch (const Error& e) {
            throw Error("Kalumo kann die Datei „" + target + "“ nicht anlegen (" + e.what() +
                        "). Ist der Datenträger voll?");
        }
    }
}

GivenFolder childrenIn(const std::string& path) {
    const std::string trimmed = path.substr(0, path.find_last_not_of('/') + 1);
    const auto isRealFolder = [](const std::string& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    const auto holdsData = [&] {
        for (std::string_view file : kDataFiles)
            if (pathExists(dataPath(trimmed, file))) return true;
        return false;
    };
    const std::string own = folderOwnName(trimmed);
    if (isRealFolder(dataPath(trimmed, "kinder")))
        return {Children(trimmed, Children::Store::Class).list(), ""};
    if (own == "entfernt" && !holdsData())
        return {{}, "„" + trimmed + "“ hält entfernte Kinder; sie stehen nicht im Bericht."};
    if (own == "kinder" && !holdsData() && trimmed.find('/') != std::string::npos)
        return {
            Children(trimmed.substr(0, trimmed.find_last_of('/')), Children::Store::Class).list(),
            ""};
    if (own == "kinder" && !holdsData()) return {Children(".", Children::Store::Class).list(), ""};
    return {{Child{childName(trimmed), trimmed}}, ""};
}

Children::Children(std::string root, Store store) : root_(std::move(root)), store_(store) {}

std::vector<Child> Children::list() const {
    std::vector<Child> children;
    for (const auto& entry : folderEntries(childrenFolder())) {
        if (entry.front() == '.') continue; // a rename in progress, a lock
        const std::string folder = dataPath(childrenFolder(), entry);
        // A link a pupil planted is no child: it could lead anywhere.
        struct stat st {};
        if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            children.push_back({childName(folder), folder});
    }
    std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) {
        if (before(a.name, b.name)) return true;
        if (before(b.name, a.name)) return false;
        return a.folder < b.folder;
    });
    // Two folders whose names read alike (a planted double) are told apart
    // by their folders wherever a name is shown.
    std::map<std::string, int> alike;
    for (const auto& child : children)
        ++alike[foldCase(child.name)];
    for (auto& child : children)
        if (alike[foldCase(child.name)] > 1) {
            child.twin = true;
            child.name += " (Ordner " + folderOwnName(child.folder) + ")";
        }
    return children;
}

std::vector<std::string> Children::names(const Child* except) const {
    std::vector<std::string> result;
    for (const auto& child : list())
        if (except == nullptr || child.folder != except->folder)
            result.push_back(child.twin ? childName(child.folder) : child.name);
    return result;
}

void Children::finishMove(std::string_view firstName) {
    openStore();
    if (store_ == Store::Class) return;
    const auto serialised = StepLock::inFolder(root_, kStepLock);
    migrate(firstName);
}

std::vector<Child> Children::prepare(std::string_view firstName) {
    openStore();
    if (store_ == Store::Class) {
        makeFolderExactly(childrenFolder(), entryMode(root_, true));
        return list();
    }
    // Two starts at once (a double click) must not both move an old
    // installation or both create the first child: the second waits, then
    // finds the work done.
    const auto serialised = StepLock::inFolder(root_, kStepLock);
    migrate(firstName);
    if (list().empty()) add(firstName);
    return list();
}

void Children::openStore() const {
    if (store_ == Store::Class) {
        // Never made here: scores on a local disk would be wiped overnight.
        if (!isFolder(root_))
            throw Error("Den Klassenordner „" + root_ +
                        "“ gibt es nicht. Kalumo legt ihn nicht an; bitte die Schul-IT fragen.");
        return;
    }
    // One account's children are its own: the store is private, as the XDG
    // base directory rules ask. A store made readable by an older version is
    // narrowed once.
    makeFolder(root_, 0700);
    struct stat st {};
    if (::stat(root_.c_str(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        ::chmod(root_.c_str(), st.st_mode & 07700);
}

// Crash-safe in every step: each file moves by one rename, from the data
// folder into .umzug, and .umzug becomes the child's folder by one rename.
// Whatever step an interruption hits, the files are either where they were
// or in .umzug, and the next start carries on from there.
void Children::migrate(std::string_view firstName) {
    const std::string moving = dataPath(root_, kMoving);
    bool pending = isFolder(moving);
    for (std::string_view file : kDataFiles)
        pending = pending || pathExists(dataPath(root_, file));
    if (!pending) return;

    makeFolder(moving, 0700);
    if (!pathExists(dataPath(moving, kNameFile)))
        writeName(moving, freeName(firstName, names(nullptr)));
    for (std::string_view file : kDataFiles) {
        const std::string from = dataPath(root_, file);
        if (!pathExists(from)) continue;
        // Both copies exist only if an older Kalumo ran in between: keep
        // every one, a second ".doppelt" beside the first.
        std::string to = dataPath(moving, file);
        for (int n = 1; pathExists(to); ++n) {
            std::string copy(file);
            copy.append(".doppelt");
            if (n > 1) copy.append("-").append(std::to_string(n));
            to = dataPath(moving, copy);
        }
        renamePath(from, to);
    }
    makeFolderExactly(childrenFolder(), entryMode(root_, true));
    std::vector<std::string> taken = folderEntries(childrenFolder());
    const std::string folder = dataPath(childrenFolder(), folderNameFor(childName(moving), taken));
    syncFolder(moving);
    renamePath(moving, folder);
    syncFolder(root_);
}

std::vector<Child> Children::forReading(std::string_view firstName) const {
    std::vector<Child> children = list();
    if (store_ == Store::Class) return children;
    const std::string moving = dataPath(root_, kMoving);
    for (const std::string& folder : {root_, moving}) {
        bool hasData = false;
        for (std::string_view file : kDataFiles)
            hasData = hasData || pathExists(dataPath(folder, file));
        if (hasData)
            children.push_back({pathExists(dataPath(folder, kNameFile)) ? childName(folder)
                                                                        : std::string(firstName),
                                folder});
    }
    return children;
}

void startPath(const std::string& folder, const std::vector<std::string>& others) {
    bool anyByRows = false, anyOnPath = false, stagesShared = true;
    PathRecord shared = startingPath();
    for (const std::string& other : others) {
        std::optional<PathRecord> path;
        try {
            path = readPath(ChildFolder(other));
        } catch (const Error&) {
            continue;
        }
        if (!path || !path->follows) {
            anyByRows = true;
            continue;
        }
        if (!anyOnPath) shared = startingPath(path->start, path->last);
        stagesShared = stagesShared && path->start == shared.start && path->last == shared.last;
        anyOnPath = true;
    }
    if (anyByRows && !anyOnPath) return;
    savePath(ChildFolder(folder), stagesShared ? shared : startingPath());
}

Child Children::add(std::string_view typedName) {
    const std::string name = checkedName(typedName, names(nullptr));
    std::vector<std::string> others;
    for (const Child& child : list())
        others.push_back(child.folder);
    openStore();
    makeFolderExactly(childrenFolder(), entryMode(root_, true));
    const std::string folder =
        dataPath(childrenFolder(), folderNameFor(name, folderEntries(childrenFolder())));
    // Built under a hidden name and renamed, so a half-made child never shows.
    std::string hidden = folder.substr(folder.rfind('/'));
    hidden[0] = '.';
    const std::string building = dataPath(childrenFolder(), hidden);
    makeFolderExactly(building, entryMode(childrenFolder(), true));
    writeName(building, name);
    startPath(building, others);
    renamePath(building, folder);
    return {name, folder};
}

void Children::rename(const Child& child, std::string_view typedName) {
    writeName(child.folder, checkedName(typedName, names(&child)));
}

std::vector<Child> Children::removed() const {
    std::vector<Child> result;
    for (const auto& entry : folderEntries(removedFolder())) {
        const std::string folder = dataPath(removedFolder(), entry);
        struct stat st {};
        if (entry.front() != '.' && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            result.push_back({childName(folder), folder});
    }
    return result;
}

void Children::erase(const Child& removedChild) const {
    const std::string folder = removedChild.folder;
    struct stat st {};
    if (folder.rfind(removedFolder() + "/", 0) != 0 ||
        folder.find('/', removedFolder().size() + 1) != std::string::npos ||
        ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw Error("„" + folder + "“ ist kein entferntes Kind und wird nicht gelöscht.");
    removeTree(folder);
    syncFolder(removedFolder());
}

std::string Children::remove(const Child& child, const std::tm& now) {
    {
        // A child playing right now keeps the folder: the game's end must
        // find it. The lock is taken and given back before the move, as SMB
        // servers refuse to move a folder with a file open inside.
        FolderLock lock(child.folder);
        if (lock.take() == FolderLock::Outcome::Busy)
            throw Error(busyText(child.name, child.folder));
    }
    openStore();
    makeFolderExactly(removedFolder(), entryMode(root_, true));
    const std::string base =
        child.folder.substr(child.folder.rfind('/') + 1) + "-" + asideStamp(now);
    std::string target = dataPath(removedFolder(), base);
    for (int n = 2; pathExists(target); ++n)
        target = dataPath(removedFolder(), base + "-" + std::to_string(n));
    renamePath(child.folder, target);
    return target;
}

} // namespace kalumo::profiles
