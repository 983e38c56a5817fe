// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "steplock.h"

#include <cerrno>
#include <fcntl.h>
#include <thread>

namespace kalumo {

namespace {

constexpr auto kPoll = std::chrono::milliseconds(10);

} // namespace

StepLock StepLock::inFolder(const std::string& folder, std::string_view name,
                            std::chrono::milliseconds patience) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 && errno == EACCES)
        dir.reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        StepLock none;
        none.name_ = std::string(name);
        return none;
    }
    return StepLock(dir.get(), name, patience);
}

StepLock::StepLock(int dir, std::string_view name, std::chrono::milliseconds patience)
    : dir_(::fcntl(dir, F_DUPFD_CLOEXEC, 0)), name_(name) {
    if (dir_.get() < 0) return;
    const bool bounded = patience != kUntilFree;
    auto giveUp = bounded ? std::chrono::steady_clock::now() + patience
                          : std::chrono::steady_clock::time_point::max();
    bool remade = false;
    // Rounds end when the file at the name changed under us; a bound all the same.
    for (int round = 0; round < 100;) {
        LockFileOpen open = openLockFile(dir_.get(), name_);
        if (open.outcome == LockFileOpen::Outcome::Failed) return;
        int error = EAGAIN;
        if (open.outcome == LockFileOpen::Outcome::InUse) {
            if (bounded && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(kPoll);
                continue;
            }
        } else {
            error = lockByte(open.fd.get(), bounded ? LockWait::until(giveUp, kPoll)
                                                    : LockWait::untilFree());
            if (error == 0) {
                if (stillAtName(dir_.get(), name_, open.fd.get())) {
                    fd_ = std::move(open.fd);
                    return;
                }
                ++round;
                continue;
            }
        }
        unsupported_ = lockUnsupported(error);
        if (unsupported_ || remade || (error != EAGAIN && error != EACCES)) return;
        // Held past any step's length: no step holds it.
        setAsideLockFile(dir_.get(), name_, open.st);
        remade = true;
        if (bounded) giveUp = std::chrono::steady_clock::now() + patience;
        ++round;
    }
}

StepLock::~StepLock() {
    if (fd_.get() >= 0) removeIfStillAtName(dir_.get(), name_, fd_.get());
}

} // namespace kalumo
