// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "clock.h"
#include "datafiles.h"
#include "progress.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kalumo {
class ChildFolder;
}

namespace kalumo::ui {

// Reads what a child's window shows of the child's logs, the grid and after
// a game how it compares, on a thread of its own and from a descriptor of
// its own: the answer log may be large, and the window goes on meanwhile.
// Only the newest reading reports, on the GUI thread; one still running when
// the reader is gone reports to nobody.
class ProgressReader {
public:
    // The game just played, as its result shows it.
    struct Game {
        ResultsEntry entry;
        std::optional<std::uint64_t> answersFrom;
        bool calm = false;
    };
    using Done = std::function<void(const report::AfterGame& read, bool afterGame)>;

    // `clock` tells the day, past which no answer can have been given.
    ProgressReader(std::shared_ptr<ChildFolder> folder, const Clock& clock, Done done);

    // False when the folder could not be opened for reading; nothing reports then.
    bool start(std::optional<Game> game);

private:
    std::shared_ptr<ChildFolder> folder_;
    const Clock& clock_;
    Done done_;
    unsigned asked_ = 0;
    std::shared_ptr<ProgressReader*> alive_ = std::make_shared<ProgressReader*>(this);
};

} // namespace kalumo::ui
