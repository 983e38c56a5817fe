// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "lock.h"

#include "atomicwrite.h"
#include "childfolder.h"
#include "fd.h"
#include "linefile.h"
#include "lockfile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo::profiles {

namespace {

constexpr std::size_t kTextLimit = 4096;

std::string readSmall(const std::string& path, Reach reach = Reach::OwnFilesOnly) {
    return tryReadBytes(path, reach, kTextLimit).bytes;
}

const char* const kName = kLockFile.data();
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// A small file of the folder, never through a link or from a pipe.
std::string readSmallIn(int dir, const char* name) {
    Fd fd(::openat(dir, name, O_RDONLY | kOpenFlags));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
    std::string text(kTextLimit, '\0');
    const ssize_t n = ::pread(fd.get(), text.data(), text.size(), 0);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

// Every pupil of a class must see a classmate's lock, whatever that pupil's umask.
mode_t lockMode(int dir) {
    return static_cast<mode_t>(newEntryMode(dir));
}

// Field 22 of /proc/<pid>/stat: clock ticks from boot to the process's start.
long long startTime(long pid) {
    const std::string stat =
        readSmall("/proc/" + std::to_string(pid) + "/stat", Reach::FollowLinks);
    const auto close = stat.rfind(')'); // the command name may hold anything
    if (close == std::string::npos || close + 2 > stat.size()) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) return std::strtoll(field.c_str(), nullptr, 10);
    return -1;
}

std::string describe(const LockHolder& h) {
    char since[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) != nullptr)
        std::strftime(since, sizeof since, "%d.%m.%Y %H:%M", &local);
    return h.host + "\n" + h.boot + "\n" + std::to_string(h.pid) + "\n" +
           std::to_string(h.started) + "\n" + since + "\n";
}

bool parse(const std::string& text, LockHolder& h, std::string* since = nullptr) {
    std::istringstream in(text);
    std::string pid, started;
    if (!std::getline(in, h.host) || !std::getline(in, h.boot) || !std::getline(in, pid) ||
        !std::getline(in, started))
        return false;
    try {
        h.pid = std::stol(pid);
        h.started = std::stoll(started);
    } catch (const std::exception&) {
        return false;
    }
    if (since != nullptr) std::getline(in, *since);
    return true;
}

} // namespace

LockHolder LockHolder::thisProcess() {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::string boot = readSmall("/proc/sys/kernel/random/boot_id", Reach::FollowLinks);
    while (!boot.empty() && (boot.back() == '\n' || boot.back() == '\r'))
        boot.pop_back();
    const long pid = static_cast<long>(::getpid());
    return {host, boot, pid, startTime(pid)};
}

bool LockWorld::processRunning(const LockHolder& holder) {
    if (holder.pid <= 0) return false;
    if (::kill(static_cast<pid_t>(holder.pid), 0) != 0 && errno == ESRCH) return false;
    return startTime(holder.pid) == holder.started;
}

FolderLock::FolderLock(std::string folder, LockWorld world)
    : folder_(std::move(folder)), dir_(openFolderHandle(folder_)), world_(std::move(world)),
      contents_(describe(world_.self)) {}

FolderLock::~FolderLock() {
    release();
}

std::string FolderLock::uniqueName(std::string_view what) const {
    return std::string(kName) + "." + std::string(what) + "." + world_.self.host + "." +
           randomLetters(8);
}

FolderLock::Outcome FolderLock::take() {
    if (fd_ >= 0) return Outcome::Taken;
    if (heldByFile_) return Outcome::TakenByFile;
    const int dir = dir_.get();
    if (dir < 0) return Outcome::Unlocked;
    const MountLocks mount = world_.mount(folder_);
    if (!world_.kernelLocks || !mount.betweenComputers) return takeByFile();

    for (int attempt = 0; attempt < 20; ++attempt) {
        LockFileOpen open = openLockFile(dir, kName);
        // Another account's lock with a live holder, or one nobody may look
        // into (it could belong to a game in progress): the teacher can free it.
        if (open.outcome == LockFileOpen::Outcome::InUse) return Outcome::Busy;
        if (open.outcome == LockFileOpen::Outcome::Failed) {
            // The new file refused the mode classmates need to see it.
            if (open.created) return takeByFile();
            const int error = open.error;
            if (error == ENOENT || error == EACCES || error == EPERM || error == EROFS) {
                // No lock can be made here; the file rule still sees a live lock.
                const std::string theirs = readSmallIn(dir, kName);
                return !theirs.empty() && liveFileLock(theirs) ? Outcome::Busy : Outcome::Unlocked;
            }
            return Outcome::Unlocked;
        }
        // cifs: a test for a lock briefly takes it, so "busy" is asked again.
        const int error =
            lockByte(open.fd.get(), mount.briefTests
                                        ? LockWait::until(std::chrono::steady_clock::now() +
                                                              std::chrono::seconds(1),
                                                          std::chrono::milliseconds(100))
                                        : LockWait::none());
        if (error != 0) {
            if (lockUnsupported(error)) {
                if (open.created) removeIfStillAtName(dir, kName, open.fd.get());
                return takeByFile();
            }
            return Outcome::Busy;
        }
        if (!stillAtName(dir, kName, open.fd.get())) continue;
        // Only names the holder; a failure here takes nothing from the lock.
        const int fd = open.fd.release();
        if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, contents_.data(), contents_.size(), 0);
        fd_ = fd;
        return Outcome::Taken;
    }
    return Outcome::Busy;
}

