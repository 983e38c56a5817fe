// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childcopy.h"

#include "acl.h"
#include "childfolder.h"
#include "copymark.h"
#include "errors.h"
#include "linefile.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/posix_acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo::profiles::childcopy {

// Carries out the single steps of copying a child's files to another folder and checking the
// result. entriesOf lists names and goesWithChild picks those that belong to the child; copyFile
// then writes each one, gives the owner access and syncs it, and sameFiles compares a copy with
// its source. clearTemporary makes room after an interrupted run. Several helpers save errno at
// once, because a later call could overwrite the reason shown to the user.
std::string quoted(const std::string& text) {
    std::string out = "„";
    out.append(text).append("“");
    return out;
}

std::string joinedPath(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

Fd openFolderAt(int at, const std::string& name) {
    return Fd(::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::vector<std::string> entriesOf(int dir) {
    // Opened a second time because fdopendir takes the descriptor over and closedir closes it:
    // `dir` stays open for the caller, and the listing has a read position of its own.
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (entries == nullptr) {
        const int error = errno;
        if (listed >= 0) ::close(listed);
        throw Error("ein Ordner lässt sich nicht lesen (" + systemReason(error) + ")");
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(entries);
    // readdir gives no fixed order; sameFiles compares lists element by element and relies on this
    // one.
    std::sort(names.begin(), names.end());
    return names;
}

bool isLockFile(std::string_view name) {
    return name == kLockFile || name == kStepLockFile;
}

// Every file of the child's but the locks; a damaged file set aside too: it
// is the teacher's to look at, wherever the child is.
bool goesWithChild(std::string_view name) {
    return !isLockFile(name) && ownsName(name);
}

bool isRegularAt(int dir, const std::string& name) {
    struct stat st {};
    return ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// Whether the two open files hold the same bytes; reads both in pieces, as
// a log may be years long.
bool sameBytes(int a, int b) {
    struct stat sa {
    }, sb{};
    if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0 || sa.st_size != sb.st_size) return false;
    std::vector<char> bufferA(1 << 16), bufferB(1 << 16);
    // pread takes its offset as an argument, so the comparison leaves the read positions of both
    // descriptors where they were.
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(a, bufferA.data(), bufferA.size(), at);
        if (got < 0) return false;
        ssize_t other = 0;
        // A read may return less than asked. If `a` gave 65536 bytes and `b` only 40000, the next
        // round asks for the remaining 25536 at `at` + 40000.
        while (other < got) {
            const ssize_t n =
                ::pread(b, bufferB.data() + other, std::size_t(got - other), at + other);
            if (n <= 0) return false;
            other += n;
        }
        // `a` has ended, so `b` must end at the same offset; it may have grown since the sizes
        // were compared.
        if (got == 0) return ::pread(b, bufferB.data(), 1, at) == 0;
        if (!std::equal(bufferA.begin(), bufferA.begin() + got, bufferB.begin())) return false;
        at += got;
    }
}

bool hasUser(const std::vector<AclEntry>& acl, uid_t uid, unsigned perm) {
    const auto has = [&](unsigned tag, unsigned id) {
        return std::any_of(acl.begin(), acl.end(), [&](const AclEntry& e) {
            // The id matters only for a user entry, as the mask belongs to nobody. All the bits of
            // `perm` must be present, not just one.
            return e.tag == tag && (tag != ACL_USER || e.id == id) && (e.perm & perm) == perm;
        });
    };
    const bool masked =
        std::any_of(acl.begin(), acl.end(), [](const AclEntry& e) { return e.tag == ACL_MASK; });
    // The mask limits what a user entry grants: an entry with 6 (read and write) under a mask of 4
    // (read) fails for `perm` 6 but passes for 4.
    return has(ACL_USER, uid) && (!masked || has(ACL_MASK, 0));
}

// Whether the folder open as `copy` holds exactly `files`, byte for byte
// as the child's folder holds them; a lock the pupil's window left is
// no difference.
std::vector<std::string> copiedEntries(int copy) {
    std::vector<std::string> there;
    for (const auto& name : entriesOf(copy))
        if (!isLockFile(name) && name != copymark::kFile) there.push_back(name);
    return there;
}

bool sameFiles(const ChildFolder& source, const std::vector<std::string>& files, int copy) {
    if (copiedEntries(copy) != files) return false;
    for (const auto& name : files) {
        const Fd from(source.open(name, O_RDONLY));
        const Fd to(::openat(copy, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (from.get() < 0 || to.get() < 0 || !sameBytes(from.get(), to.get())) return false;
    }
    return true;
}

Found judge(const ChildFolder& source, const std::vector<std::string>& files, int existing,
            uid_t pupil) {
    if (sameFiles(source, files, existing)) return Found::Exact;
    if (entriesOf(existing).empty()) return Found::Empty;
    const auto mark = copymark::read(existing, pupil);
    struct stat from {}, there{};
    // Only a folder this account made, of this very child's folder: a note
    // copied into another folder, or naming another child, is no sign.
    if (mark && ::fstat(source.fd(), &from) == 0 && mark->dev == from.st_dev &&
        mark->ino == from.st_ino && ::fstat(existing, &there) == 0 &&
        there.st_uid == ::geteuid()) {
        const auto copyNow = copymark::digestsOf(existing, copiedEntries(existing));
        const auto sourceNow = copymark::digestsOf(source.fd(), files);
        const bool copyAsMade = copyNow && *copyNow == mark->files;
        const bool sourceAsCopied = sourceNow && *sourceNow == mark->files;
        // What the copy holds is, by the note, no more than the class folder
        // held once: replacing it with what the class folder holds now loses
        // nothing. A note the pupil wrote can only give away their own copy.
        if (copyAsMade) return Found::Behind;
        // Only a note no pupil could write may say the class folder is as
        // copied: the child then goes on at home and the class folder's child
        // is set aside whole.
        if (sourceAsCopied) return mark->trusted ? Found::PlayedInHome : Found::Changed;
        return Found::PlayedInBoth;
    }
    return holdsScores(existing) ? Found::OtherScores : Found::Other;
}

bool holdsScores(int folder) {
    for (const auto& rule : kChildDataFiles) {
        struct stat st {};
        // The entry itself is looked at, so a link under a score file's name counts even when its
        // target is gone.
        if (rule.scores &&
            ::fstatat(folder, std::string(rule.name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            return true;
    }
    return false;
}

[[noreturn]] void fail(const std::string& path, const char* what, int error) {
    throw Error("Kalumo kann " + quoted(path) + " nicht " + what + " (" + systemReason(error) +
                ").");
}

// The mode a class's files get, and the pupil's entry in the ACL.
void give(int fd, unsigned mode, uid_t owner, bool folder, const std::string& path) {
    // The mode goes first: on a file with an ACL, chmod sets the mask from the group bits and
    // could cut back an entry added before it.
    if (::fchmod(fd, mode) != 0) fail(path, "einrichten", errno);
    if (const int error = allowUser(fd, owner, folder); error != 0) {
        if (error == ENOTSUP)
            throw Error("Das Dateisystem von " + quoted(path) +
                        " kennt keine ACLs; Kalumo kann die Dateien dort nicht dem Kind geben.");
        fail(path, "dem Kind geben", error);
    }
}

void copyFile(const ChildFolder& source, const std::string& name, int folder, uid_t owner,
              const std::string& path) {
    const Fd from(source.open(name, O_RDONLY));
    if (from.get() < 0) {
        const int error = errno;
        fail(source.shown(name), "lesen", error);
    }
    // O_EXCL refuses a name that already exists instead of overwriting it, and 0600 keeps the file
    // private until `give` opens it to the owner.
    Fd to(
        ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (to.get() < 0) fail(path, "anlegen", errno);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(from.get(), buffer.data(), buffer.size());
        // A signal interrupted the read before any data came; it is simply tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            fail(source.shown(name), "lesen", error);
        }
        if (got == 0) break;
        if (!writeAll(to.get(), {buffer.data(), std::size_t(got)})) fail(path, "schreiben", errno);
    }
    // Only after the last byte, so the owner gets access to a complete file.
    give(to.get(), newEntryMode(folder), owner, false, path);
    if (::fsync(to.get()) != 0) fail(path, "schreiben", errno);
    // release hands the descriptor over, so Fd does not close it again, and an error that shows up
    // only at closing is still reported.
    if (::close(to.release()) != 0) fail(path, "schreiben", errno);
}

// What a killed run left: only a folder of files this account made.
void clearTemporary(int parent, const std::string& temporary, const std::string& shown) {
    struct stat st {};
    if (::fstatat(parent, temporary.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    // A link planted at the name holds nothing: it goes, and is never followed.
    if (S_ISLNK(st.st_mode) && ::unlinkat(parent, temporary.c_str(), 0) == 0) return;
    const Fd folder = openFolderAt(parent, temporary);
    bool cleared = folder.get() >= 0 && st.st_uid == ::geteuid();
    if (cleared)
        for (const auto& name : entriesOf(folder.get()))
            cleared = cleared && isRegularAt(folder.get(), name) &&
                      ::unlinkat(folder.get(), name.c_str(), 0) == 0;
    if (!cleared || ::unlinkat(parent, temporary.c_str(), AT_REMOVEDIR) != 0)
        throw Error("Kalumo kann " + quoted(shown) +
                    " nicht wegräumen; bitte prüfen und selbst entfernen.");
}

} // namespace kalumo::profiles::childcopy
