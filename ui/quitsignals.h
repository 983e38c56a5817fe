// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <optional>

namespace kalumo::ui {

// Logout and shutdown (SIGTERM, SIGHUP) and Ctrl-C in a terminal end the
// program as closing its window does: every event loop ends, the windows go
// without saving a running game, and each folder's lock is released on the
// way out. Call once the application exists.
void quitOnTerminationSignals();

// The exit status a termination signal asked for, once one came. A signal
// that arrives while a box waits before the main loop ends only that box's
// loop, so every later loop (the main one, a box) asks this first.
std::optional<int> quitAsked();

} // namespace kalumo::ui