FolderLock::Probe FolderLock::probe() const {
    Probe p;
    if (dir_.get() >= 0) p.dir_.reset(::fcntl(dir_.get(), F_DUPFD_CLOEXEC, 0));
    if (fd_ >= 0) p.lock_.reset(::fcntl(fd_, F_DUPFD_CLOEXEC, 0));
    if (heldByFile_) p.contents_ = contents_;
    return p;
}

bool FolderLock::Probe::stillHeld() const {
    if (dir_.get() < 0) return true;
    if (lock_.get() >= 0) return stillAtName(dir_.get(), kName, lock_.get());
    return contents_.empty() || readSmallIn(dir_.get(), kName) == contents_;
}

FolderLock::Outcome FolderLock::retake() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    heldByFile_ = false;
    return take();
}

// Whether a lock file's holder shows life, for the file-based rule.
bool FolderLock::liveFileLock(const std::string& contents) const {
    LockHolder holder;
    // Cloned computers share host names, so only host and boot together name
    // this computer's current run, where the process itself can be asked.
    if (parse(contents, holder) && holder.host == world_.self.host &&
        holder.boot == world_.self.boot)
        return world_.running(holder);
    // Otherwise only its age tells, by the file server's clock: a file just
    // written there carries the server's time, whatever this computer's says.
    struct stat lock {};
    if (::fstatat(dir_.get(), kName, &lock, AT_SYMLINK_NOFOLLOW) != 0) return false;
    auto serverNow = world_.now();
    const std::string probe = uniqueName("uhr");
    const int fd =
        ::openat(dir_.get(), probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0600);
    if (fd >= 0) {
        struct stat st {};
        if (::write(fd, "x", 1) == 1 && ::fstat(fd, &st) == 0)
            serverNow = std::chrono::system_clock::from_time_t(st.st_mtime);
        ::close(fd);
        ::unlinkat(dir_.get(), probe.c_str(), 0);
    }
    return serverNow - std::chrono::system_clock::from_time_t(lock.st_mtime) <= kStale;
}

// Creates the lock file only if there is none: 0 when created, else errno
// (EEXIST when there is one). Never replaces one: another computer's lock.
int FolderLock::createByFile() const {
    const int dir = dir_.get();
    if (dir < 0) return ENOENT;
    AtomicWrite how;
    how.commit = Commit::CreateOnlyByLink;
    how.createMode = lockMode(dir);
    how.mode = how.createMode;
    how.temporary = uniqueName("neu");
    const auto failure = writeAtomic(dir, kName, contents_, how);
    return failure ? failure->error : 0;
}

FolderLock::Outcome FolderLock::takeByFile() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int error = createByFile();
        if (error == 0) {
            heldByFile_ = true;
            return Outcome::TakenByFile;
        }
        const std::string theirs = readSmallIn(dir_.get(), kName);
        if (error != EEXIST)
            return !theirs.empty() && liveFileLock(theirs) ? Outcome::Busy : Outcome::Unlocked;
        if (liveFileLock(theirs)) return Outcome::Busy;
        // Moved aside before it goes, so that of two starters only one removes it.
        const std::string aside = uniqueName("alt");
        if (::renameat(dir_.get(), kName, dir_.get(), aside.c_str()) != 0) continue;
        if (readSmallIn(dir_.get(), aside.c_str()) != theirs) {
            // Another starter took it over meanwhile: theirs stays.
            ::renameat(dir_.get(), aside.c_str(), dir_.get(), kName);
            return Outcome::Busy;
        }
        ::unlinkat(dir_.get(), aside.c_str(), 0);
    }
    return Outcome::Busy;
}

