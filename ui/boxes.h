// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <QString>

class QWidget;

namespace kalumo::ui {

// Caption of every message and error box.
inline const QString kAppTitle = QStringLiteral("Kalumo 4.0");
// The same as a screen reader says it: a synthesizer would read the version's
// dot out as a word.
inline const QString kSpokenAppTitle = QStringLiteral("Kalumo Version 4");

// The program's own modal message: no icon, word-wrapped at half the screen
// width, centred on the screen, one "OK" that Enter and Esc both activate.
// Returns once it has been dismissed.
void showMessageBox(QWidget* parent, const QString& text);

// The error box: stop icon, one OK button. `text` already has its full stop;
// a very long one is shortened. `details`, when given, are offered whole
// behind Qt's "Details" button, for a list that may be long.
void showErrorBox(QWidget* parent, const QString& text, const QString& details = {});

} // namespace kalumo::ui
