// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "lock.h"

#include "errors.h"
#include "linefile.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo::profiles {

namespace {

std::string readSmall(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Field 22 of /proc/<pid>/stat: clock ticks from boot to the process's start.
long long startTime(long pid) {
    const std::string stat = readSmall("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')'); // the command name may hold anything
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) return std::stoll(field);
    return -1;
}

std::string describe(const LockHolder& h) {
    return h.host + "\n" + h.boot + "\n" + std::to_string(h.pid) + "\n" +
           std::to_string(h.started) + "\n";
}

bool parse(const std::string& text, LockHolder& h) {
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
    return true;
}

} // namespace

LockHolder LockHolder::thisProcess() {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::string boot = readSmall("/proc/sys/kernel/random/boot_id");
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
    : path_(std::move(folder) + "/" + std::string(kFile)), world_(std::move(world)),
      contents_(describe(world_.self)) {}

FolderLock::~FolderLock() {
    release();
}

bool FolderLock::stale(const std::string& contents) const {
    LockHolder holder;
    if (parse(contents, holder) && holder.host == world_.self.host) {
        if (holder.boot == world_.self.boot) return !world_.running(holder);
        return true; // from before this computer's last boot
    }
    // Another computer's, or unreadable: only its age tells.
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return true;
    return world_.now() - std::chrono::system_clock::from_time_t(st.st_mtime) > kStale;
}

// Creates the lock file only if there is none: 0 when created, else errno.
int FolderLock::create() const {
    // Written whole under a unique name, then linked: link() never replaces
    // an existing lock and is atomic also on network file systems.
    const std::string mine = path_ + "." + std::to_string(world_.self.pid);
    try {
        writeBytes(mine, contents_);
    } catch (const Error&) {
        return EACCES;
    }
    const int linked = ::link(mine.c_str(), path_.c_str());
    const int error = linked == 0 ? 0 : errno;
    ::unlink(mine.c_str());
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) return error;

    // A file system without hard links: exclusive creation instead.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    const bool written =
        ::write(fd, contents_.data(), contents_.size()) == static_cast<ssize_t>(contents_.size());
    ::close(fd);
    if (!written) {
        ::unlink(path_.c_str());
        return EIO;
    }
    return 0;
}

FolderLock::Outcome FolderLock::take() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int error = create();
        if (error == 0) {
            held_ = true;
            return Outcome::Taken;
        }
        if (error != EEXIST) return Outcome::Unlocked;

        const std::string theirs = readSmall(path_);
        if (!stale(theirs)) return Outcome::Busy;
        // Moved aside before it goes, so that of two starters only one removes it.
        const std::string aside = path_ + ".alt." + std::to_string(world_.self.pid);
        if (::rename(path_.c_str(), aside.c_str()) != 0) continue;
        if (readSmall(aside) != theirs) {
            // Another starter took it over meanwhile: theirs stays.
            ::rename(aside.c_str(), path_.c_str());
            return Outcome::Busy;
        }
        ::unlink(aside.c_str());
    }
    return Outcome::Busy;
}

void FolderLock::refresh() const {
    if (held_) ::utimensat(AT_FDCWD, path_.c_str(), nullptr, 0);
}

void FolderLock::release() {
    if (!held_) return;
    held_ = false;
    // Only our own lock goes; a lock someone took over after a long pause stays.
    if (readSmall(path_) == contents_) ::unlink(path_.c_str());
}

} // namespace kalumo::profiles