void FolderLock::refresh() const {
    if (heldByFile_) ::utimensat(dir_.get(), kName, nullptr, AT_SYMLINK_NOFOLLOW);
}

void FolderLock::release() {
    if (fd_ >= 0) {
        removeIfStillAtName(dir_.get(), kName, fd_);
        ::close(fd_);
        fd_ = -1;
    }
    if (heldByFile_) {
        heldByFile_ = false;
        // Only our own lock goes; a lock someone took over after a long pause stays.
        if (readSmallIn(dir_.get(), kName) == contents_) ::unlinkat(dir_.get(), kName, 0);
    }
}

bool FolderLock::heldBySomeone(const std::string& folder, LockWorld world) {
    const FolderLock probe(folder, std::move(world));
    const int dir = probe.dir_.get();
    if (dir < 0) return false;
    if (probe.world_.kernelLocks && probe.world_.mount(folder).betweenComputers) {
        const int fd = ::openat(dir, kName, O_RDONLY | kOpenFlags);
        // One that nobody may look into counts as held, as take() sees it.
        if (fd < 0) return errno == EACCES || errno == EPERM;
        const bool held = heldElsewhere(fd);
        ::close(fd);
        return held;
    }
    const std::string theirs = readSmallIn(dir, kName);
    return !theirs.empty() && probe.liveFileLock(theirs);
}

bool FolderLock::free(const std::string& folder) {
    const Fd dir = openFolderHandle(folder);
    return dir.get() >= 0 && ::unlinkat(dir.get(), kName, 0) == 0;
}

std::string FolderLock::holderOf(const std::string& folder) {
    LockHolder holder;
    std::string since;
    const Fd dir = openFolderHandle(folder);
    if (dir.get() < 0 || !parse(readSmallIn(dir.get(), kName), holder, &since) ||
        holder.host.empty())
        return "";
    return since.empty() ? holder.host : holder.host + ", seit " + since;
}

std::string busyText(const std::string& childName, const std::string& folder) {
    if (childName.empty())
        return "In diesem Ordner übt gerade schon jemand mit Kalumo, in einem anderen Fenster "
               "oder an einem anderen Computer. Ein zweites Fenster würde die Punkte des ersten "
               "überschreiben; bitte dort weiterüben.\n\n" +
               folder;
    // A child reads this: no path.
    return "„" + childName +
           "“ übt gerade schon mit Kalumo, in einem anderen Fenster oder an einem anderen "
           "Computer; bitte dort weiterüben.\n\nÜbt dort niemand, kann die Lehrkraft das Kind "
           "unter „Kinder und Passwort verwalten“ mit „Sperre aufheben“ freigeben.";
}

std::string openTwiceNote(const std::string& childName, const std::string& holder,
                          const std::tm& when, bool bothSaved) {
    char at[32] = "";
    std::strftime(at, sizeof at, "%d.%m.%Y um %H:%M", &when);
    return "Am " + std::string(at) + " war „" + childName +
           "“ in zwei Kalumo-Fenstern zugleich geöffnet" +
           (holder.empty() ? std::string() : " (das andere: " + holder + ")") +
           ", weil die Sperre entfernt wurde oder verloren ging. " +
           (bothSaved ? "Beide Spiele sind gespeichert."
                      : "Die Punkte eines der beiden Spiele fehlen vielleicht.");
}

std::string lockNotice(FolderLock::Outcome outcome, const std::string& folder) {
    switch (outcome) {
    case FolderLock::Outcome::TakenByFile:
        return "Der Ordner „" + folder +
               "“ liegt auf einem Laufwerk, das Dateisperren nicht zwischen Computern "
               "festhält. Kalumo schützt ihn deshalb schwächer gegen ein zweites Fenster an "
               "einem anderen Computer. Bitte darauf achten, dass kein Kind an zwei Computern "
               "zugleich übt.";
    case FolderLock::Outcome::Unlocked:
        return "Der Ordner „" + folder +
               "“ kann nicht gegen ein zweites Fenster geschützt werden, weil Kalumo dort keine "
               "Sperrdatei anlegen kann. Bitte darauf achten, dass kein Kind in zwei Fenstern "
               "zugleich übt.";
    default:
        return "";
    }
}

} // namespace kalumo::profiles
