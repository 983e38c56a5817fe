// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace kalumo::profiles {

// Who holds a lock: a process on a computer since its last boot.
struct LockHolder {
    std::string host;
    std::string boot; // the kernel's boot id: a reboot ends every lock of the computer
    long pid = 0;
    long long started = 0; // the process's start time, so a reused pid is not mistaken

    static LockHolder thisProcess();
};

// What a lock needs of the world; tests supply their own.
struct LockWorld {
    LockHolder self = LockHolder::thisProcess();
    // Whether a process of this computer is the one that took the lock.
    std::function<bool(const LockHolder&)> running = processRunning;
    std::function<std::chrono::system_clock::time_point()> now = std::chrono::system_clock::now;

    static bool processRunning(const LockHolder& holder);
};

// One Kalumo window per child's folder, also between computers on a shared
// drive: a hidden file in the folder names its holder. The holder touches it
// every `kRefresh`; a lock left behind by a crash is taken over when its
// process is gone (same computer, same boot) or when it has not been touched
// for `kStale` (another computer).
class FolderLock {
public:
    static constexpr std::string_view kFile = ".kalumo-sperre";
    static constexpr std::chrono::seconds kRefresh{30};
    static constexpr std::chrono::seconds kStale{120};

    enum class Outcome {
        Taken,
        Busy,     // another window practises in this folder
        Unlocked, // the folder takes no new file; played without a lock
    };

    explicit FolderLock(std::string folder, LockWorld world = {});
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    Outcome take();
    // Shows that the holder is alive; call every kRefresh while holding.
    void refresh() const;
    void release();

private:
    bool stale(const std::string& contents) const;
    int create() const;

    std::string path_;
    LockWorld world_;
    std::string contents_;
    bool held_ = false;
};

} // namespace kalumo::profiles
