// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

namespace kalumo::ui {

// Qt's own texts ("Cancel" in a dialog, the answer field's context menu) in
// German like Kalumo's, whatever the user's language, so that no window
// mixes two languages. False when the translation is not installed.
bool speakGermanInQt();

} // namespace kalumo::ui
