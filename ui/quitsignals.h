// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

namespace kalumo::ui {

// Logout and shutdown (SIGTERM, SIGHUP) and Ctrl-C in a terminal end the
// program as closing its window does: every event loop ends, the windows go
// without saving a running game, and each folder's lock is released on the
// way out. Call once the application exists.
void quitOnTerminationSignals();

} // namespace kalumo::ui
