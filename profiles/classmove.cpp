// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "classmove.h"

#include "acl.h"
#include "childcopy.h"
#include "childfolder.h"
#include "copymark.h"
#include "children.h"
#include "errors.h"
#include "fd.h"
#include "linefile.h"
#include "lock.h"
#include "names.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/posix_acl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo::profiles {

namespace {

using namespace childcopy;

// One child on its way: the child of the class folder, its home and what
// is known of its copy.
struct Pupil {
    PupilLine line;
    std::optional<Child> child; // none: moved and set aside in an earlier run
    std::string home;
    std::string target; // home + folderInHome
    std::unique_ptr<FolderLock> lock;
};

class Mover {
public:
    explicit Mover(const ClassMove& move) : move_(move) {
        for (const auto& part : partsOf(move.folderInHome))
            parts_.push_back(part);
    }

    MoveOutcome run() {
        try {
            match();
            for (auto& pupil : pupils_) {
                if (!pupil.child) continue;
                copyOne(pupil);
            }
            setAside();
            forgetMarks();
        } catch (const Error& e) {
            outcome_.problem = e.what();
            for (const auto& pupil : pupils_)
                if (!done(pupil.line)) describe(pupil);
        }
        for (const auto& line : move_.pupils)
            if (!done(line) && !unfinished(line)) outcome_.pending.push_back(line.name);
        return outcome_;
    }

private:
    static std::vector<std::string> partsOf(const std::string& path) {
        std::vector<std::string> parts;
        std::size_t at = 0;
        while (at <= path.size()) {
            const auto slash = std::min(path.find('/', at), path.size());
            if (slash > at) parts.push_back(path.substr(at, slash - at));
            at = slash + 1;
        }
        return parts;
    }

    static bool names(const std::vector<std::string>& list, const PupilLine& line) {
        return std::any_of(list.begin(), list.end(), [&](const std::string& entry) {
            return entry.starts_with(line.name + " → ");
        });
    }
    bool done(const PupilLine& line) const {
        return names(outcome_.copied, line) || names(outcome_.earlier, line);
    }
    bool unfinished(const PupilLine& line) const { return names(outcome_.unfinished, line); }

    uid_t ownerOfHome(const Pupil& pupil) const {
        struct stat home {};
        const Fd homeFd = openHome(pupil);
        if (::fstat(homeFd.get(), &home) != 0)
            throw Error(quoted(pupil.home) + " lässt sich nicht prüfen.");
        return home.st_uid;
    }

    // After a stop: what a home not done in this run holds of its child, so
    // that no child with a copy is told as not copied. Nothing is changed.
    void describe(const Pupil& pupil) {
        if (!pupil.child) return;
        try {
            const Fd existing = openTarget(pupil, false);
            if (existing.get() < 0) return;
            const ChildFolder source(pupil.child->folder);
            const std::string said = pupil.line.name + " → " + pupil.target;
            const char* state = nullptr;
            switch (judge(source, filesOf(pupil, source, false), existing.get(),
                          ownerOfHome(pupil))) {
            case Found::Exact: outcome_.earlier.push_back(said); return;
            case Found::Behind:
                state = "eine Kopie eines früheren Aufrufs; im Klassenordner wurde seither "
                        "gespielt, der nächste Aufruf erneuert sie";
                break;
            case Found::PlayedInHome:
                state = "eine Kopie eines früheren Aufrufs, in der seither gespielt wurde; der "
                        "Klassenordner ist, wie er kopiert wurde, der nächste Aufruf nimmt sie "
                        "als übertragen";
                break;
            case Found::PlayedInBoth:
                state = "eine Kopie eines früheren Aufrufs; seither wurde dort und im "
                        "Klassenordner gespielt, bitte prüfen, welche Punkte gelten";
                break;
            case Found::Changed:
                state = "eine Kopie eines früheren Aufrufs, die seither verändert wurde";
                break;
            default: return;
            }
            outcome_.unfinished.push_back(said + " (" + state + ")");
        } catch (const Error&) {
        }
    }

