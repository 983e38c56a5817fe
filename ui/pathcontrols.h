// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childsettings.h"

#include <QString>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QWidget;

namespace kalumo::ui {

// The learning path's part of "Einstellungen für alle": "Lernweg (Kalumo
// wählt die Aufgaben)" or "Reihen und Aufgaben selbst wählen", and the
// path's start and last stage, each shown as the chosen children share it
// or as "verschieden", and changed only where the teacher changes it.
class PathControls {
public:
    // `changed` runs after each change the teacher makes; `say` announces
    // a closed combo box's new value, which a screen reader does not read.
    PathControls(QWidget* parent, std::function<void()> changed,
                 std::function<void(const QString&)> say);

    QGroupBox* box() const { return box_; }
    QComboBox* choice() const { return choice_; }
    QSpinBox* startStage() const { return start_; }
    QSpinBox* lastStage() const { return last_; }

    // What the children share; `first` shows it whatever the controls hold,
    // otherwise only a control the teacher has not changed follows it.
    void show(const SettingsChange& shared, bool first);
    // The descriptions a screen reader hears, after any change.
    void describe();
    void addTo(SettingsChange& change) const;

private:
    struct Shown {
        int choice = 0;
        int start = 1, last = 5;
    };
    bool showing_ = false;
    Shown shown_;
    std::function<void()> changed_;
    QGroupBox* box_;
    QComboBox* choice_;
    QLabel* label_;
    QSpinBox *start_, *last_;
};

} // namespace kalumo::ui
