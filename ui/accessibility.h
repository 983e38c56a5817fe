// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

namespace kalumo::ui {

// Screen readers name the application by its title, "Kalumo 4.0". Qt takes
// that name from the application's display name, which would also be
// appended to every window caption; this gives the name to screen readers
// alone. Kalumo's own top-level windows are announced as windows. Installed
// once, before the first window.
void nameApplicationForScreenReaders();

} // namespace kalumo::ui
