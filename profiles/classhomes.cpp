// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "classhomes.h"

#include "acl.h"
#include "errors.h"
#include "fd.h"
#include "giving.h"
#include "linefile.h"
#include "names.h"
#include "shown.h"
#include "sysfiles.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <fcntl.h>
#include <map>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo::profiles {

namespace {

std::vector<std::string> partsOf(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = std::min(path.find('/', start), path.size());
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

std::string lastPart(const std::string& path) {
    const std::string trimmed = path.substr(0, path.find_last_not_of('/') + 1);
    return trimmed.substr(trimmed.find_last_of('/') + 1);
}

// The names in the folder open as `dir`, without "." and "..".
std::vector<std::string> entriesOf(int dir) {
    std::vector<std::string> names;
    const int listed = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (entries == nullptr) {
        if (listed >= 0) ::close(listed);
        return names;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(entries);
    return names;
}

std::string linkOrFile(const std::string& folder) {
    return "„" + folder +
           "“ ist kein Ordner, sondern eine Verknüpfung oder eine Datei; Kalumo folgt keiner "
           "Verknüpfung im persönlichen Ordner eines Schülers.";
}

std::string groupName(gid_t gid) {
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->gr_name && *found->gr_name)
        return "„" + std::string(found->gr_name) + "“";
    return std::to_string(gid);
}

// Whether the account `uid` is a member of `gid`; none where the user
// database does not say.
std::optional<bool> memberOf(uid_t uid, gid_t gid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0)
            return std::nullopt;
    }
    groups.resize(static_cast<std::size_t>(count));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

// Why the teacher cannot read the Kalumo folder reached as `at` in the home
// reached as `home`; "" when they can. Without ACLs the teachers reach a
// pupil's folder only through its group: one the pupil's first game gave
// the pupil's own group is there, but closed to them.
std::string unreadable(const std::string& folder, int at, int home) {
    const Fd readable(::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int error = errno;
    if (readable.get() >= 0) return "";
    std::string text = "Der Kalumo-Ordner „" + folder + "“ ist vorhanden, aber nicht lesbar (" +
                       systemReason(error) + ").";
    struct stat mine {}, theirs{};
    if (::fstat(at, &mine) == 0 && ::fstat(home, &theirs) == 0 && mine.st_gid != theirs.st_gid)
        text += " Er hat die Gruppe " + groupName(mine.st_gid) +
                ", der persönliche Ordner die Gruppe " + groupName(theirs.st_gid) +
                ": Wo das Laufwerk keine ACLs speichert, lesen ihn die Lehrkräfte nur durch die "
                "Gruppe des persönlichen Ordners.";
    return text;
}

// Walks from the home to its Kalumo folder one part at a time, never
// through a link. Fills `pupil.played` and `pupil.problem`.
void findOwnFolder(int homes, const std::string& homeName, const std::vector<std::string>& inner,
                   Pupil& pupil) {
    Fd at(::openat(homes, homeName.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (at.get() < 0) {
        pupil.problem = "Der persönliche Ordner „" + pupil.home + "“ kann nicht gelesen werden (" +
                        systemReason(errno) + ").";
        return;
    }
    for (std::size_t i = 0; i < inner.size(); ++i) {
        struct stat st {};
        if (::fstatat(at.get(), inner[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) return; // not played yet
            pupil.problem = "Der persönliche Ordner „" + pupil.home +
                            "“ kann nicht gelesen werden (" + systemReason(errno) + ").";
            return;
        }
        if (!S_ISDIR(st.st_mode)) {
            pupil.problem = linkOrFile(pupil.child.folder);
            return;
        }
        at.reset(
            ::openat(at.get(), inner[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (at.get() < 0) {
            pupil.problem = "„" + pupil.child.folder + "“ kann nicht gelesen werden (" +
                            systemReason(errno) + ").";
            return;
        }
    }
    const Fd home(::openat(homes, homeName.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    pupil.problem = unreadable(pupil.child.folder, at.get(), home.get());
    pupil.played = pupil.problem.empty();
}

// The parts of the pupil's folder below the home.
std::vector<std::string> partsBelow(const Child& pupil) {
    std::vector<std::string> parts;
    std::string_view rest(pupil.folder);
    if (pupil.home.empty() || !rest.starts_with(pupil.home)) return parts;
    rest.remove_prefix(pupil.home.size());
    while (!rest.empty()) {
        while (rest.starts_with('/'))
            rest.remove_prefix(1);
        const auto slash = rest.find('/');
        if (!rest.empty()) parts.emplace_back(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    return parts;
}

// Whether `fd` is the pupil's folder (`parentOnly`: the folder it is made
// in), as reached from the home one part at a time without a link.
bool reachedFromHome(const Child& pupil, int fd, bool parentOnly) {
    const auto parts = partsBelow(pupil);
    if (parts.empty()) return false;
    Fd at(::open(pupil.home.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    for (std::size_t i = 0; i < parts.size() - (parentOnly ? 1 : 0) && at.get() >= 0; ++i)
        at.reset(
            ::openat(at.get(), parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {
    }, walked{};
    return at.get() >= 0 && ::fstat(fd, &opened) == 0 && ::fstat(at.get(), &walked) == 0 &&
           opened.st_dev == walked.st_dev && opened.st_ino == walked.st_ino;
}

// Removes what was made under the hidden name, where it is still there.
void forget(const std::string& made) {
    try {
        if (pathExists(made)) removeTree(made);
    } catch (const Error&) {
        // Stays as a hidden folder nothing plays; a later save for the pupil
        // makes its own.
    }
}

} // namespace

std::optional<ClassHomes> findClassHomes(const std::string& commandLine,
                                         const std::string& childrenFolder,
                                         const ConfigFiles& files) {
    std::optional<ConfigValues> read[2];
    int n = 0;
    for (const auto& file : {files.system, files.user})
        read[n++] = readConfig(file);
    // The own folder's place inside each home may be named in either file.
    std::string ownFolder;
    for (const auto& values : read)
        if (values && ownFolder.empty()) ownFolder = values->eigenerOrdner;
    if (!commandLine.empty()) return ClassHomes{commandLine, "", ownFolder, "--class-homes"};
    if (!childrenFolder.empty()) return std::nullopt;
    for (const auto& values : read) {
        if (!values) continue;
        if (!values->klassenHomes.empty())
            return ClassHomes{values->klassenHomes, values->klasse, ownFolder,
                              values->origin("klassen-homes")};
        if (!values->klassenordner.empty()) return std::nullopt;
    }
    return std::nullopt;
}

std::string classHomesName(const ClassHomes& homes) {
    return homes.name.empty() ? lastPart(homes.folder) : homes.name;
}

namespace {

// The administrator names this folder; a link to it is theirs to make.
Fd openHomes(const ClassHomes& homes) {
    Fd dir(::open(homes.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        throw Error("Der Ordner mit den persönlichen Ordnern der Klasse „" +
                    shownValue(homes.folder) + "“ (" +
                    (homes.from.empty() ? std::string("klassen-homes") : homes.from) +
                    ") kann nicht gelesen werden (" + systemReason(errno) +
                    "). Bitte den Pfad und die Rechte auf dem Schulserver prüfen.");
    return dir;
}

} // namespace

void checkClassHomes(const ClassHomes& homes) {
    openHomes(homes);
}

std::vector<Pupil> pupilsIn(const ClassHomes& homes, const AccountLookup& lookup) {
    const auto inner = partsOf(folderInHome(homes.ownFolder));
    const Fd dir = openHomes(homes);
    std::vector<Pupil> pupils;
    for (const auto& entry : entriesOf(dir.get())) {
        if (entry.front() == '.') continue;
        struct stat st {};
        // A link is no home: it could lead out of the class.
        if (::fstatat(dir.get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(st.st_mode))
            continue;
        Pupil pupil;
        pupil.home = dataPath(homes.folder, entry);
        pupil.child.folder = pupil.home;
        for (const auto& part : inner)
            pupil.child.folder = dataPath(pupil.child.folder, part);
        pupil.child.name = pupilName(st.st_uid, entry, lookup);
        pupil.child.pupil = st.st_uid;
        pupil.child.home = pupil.home;
        findOwnFolder(dir.get(), entry, inner, pupil);
        pupils.push_back(std::move(pupil));
    }
    std::stable_sort(pupils.begin(), pupils.end(), [](const Pupil& a, const Pupil& b) {
        if (before(a.child.name, b.child.name)) return true;
        if (before(b.child.name, a.child.name)) return false;
        return a.home < b.home;
    });
    // Two accounts whose names read alike are told apart by their homes.
    std::map<std::string, int> alike;
    for (const auto& pupil : pupils)
        ++alike[foldCase(pupil.child.name)];
    for (auto& pupil : pupils)
        if (alike[foldCase(pupil.child.name)] > 1) {
            pupil.child.twin = true;
            pupil.child.name += " (Ordner " + lastPart(pupil.home) + ")";
        }
    return pupils;
}

void checkPupilFolder(const Child& pupil, int fd) {
    if (pupil.pupil && !pupil.home.empty() && !reachedFromHome(pupil, fd, false))
        throw Error(linkOrFile(pupil.folder));
}

void makePupilFolder(const Child& pupil, const std::string& startingFiles) {
    struct stat st {};
    const bool there = ::lstat(pupil.folder.c_str(), &st) == 0;
    if (there && !S_ISDIR(st.st_mode)) throw Error(linkOrFile(pupil.folder));
    if (!there && errno != ENOENT)
        throw Error("„" + pupil.folder + "“ kann nicht erreicht werden (" + systemReason(errno) +
                    ").");
    const auto slash = pupil.folder.find_last_of('/');
    const std::string parent = pupil.folder.substr(0, slash);
    const std::string name = pupil.folder.substr(slash + 1);
    const std::string cannot = "Kalumo kann den Ordner „" + pupil.folder + "“ nicht anlegen: ";
    // Only in the home or a folder the pupil made there, never through a link.
    const Fd dir(openFolderHandle(there ? pupil.folder : parent));
    if (dir.get() < 0 && (errno == ELOOP || errno == ENOTDIR))
        throw Error(linkOrFile(there ? pupil.folder : parent));
    if (dir.get() < 0) throw Error(cannot + systemReason(errno) + ".");
    if (pupil.pupil && !pupil.home.empty() && !reachedFromHome(pupil, dir.get(), !there))
        throw Error(linkOrFile(there ? pupil.folder : parent));
    if (there) {
        const Fd home(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (auto why = unreadable(pupil.folder, dir.get(), home.get()); !why.empty())
            throw Error(why);
    }
    // Asked before anything is written: without ACLs nothing the teacher
    // makes there could stay the pupil's to change.
    if (pupil.pupil && !keepsAcls(dir.get())) {
        std::string text = "„" + (there ? pupil.folder : parent) +
                           "“ liegt auf einem Laufwerk, das keine ACLs speichert: Was die "
                           "Lehrkraft dort schreibt, könnte das Kind nicht mehr ändern.";
        // The pupil's first game makes the folder then: say whether the
        // teachers will read it.
        struct stat home {};
        if (!there && ::fstat(dir.get(), &home) == 0 && home.st_uid == *pupil.pupil) {
            const auto member = memberOf(home.st_uid, home.st_gid);
            if (member && *member)
                text += " Das Kind legt seinen Ordner beim ersten Spiel selbst an, mit der "
                        "Gruppe " + groupName(home.st_gid) + " des persönlichen Ordners.";
            else
                text += " Das Kind legt seinen Ordner beim ersten Spiel selbst an, doch es ist " +
                        std::string(member ? "" : "vielleicht ") + "nicht in der Gruppe " +
                        groupName(home.st_gid) +
                        " des persönlichen Ordners: Die Lehrkräfte könnten den Ordner dann "
                        "nicht lesen. Die Schul-IT sollte ACLs einrichten oder das Kind in "
                        "die Gruppe aufnehmen.";
        }
        throw Error(text);
    }
    if (there) return;
    const GiveNewEntriesTo giving(pupil.pupil);
    // Made whole under a hidden name, then renamed into place.
    const std::string temp = "." + name + "." + randomLetters(kTemporaryLetters);
    const auto mode = static_cast<mode_t>(newEntryMode(dir.get(), true));
    if (::mkdirat(dir.get(), temp.c_str(), mode) != 0)
        throw Error(cannot + systemReason(errno) + ".");
    const std::string made = dataPath(parent, temp);
    try {
        // Exactly the mode, whatever the umask took, before it is given.
        const Fd folder(
            ::openat(dir.get(), temp.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.get() < 0 || ::fchmod(folder.get(), mode) != 0)
            throw Error(cannot + systemReason(errno) + ".");
        if (const int refused = giveNewEntry(folder.get(), true); refused != 0)
            throw Error(cannot + systemReason(refused) + ".");
        seed(made, startingFiles);
        // Made new here, before the pupil's first game: on the learning path.
        startPath(made, {});
        if (::renameat2(dir.get(), temp.c_str(), dir.get(), name.c_str(), RENAME_NOREPLACE) != 0 &&
            errno != EEXIST) // the pupil's first start was quicker: theirs stays
            throw Error(cannot + systemReason(errno) + ".");
    } catch (const Error&) {
        forget(made);
        throw;
    }
    forget(made);
    ::fsync(dir.get());
}

} // namespace kalumo::profiles
