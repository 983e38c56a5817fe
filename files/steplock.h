// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "fd.h"
#include "lockfile.h"

#include <chrono>
#include <string>
#include <string_view>

namespace kalumo {

// A short step that no other process's step on the same folder interleaves
// with, such as a game's end in a child's folder or two starts at once
// creating the first child: an open-file-description lock on the hidden
// file `name` of the folder, which the kernel (and a file server) drops
// however the process ends. The file exists only while a step holds it.
//
// What else stands at the name is no lock and is set aside (openLockFile).
// The wait is bounded by `patience`: no step takes that long, so a lock
// held longer is held by no step (a pupil's process, a hung computer); its
// file is set aside once and a new one locked, waiting `patience` again. A
// file of another account that cannot be locked through is waited for the
// same way, and without a bound it is set aside at once, as it cannot be
// waited on. Where the file system keeps no locks, or the lock still
// cannot be had, the step runs without it and `held()` says so; a step that
// must not lose another's work then checks before each rename that the file
// is still the one it read.
class StepLock {
public:
    // No bound: the step waits until the other one is done.
    static constexpr std::chrono::milliseconds kUntilFree = std::chrono::milliseconds::max();

    // `dir` is a folder handle; it is duplicated, so it may close meanwhile.
    StepLock(int dir, std::string_view name, std::chrono::milliseconds patience);
    // The folder by its path, links followed, for the folders of one account.
    static StepLock inFolder(const std::string& folder, std::string_view name,
                             std::chrono::milliseconds patience = kUntilFree);
    StepLock(StepLock&& other) noexcept = default;
    StepLock& operator=(StepLock&&) = delete;
    ~StepLock();

    bool held() const { return fd_.get() >= 0; }
    // Whether steps here are serialised as far as the file system can: the
    // lock is held, or the file system keeps no locks at all. Only such a
    // step may finish what another one left, as no other step is running.
    bool serialises() const { return held() || unsupported_; }

private:
    StepLock() = default;

    Fd dir_;
    std::string name_;
    Fd fd_;
    bool unsupported_ = false;
};

} // namespace kalumo
