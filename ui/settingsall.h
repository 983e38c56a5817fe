// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "classsettings.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QSpinBox;

namespace kalumo::ui {

// "Einstellungen für alle": the four times and ten rows of the settings
// panel, with its ranges and its refusal of no row, and "Ruhig üben" (no
// answer runs out, a miss is typed right with a hint) and the extra time
// (none, measured by a warm-up before the game, or fixed), for every child of the
// class or the ones the teacher ticks. It starts with the first ticked
// child's settings, or `starting` while none is ticked. "Speichern" writes
// every chosen child's settings file and tells, per child, what failed.
class SettingsForAllDialog : public QDialog {
    Q_OBJECT
public:
    SettingsForAllDialog(std::vector<profiles::Child> children, Settings starting,
                         QWidget* parent = nullptr);

    // What "Speichern" does; false after telling why nothing or not all was saved.
    bool save();
    // Where a pupil's Kalumo folder that is not there yet takes its files from.
    void setStartingFiles(std::string folder) { startingFiles_ = std::move(folder); }

    QListWidget* children() const { return list_; }
    const std::array<QSpinBox*, 4>& timings() const { return timings_; }
    const std::array<QCheckBox*, 10>& rows() const { return rows_; }
    QCheckBox* calm() const { return calm_; }
    QComboBox* pace() const { return pace_; }
    QDoubleSpinBox* fixedSeconds() const { return fixedSeconds_; }
    // "Malaufgaben", "Geteiltaufgaben", "Aufgaben mit 0", and division's rows.
    const std::array<QCheckBox*, 3>& kinds() const { return kinds_; }
    const std::array<QCheckBox*, 10>& divisionRows() const { return divisionRows_; }

private:
    void showSettings(const Settings& settings, bool calm, const profiles::PaceChoice& pace,
                      const KindsChosen& kinds = {});
    KindsChosen shownKinds() const;
    profiles::PaceChoice shownPace() const;
    Settings shown() const;
    std::vector<profiles::Child> chosen() const;
    void tickedChanged();

    std::vector<profiles::Child> children_;
    Settings starting_;
    std::string startingFiles_;
    QListWidget* list_;
    std::array<QSpinBox*, 4> timings_{};
    std::array<QCheckBox*, 10> rows_{};
    QCheckBox* calm_;
    QComboBox* pace_;
    QDoubleSpinBox* fixedSeconds_;
    std::array<QCheckBox*, 3> kinds_{};
    std::array<QCheckBox*, 10> divisionRows_{};
    bool edited_ = false; // the teacher changed a value: ticks no longer load one
};

} // namespace kalumo::ui
