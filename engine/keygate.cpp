// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "keygate.h"

namespace kalumo {

void KeyGate::close(std::chrono::milliseconds quiet) {
    opensAt_ = clock_.monotonic() + quiet;
    for (auto& [code, key] : keys_)
        key.counted = false;
}

bool KeyGate::press(int code, unsigned long time, bool flaggedRepeat) {
    Key& key = keys_[code];
    const bool repeat = flaggedRepeat || (time != 0 && key.justReleased && time == key.releasedAt);
    key.justReleased = false;
    // A repeat goes on holding the key: it counts as its first press did,
    // but presses nothing again.
    if (repeat) return false;
    key.counted = !quiet();
    return key.counted;
}

bool KeyGate::release(int code, unsigned long time, bool flaggedRepeat) {
    Key& key = keys_[code];
    if (flaggedRepeat) return false;
    key.justReleased = true;
    key.releasedAt = time;
    return key.counted;
}

} // namespace kalumo