    // A moved class needs no notes: what is in the homes is the children's now.
    void forgetMarks() {
        for (const auto& pupil : pupils_) {
            try {
                const Fd copy = openTarget(pupil, false);
                if (copy.get() >= 0) copymark::remove(copy.get(), ownerOfHome(pupil));
            } catch (const Error&) {
            }
        }
    }

    std::string lineWord(const PupilLine& line) const {
        return "Zeile " + std::to_string(line.line) + " der Schülerliste";
    }

    // Every line to exactly one child and every child to one line, before
    // anything is written.
    void match() {
        if (parts_.empty())
            throw Error("Der eigene Ordner in kalumo.conf ist der persönliche Ordner selbst; "
                        "Kalumo braucht einen Ordner darin (etwa „Kalumo“).");
        const Children store(move_.classFolder, Children::Store::Class);
        const auto children = store.list();
        std::vector<bool> taken(children.size(), false);
        for (const auto& line : move_.pupils) {
            Pupil pupil{line, std::nullopt, joinedPath(move_.homes, line.login), {}, {}};
            pupil.target = pupil.home;
            for (const auto& part : parts_)
                pupil.target = joinedPath(pupil.target, part);
            std::vector<std::size_t> found;
            for (std::size_t i = 0; i < children.size(); ++i) {
                const auto& child = children[i];
                const std::string name = child.twin ? childName(child.folder) : child.name;
                if (foldCase(name) == foldCase(line.name)) found.push_back(i);
            }
            if (found.size() > 1)
                throw Error("Im Klassenordner heißen " + std::to_string(found.size()) + " Kinder " +
                            quoted(line.name) + " (" + lineWord(line) +
                            "). Bitte sie in der Verwaltung umbenennen, damit klar ist, welches "
                            "wem gehört.");
            if (found.empty()) {
                if (!movedEarlier(pupil))
                    throw Error("Im Klassenordner gibt es kein Kind " + quoted(line.name) + " (" +
                                lineWord(line) + ").");
                outcome_.earlier.push_back(line.name + " → " + pupil.target);
            } else {
                pupil.child = children[found.front()];
                taken[found.front()] = true;
            }
            pupils_.push_back(std::move(pupil));
        }
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!taken[i])
                throw Error(
                    "Das Kind " + quoted(children[i].name) +
                    " des Klassenordners steht nicht in der Schülerliste. Jedes Kind braucht eine "
                    "Zeile; Kalumo legt die Kinder erst beiseite, wenn alle übertragen sind.");
    }

    // A child set aside by an earlier run that got that far: a folder of
    // entfernt/ with its name holds what its home holds.
    bool movedEarlier(const Pupil& pupil) {
        try {
            const Fd copy = openTarget(pupil, false);
            if (copy.get() < 0) return false;
            const Children store(move_.classFolder, Children::Store::Class);
            for (const auto& child : store.removed()) {
                if (foldCase(childName(child.folder)) != foldCase(pupil.line.name)) continue;
                const ChildFolder aside(child.folder);
                if (sameFiles(aside, filesOf(pupil, aside, false), copy.get())) return true;
            }
        } catch (const Error&) {
        }
        return false;
    }

