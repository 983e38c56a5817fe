// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "clock.h"

#include <chrono>
#include <map>

namespace kalumo {

// Whether a key on a button of a child's window presses it. A child who
// keeps pressing Enter as the time runs out, or holds it, must neither close
// the result unread nor start the next game: for a while after the gate
// closes no key counts, and after it only a new press. A repeat of a held
// key is no new press, nor is a key that went down before: its release
// (which clicks a button pressed by Space) counts only when its press did.
class KeyGate {
public:
    explicit KeyGate(const Clock& clock) : clock_(clock) {}

    // From now on no key counts for `quiet`, nor any key that is down now.
    void close(std::chrono::milliseconds quiet);
    bool quiet() const { return clock_.monotonic() < opensAt_; }

    // `time` is the window system's time stamp in ms, 0 when unknown (it
    // then tells no repeat); `flaggedRepeat` what the toolkit says. X repeats
    // a held key as a release and a press of one time stamp, which the
    // toolkit flags only sometimes. Each returns whether the key counts.
    bool press(int key, unsigned long time, bool flaggedRepeat);
    bool release(int key, unsigned long time, bool flaggedRepeat);

private:
    struct Key {
        bool counted = false; // the press that holds it down counted
        bool justReleased = false;
        unsigned long releasedAt = 0;
    };
    const Clock& clock_;
    std::chrono::steady_clock::time_point opensAt_{};
    std::map<int, Key> keys_;
};

} // namespace kalumo
