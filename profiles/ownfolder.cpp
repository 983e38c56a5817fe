// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "ownfolder.h"

#include "children.h"
#include "errors.h"
#include "fd.h"
#include "homes.h"
#include "shown.h"
#include "sysfiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kalumo::profiles {

namespace {

// Decides whether the program works with a class folder or with one folder of its own, and makes
// the latter ready. findPlacement weighs the command line against the computer's and the user's
// settings files, asking for group membership where the computer's file names an own folder. Its
// answer carries where an own folder came from, and makeOwnFolder uses that to decide whether the
// folder must lie on a network file system. makeOwnFolderWithin runs that work under a time limit,
// as a server that does not answer could block it. Problems are reported as Error with a German
// text for the user.
std::string parentOf(const std::string& folder) {
    const auto slash = folder.find_last_of('/');
    // Both "/anna" and a name without a slash give "/", as cutting at the first character would
    // leave an empty path.
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

std::string absolute(const std::string& path, const std::string& workingDirectory) {
    if (path.starts_with('/')) return path;
    std::string joined = workingDirectory;
    if (!joined.ends_with('/')) joined += '/';
    joined += path;
    // parentOf cuts at the last slash, so none may be left at the end: "anna/" in "/srv" becomes
    // "/srv/anna".
    while (joined.size() > 1 && joined.ends_with('/'))
        joined.pop_back();
    return joined;
}

bool isMember(const ConfigValues& values, const Groups& groups) {
    if (values.schuelerGruppe.empty()) return true;
    const auto gid = groups.named ? groups.named(values.schuelerGruppe) : std::nullopt;
    if (!gid)
        throw Error("Die Gruppe „" + shownValue(values.schuelerGruppe) + "“ (" +
                    values.origin("schueler-gruppe") +
                    ") gibt es auf diesem Computer nicht. Die Schul-IT sollte den Namen prüfen.");
    return std::find(groups.member.begin(), groups.member.end(), *gid) != groups.member.end();
}

bool hasDefaultAcl(const std::string& folder) {
    // With size 0 the call reports how long the attribute is and copies nothing. A missing
    // attribute or a file system without ACLs gives -1, which counts as no default ACL.
    return ::getxattr(folder.c_str(), "system.posix_acl_default", nullptr, 0) > 0;
}

} // namespace

Groups processGroups() {
    Groups groups;
    // Asked with 0, getgroups returns the number of groups; the second call fills the list. The
    // list is then resized to what really came, and to nothing on failure.
    const int count = ::getgroups(0, nullptr);
    groups.member.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    const int got = count > 0 ? ::getgroups(count, groups.member.data()) : 0;
    groups.member.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    // POSIX leaves open whether getgroups includes the effective group, so it is added; a
    // duplicate does no harm to the search in isMember.
    groups.member.push_back(::getegid());
    groups.named = [](const std::string& name) -> std::optional<gid_t> {
        // sysconf may give -1 for "no fixed limit", hence a starting size of its own.
        long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        group entry{};
        group* found = nullptr;
        // ERANGE means that the entry, with its list of members, did not fit. The buffer doubles
        // until it has reached 4 MiB; after that, `found` is still null and the group counts as
        // unknown.
        while (::getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
               buffer.size() < (1u << 22))
            buffer.resize(buffer.size() * 2);
        if (found == nullptr) return std::nullopt;
        return found->gr_gid;
    };
    return groups;
}

Placement findPlacement(const Named& named, const ConfigFiles& files, const Groups& groups,
                        const Self& self) {
    // Both files are read and judged, so that a broken one is told even when
    // something else decides.
    const auto system = readConfig(files.system);
    const auto user = readConfig(files.user);
    for (const auto& [values, file] : {std::pair{system, files.system}, {user, files.user}})
        if (values && !values->klassenordner.empty() && !values->eigenerOrdner.empty())
            throw Error("Die Einstellungsdatei „" + file +
                        "“ nennt einen Klassenordner (klassenordner) und einen eigenen Ordner "
                        "(eigener-ordner); es darf nur einer von beiden sein.");
    if (user && !user->schuelerGruppe.empty())
        throw Error("Die Einstellungsdatei „" + files.user +
                    "“ ist fehlerhaft: schueler-gruppe darf nur in der Einstellungsdatei des "
                    "Computers („" +
                    files.system + "“) stehen.");
    const bool member =
        system && !system->eigenerOrdner.empty() ? isMember(*system, groups) : false;

    if (!named.classFolder.empty() && !named.ownFolder.empty())
        throw Error("--children-folder und --own-folder können nicht zusammen stehen.");
    if (!named.classFolder.empty())
        return {ClassFolder{absolute(named.classFolder, self.workingDirectory), "",
                            "--children-folder"},
                std::nullopt};
    if (!named.ownFolder.empty())
        return {std::nullopt, OwnFolder{absolute(named.ownFolder, self.workingDirectory), "", false,
                                        "--own-folder"}};
    const auto own = [&](const ConfigValues& values, const std::string& file, bool admin) {
        return Placement{std::nullopt,
                         OwnFolder{ownFolderPath(values.eigenerOrdner, self.home, self.login), file,
                                   admin, values.origin("eigener-ordner")}};
    };
    const auto classFolder = [](const ConfigValues& values) {
        return Placement{
            ClassFolder{values.klassenordner, values.klasse, values.origin("klassenordner")},
            std::nullopt};
    };
    if (system) {
        if (!system->klassenordner.empty()) return classFolder(*system);
        if (!system->eigenerOrdner.empty() && member) return own(*system, files.system, true);
    }
    if (user) {
        if (!user->klassenordner.empty()) return classFolder(*user);
        if (!user->eigenerOrdner.empty()) return own(*user, files.user, false);
    }
    return {};
}

bool onNetworkFileSystem(const std::string& path) {
    struct statfs fs {};
    // A path that cannot be examined counts as local, so makeOwnFolder refuses an administrator's
    // folder there instead of risking the results.
    if (::statfs(path.c_str(), &fs) != 0) return false;
    // The file systems a school's server can share homes by. FUSE stands for
    // sshfs and its kind: it cannot be told from a local FUSE file system,
    // and the administrator chose the path.
    static constexpr unsigned long kNetwork[] = {
        0x6969,     // NFS
        0x517B,     // SMB
        0xFF534D42, // CIFS
        0xFE534D42, // SMB2
        0x00C36400, // Ceph
        0x5346414F, // AFS
        0x6B414653, // kAFS
        0x01021997, // 9p
        0x65735546, // FUSE (sshfs, GlusterFS, ...)
        0x73757245, // Coda
        0x0BD00BD0, // Lustre
        0x47504653, // GPFS
        0x01161970, // GFS2
        0x7461636F, // OCFS2
    };
    // The type of f_type differs between platforms and may be signed; the cast lets values with
    // the top bit set, such as the one for CIFS, compare equal.
    const auto type = static_cast<unsigned long>(fs.f_type);
    return std::find(std::begin(kNetwork), std::end(kNetwork), type) != std::end(kNetwork);
}

void makeOwnFolder(const OwnFolder& own, const NetworkCheck& onNetwork) {
    const std::string parent = parentOf(own.folder);
    struct stat st {};
    const bool reached = ::stat(parent.c_str(), &st) == 0;
    if (!reached || !S_ISDIR(st.st_mode)) {
        const std::string why = reached ? "ist kein Ordner" : "fehlt (" + systemReason(errno) + ")";
        // Only the administrator's folder lies on a school's server; a
        // family's or a typed one is simply mistyped or not there yet.
        if (own.administrators)
            throw Error("Der persönliche Ordner auf dem Schulserver ist nicht erreichbar: „" +
                        shownValue(parent) + "“ " + why +
                        ". Kalumo legt ihn nicht an und übt nicht auf diesem Computer; bitte "
                        "prüfen, ob das Netzlaufwerk verbunden ist, und Kalumo dann neu starten.");
        throw Error("Der eigene Ordner „" + shownValue(own.folder) + "“ (" + own.from +
                    ") kann nicht angelegt werden: der Ordner „" + shownValue(parent) + "“ " + why +
                    ". Kalumo legt keine fehlenden Ordner darüber an; bitte den Pfad "
                    "prüfen.");
    }
    struct stat existing {};
    const bool exists = ::stat(own.folder.c_str(), &existing) == 0;
    // The folder may be a mount of its own; else it would be made on the parent's.
    if (own.administrators && !onNetwork(exists ? own.folder : parent))
        throw Error("Der eigene Ordner „" + shownValue(own.folder) +
                    "“ liegt auf diesem Computer, nicht auf dem Schulserver: die Ergebnisse "
                    "gingen verloren, wenn der Computer zurückgesetzt wird. Kalumo startet "
                    "darum nicht. Die Schul-IT sollte " +
                    own.from + " prüfen.");
    if (exists) {
        if (S_ISDIR(existing.st_mode)) return;
        throw Error("Kalumo kann den Ordner „" + own.folder +
                    "“ nicht anlegen: " + systemReason(EEXIST) + ".");
    }
    auto mode = static_cast<mode_t>(0700 | (st.st_mode & 070));
    if (::mkdir(own.folder.c_str(), mode) != 0 && errno != EEXIST)
        throw Error("Kalumo kann den Ordner „" + own.folder +
                    "“ nicht anlegen: " + systemReason(errno) + ".");
    const Fd made(::open(own.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat now {};
    if (made.get() < 0 || ::fstat(made.get(), &now) != 0) return;
    // Under a default ACL mkdir's mode already masks the inherited entries and
    // no umask applies: a chmod could only take the teachers' rights away.
    // Without one, the umask may have taken the group's bits, and the bits
    // are all the teachers have: they belong to the home's group, and a
    // folder made by the pupil gets the pupil's own (often the whole class).
    const bool inherits = hasDefaultAcl(parent);
    if (now.st_gid != st.st_gid) {
        if (::fchown(made.get(), static_cast<uid_t>(-1), st.st_gid) == 0)
            mode |= S_ISGID; // what the games make inside takes the group too
        else if (!inherits)
            mode = 0700; // the teachers are told by the report that they cannot read it
    }
    if (inherits) {
        if (mode & S_ISGID) ::fchmod(made.get(), (now.st_mode & 0777) | S_ISGID);
    } else if ((now.st_mode & 07777) != ((now.st_mode & S_ISGID) | mode)) {
        ::fchmod(made.get(), (now.st_mode & S_ISGID) | mode);
    }
}

void makeOwnFolderWithin(const OwnFolder& own, std::chrono::milliseconds timeout,
                         NetworkCheck onNetwork, const std::string& startingFiles) {
    std::string silence = "Der eigene Ordner „" + shownValue(own.folder) + "“ ";
    if (!own.from.empty()) silence.append("(").append(own.from).append(") ");
    // Only the administrator's folder is known to lie on the school's server.
    silence.append(own.administrators
                       ? "antwortet nicht. Bitte prüfen, ob der Computer mit dem Schulserver "
                         "verbunden ist, und Kalumo dann neu starten."
                       : "antwortet nicht. Bitte prüfen, ob sein Laufwerk erreichbar ist, und "
                         "Kalumo dann neu starten.");
    const std::string problem = answerWithin(
        timeout,
        [own, onNetwork = std::move(onNetwork), startingFiles]() -> std::string {
            try {
                makeOwnFolder(own, onNetwork);
                // A folder without scores is new: its child starts on the path.
                const bool fresh = !pathExists(dataPath(own.folder, kScoreFile));
                if (!startingFiles.empty()) seed(own.folder, startingFiles);
                if (fresh && !startingFiles.empty()) startPath(own.folder, {});
                return "";
            } catch (const Error& e) {
                return e.what();
            }
        },
        silence);
    if (!problem.empty()) throw Error(problem);
}

std::string ownFolderManageText(const OwnFolder& own) {
    std::string text = "Dieses Benutzerkonto übt allein in seinem eigenen Ordner „";
    text.append(own.folder)
        .append("“: hier gibt es keine Kinder zu verwalten. Die Einstellungen des Kindes stehen "
                "in seinem Fenster (mit dem Lehrerpasswort).");
    return text;
}

} // namespace kalumo::profiles
