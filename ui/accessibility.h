// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <QWidget>

namespace kalumo::ui {

// Screen readers name the application by its title, "Kalumo 4.0". Qt takes
// that name from the application's display name, which would also be
// appended to every window caption; this gives the name to screen readers
// alone. Kalumo's own top-level windows are announced as windows. Installed
// once, before the first window.
void nameApplicationForScreenReaders();

// Speaks a sentence through a screen reader without anything a seeing user
// would notice: a widget of one transparent pixel that the accessibility
// bus presents as a notification, shown anew for each sentence. Qt 6.4 has
// no announcement call, and its bridge sends a name or description change
// with the object instead of the text, which Orca 43 cannot speak.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);
    void say(const QString& sentence);

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace kalumo::ui
