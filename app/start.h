// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

namespace kalumo {
class Clock;
}

namespace kalumo::app {

// The whole program from its command line, its games playing by `clock`.
// The installed program passes the system's; only the tests pass another.
int start(int argc, char** argv, const Clock& clock);

} // namespace kalumo::app
