// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "lockwatch.h"

#include "errors.h"

#include <utility>

namespace kalumo::profiles {

LockWatch::LockWatch(FolderLock& lock, std::string folder, std::string childName,
                     std::shared_ptr<ChildFolder> child, World world)
    : lock_(lock), folder_(std::move(folder)), childName_(std::move(childName)),
      child_(std::move(child)), world_(std::move(world)) {}

void LockWatch::beforeSave() {
    lockChecked(lock_.probe().stillHeld());
}

void LockWatch::afterSave(bool verified) {
    noteOpenTwice(verified);
}

void LockWatch::closing() {
    noteOpenTwice(false);
}

void LockWatch::lockChecked(bool stillHeld) {
    if (stillHeld || !world_.windowOpen()) return;
    const auto outcome = lock_.retake();
    if (outcome != FolderLock::Outcome::Busy || toldTwice_) return;
    toldTwice_ = true;
    // Told after this window's next save, which alone can say whether both
    // games were kept.
    twice_ = Twice{FolderLock::holderOf(folder_), world_.now()};
}

void LockWatch::noteOpenTwice(bool bothSaved) {
    if (!twice_) return;
    try {
        child_->appendNote(openTwiceNote(childName_, twice_->holder, twice_->when, bothSaved));
    } catch (const Error&) {
        // Only a note; the games themselves are saved by their replay.
    }
    twice_.reset();
}

} // namespace kalumo::profiles