    // The home of the pupil; kalumo::Error when it is missing.
    Fd openHome(const Pupil& pupil) const {
        const Fd homes(::open(move_.homes.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (homes.get() < 0) fail(move_.homes, "öffnen", errno);
        Fd home = openFolderAt(homes.get(), pupil.line.login);
        const int error = errno;
        if (home.get() < 0)
            throw Error("Der persönliche Ordner " + quoted(pupil.home) + " von " +
                        quoted(pupil.line.name) + " (" + lineWord(pupil.line) + ") " +
                        (error == ENOENT
                             ? std::string("fehlt")
                             : "lässt sich nicht öffnen (" + systemReason(error) + ")") +
                        ". Kalumo legt keinen persönlichen Ordner an.");
        return home;
    }

    // The folder that holds the Kalumo folder in the home; Kalumo makes no
    // folder on the way there.
    Fd openParent(const Pupil& pupil) const {
        Fd at = openHome(pupil);
        std::string path = pupil.home;
        for (std::size_t i = 0; i + 1 < parts_.size(); ++i) {
            path = joinedPath(path, parts_[i]);
            Fd next = openFolderAt(at.get(), parts_[i]);
            const int error = errno;
            if (next.get() < 0)
                throw Error("Der Ordner " + quoted(path) + " fehlt oder ist kein Ordner (" +
                            systemReason(error) + "). Kalumo legt nur den letzten Ordner " +
                            quoted(parts_.back()) + " an.");
            at = std::move(next);
        }
        return at;
    }

    // The Kalumo folder in the home; -1 when there is none, kalumo::Error when
    // something else stands there.
    Fd openTarget(const Pupil& pupil, bool strict) const {
        const Fd parent = openParent(pupil);
        struct stat st {};
        if (::fstatat(parent.get(), parts_.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            if (error == ENOENT) return Fd();
            throw Error(quoted(pupil.target) + " lässt sich nicht prüfen (" + systemReason(error) +
                        ").");
        }
        if (!S_ISDIR(st.st_mode)) {
            if (!strict) return Fd();
            throw Error("An der Stelle " + quoted(pupil.target) +
                        " steht schon etwas, das kein Ordner ist. Bitte prüfen und wegräumen.");
        }
        Fd folder = openFolderAt(parent.get(), parts_.back());
        const int error = errno;
        if (folder.get() < 0)
            throw Error(quoted(pupil.target) + " lässt sich nicht öffnen (" + systemReason(error) +
                        ").");
        return folder;
    }

    // The entries of the child's folder that are copied; the rest is told.
    std::vector<std::string> filesOf(const Pupil& pupil, const ChildFolder& source, bool tell) {
        std::vector<std::string> files;
        for (const auto& name : entriesOf(source.fd())) {
            if (isLockFile(name)) continue;
            if (!goesWithChild(name)) {
                if (tell)
                    outcome_.leftOut.push_back(pupil.line.name + ": " + quoted(name) +
                                               " (keine Datei von Kalumo)");
            } else if (!isRegularAt(source.fd(), name)) {
                if (tell)
                    outcome_.leftOut.push_back(pupil.line.name + ": " + quoted(name) +
                                               " (keine gewöhnliche Datei)");
            } else {
                files.push_back(name);
            }
        }
        return files;
    }

    void copyOne(Pupil& pupil) {
        const auto& child = *pupil.child;
        // No game may change the child's files while they are copied, nor
        // after: the copy must stay what the class folder holds.
        pupil.lock = std::make_unique<FolderLock>(child.folder);
        if (pupil.lock->take() == FolderLock::Outcome::Busy) {
            pupil.lock.reset();
            throw Error(
                quoted(child.name) +
                " übt gerade, in einem anderen Fenster oder an einem anderen Computer. Kalumo "
                "überträgt niemanden, der gerade übt; bitte nach dem Spiel noch einmal aufrufen "
                "(übt dort niemand, hilft „Sperre aufheben“ in „Kinder und Passwort verwalten“).");
        }
        const ChildFolder source(child.folder);
        const auto files = filesOf(pupil, source, true);
        const std::string said = pupil.line.name + " → " + pupil.target;

        const Fd parent = openParent(pupil);
        const uid_t owner = ownerOfHome(pupil);
        std::unique_ptr<FolderLock> old;
        if (Fd existing = openTarget(pupil, true); existing.get() >= 0) {
            Found found = judge(source, files, existing.get(), owner);
            if (found == Found::Behind) {
                // The pupil's window must not begin a game in the old copy
                // while it is judged and replaced.
                old = std::make_unique<FolderLock>(pupil.target);
                if (old->take() == FolderLock::Outcome::Busy)
                    throw Error(quoted(pupil.line.name) + " übt gerade in " + quoted(pupil.target) +
                                ". Kalumo ersetzt keine Kopie, in der gerade geübt wird; bitte "
                                "nach dem Spiel noch einmal aufrufen.");
                found = judge(source, files, existing.get(), owner);
            }
            switch (found) {
            case Found::Exact: outcome_.earlier.push_back(said); return;
            case Found::PlayedInHome: outcome_.earlier.push_back(said); return;
            case Found::Behind: break;
            case Found::Empty:
                // An empty folder holds nothing to lose; the copy takes its place.
                if (::unlinkat(parent.get(), parts_.back().c_str(), AT_REMOVEDIR) == 0) break;
                [[fallthrough]];
            default: throw Error(refusal(found, pupil));
            }
        }
        copyInto(pupil, source, files, parent.get(), owner, old.get());
        outcome_.copied.push_back(said);
        if (old) outcome_.renewed.push_back(said);
    }

    std::string refusal(Found found, const Pupil& pupil) const {
        const std::string name = quoted(pupil.child->name);
        switch (found) {
        case Found::PlayedInBoth:
            return "In " + quoted(pupil.target) + " liegt Kalumos Kopie von " + name +
                   " aus einem früheren Aufruf, doch seither wurde dort und im Klassenordner "
                   "gespielt. Kalumo überschreibt keine Punkte: Bitte prüfen, welche gelten, und "
                   "den Ordner umbenennen oder wegräumen.";
        case Found::Changed:
            return "In " + quoted(pupil.target) + " liegt Kalumos Kopie von " + name +
                   " aus einem früheren Aufruf, doch sie wurde seither verändert, auch ihre "
                   "Notiz „" + std::string(copymark::kFile) +
                   "“. Kalumo überschreibt keine Punkte: Bitte prüfen, welche gelten, und den "
                   "Ordner umbenennen oder wegräumen.";
        case Found::OtherScores:
            return "In " + quoted(pupil.target) +
                   " liegt schon ein Kalumo-Ordner mit Punkten, der keine Kopie von " + name +
                   " ist. Kalumo überschreibt keine Punkte: Bitte prüfen, welche gelten, und den "
                   "Ordner umbenennen oder wegräumen.";
        default:
            return "In " + quoted(pupil.target) + " liegt schon ein Ordner, der keine Kopie von " +
                   name + " ist. Bitte prüfen und ihn umbenennen oder wegräumen.";
        }
    }

    // The copy is made in a hidden folder beside the target and takes the
    // target's name in one rename once every file is in it, synced. `old`,
    // when given, holds the lock of an earlier copy at the target: the two
    // change places in one rename, so the pupil never meets no folder.
    void copyInto(const Pupil& pupil, const ChildFolder& source,
                  const std::vector<std::string>& files, int parent, uid_t owner,
                  FolderLock* old) {
        const std::string temporary = "." + parts_.back() + ".kopie";
        const std::string shownTemporary = joinedPath(
            pupil.target.substr(0, pupil.target.size() - parts_.back().size()), temporary);
        clearTemporary(parent, temporary, shownTemporary);
        if (::mkdirat(parent, temporary.c_str(), 0700) != 0) fail(shownTemporary, "anlegen", errno);
        try {
            const Fd folder = openFolderAt(parent, temporary);
            if (folder.get() < 0) throw Error(quoted(shownTemporary) + " lässt sich nicht öffnen.");
            give(folder.get(), newEntryMode(parent, true), owner, true, pupil.target);
            for (const auto& name : files)
                copyFile(source, name, folder.get(), owner, joinedPath(pupil.target, name));
            struct stat from {};
            const auto digests = copymark::digestsOf(folder.get(), files);
            if (::fstat(source.fd(), &from) != 0 || !digests)
                fail(pupil.target, "prüfen", errno);
            copymark::write(folder.get(), {from.st_dev, from.st_ino, *digests, false},
                            joinedPath(pupil.target, std::string(copymark::kFile)));
            if (::fsync(folder.get()) != 0) fail(pupil.target, "sichern", errno);
            struct stat made {};
            ::fstat(folder.get(), &made);
            // The pupil's game must not begin in the copy before it is checked.
            FolderLock guard(shownTemporary);
            guard.take();
            const unsigned how = old ? RENAME_EXCHANGE : RENAME_NOREPLACE;
            if (::renameat2(parent, temporary.c_str(), parent, parts_.back().c_str(), how) != 0)
                fail(pupil.target, "an seinen Platz legen", errno);
            ::fsync(parent);
            try {
                check(pupil, source, files, made, owner);
            } catch (const Error&) {
                // A copy that is not what it should be goes, where it still is
                // ours; the earlier copy comes back.
                struct stat there {};
                if (::fstatat(parent, parts_.back().c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
                    there.st_ino == made.st_ino && there.st_dev == made.st_dev) {
                    guard.release();
                    ::renameat2(parent, parts_.back().c_str(), parent, temporary.c_str(), how);
                }
                throw;
            }
        } catch (...) {
            clearTemporary(parent, temporary, shownTemporary);
            throw;
        }
        if (!old) return;
        // The earlier copy, now at the hidden name, held only what the class
        // folder held once. Where it cannot be cleared it stays hidden there,
        // and the next copy into this home clears it.
        old->release();
        try {
            clearTemporary(parent, temporary, shownTemporary);
        } catch (const Error&) {
        }
    }

    // The copy as the path names it now, read back: the folder made, every
    // file byte for byte, each the pupil's to change.
    void check(const Pupil& pupil, const ChildFolder& source, const std::vector<std::string>& files,
               const struct stat& made, uid_t owner) const {
        const Fd copy = openTarget(pupil, true);
        struct stat st {};
        const auto failed = [&](const std::string& why) {
            return Error("Die Kopie in " + quoted(pupil.target) +
                         " ist nicht, wie sie sein soll (" + why +
                         "). Bitte prüfen und den Befehl noch einmal aufrufen.");
        };
        if (copy.get() < 0 || ::fstat(copy.get(), &st) != 0 || st.st_ino != made.st_ino ||
            st.st_dev != made.st_dev)
            throw failed("ein anderer Ordner steht an ihrer Stelle");
        if (!sameFiles(source, files, copy.get())) throw failed("die Dateien sind nicht gleich");
        const unsigned rw = ACL_READ | ACL_WRITE;
        if (!hasUser(aclOf(copy.get()), owner, rw | ACL_EXECUTE) ||
            !hasUser(aclOf(copy.get(), true), owner, rw | ACL_EXECUTE))
            throw failed("der Ordner gehört nicht dem Kind");
        for (const auto& name : files) {
            const Fd fd(::openat(copy.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            if (fd.get() < 0 || !hasUser(aclOf(fd.get()), owner, rw))
                throw failed(quoted(name) + " gehört nicht dem Kind");
        }
    }

    // Only when every child is copied and checked: the class folder's
    // children go into entfernt/, one at a time, each lock given back just
    // before its child moves (the move itself refuses a child playing).
    void setAside() {
        Children store(move_.classFolder, Children::Store::Class);
        for (auto& pupil : pupils_) {
            if (!pupil.child) continue;
            pupil.lock.reset();
            const std::string target = store.remove(*pupil.child, move_.now);
            outcome_.setAside.push_back(pupil.child->name + " → " + target);
        }
    }

    const ClassMove& move_;
    std::vector<std::string> parts_;
    std::vector<Pupil> pupils_;
    MoveOutcome outcome_;
};

} // namespace

MoveOutcome moveClass(const ClassMove& move) {
    return Mover(move).run();
}

} // namespace kalumo::profiles
