// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfolder.h"
#include "childsave.h"
#include "lock.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kalumo::profiles {

// A child's window's lock around its games' saves. Before a save, and
// whenever the window checks it: is the lock file still ours? A pupil may
// have removed it, a server lost it. When not, the lock is taken anew; when
// another window holds it by then, both games are kept all the same (each
// replays its own steps) and a note for the teacher goes into the child's
// folder after this window's next save (or when it closes), saying whether
// both were read back.
class LockWatch : public SaveWatch {
public:
    struct World {
        // The local time now, for the note.
        std::function<std::tm()> now;
        // Whether the window is still open to play: a closed one checks nothing.
        std::function<bool()> windowOpen;
    };
    LockWatch(FolderLock& lock, std::string folder, std::string childName,
              std::shared_ptr<ChildFolder> child, World world);

    void beforeSave() override;
    void afterSave(bool verified) override;

    // What a check found, whoever made it.
    void lockChecked(bool stillHeld);
    // The window closes: a note still owed is written, unverified.
    void closing();

private:
    void noteOpenTwice(bool bothSaved);

    FolderLock& lock_;
    std::string folder_;
    std::string childName_;
    std::shared_ptr<ChildFolder> child_;
    World world_;
    bool toldTwice_ = false;
    // The child found open twice, until the note for the teacher is written.
    struct Twice {
        std::string holder;
        std::tm when;
    };
    std::optional<Twice> twice_;
};

} // namespace kalumo::profiles
