// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "accessibility.h"
#include "classsettings.h"
#include "pathcontrols.h"

#include <QDialog>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QSpinBox;
class QWidget;

namespace kalumo::ui {

// "Einstellungen für alle": the four times and ten rows of the settings
// panel, "Ruhig üben", the extra time and the kinds with division's rows,
// for every child of the class or the ones the teacher ticks. Each control
// shows what the chosen children share, or that they differ ("verschieden",
// a partly checked box); a control the teacher leaves as it showed changes
// nothing. The line above "Speichern" says what a save would change for
// whom; "Speichern" writes only that, child by child (see applyChange).
class SettingsForAllDialog : public QDialog {
    Q_OBJECT
public:
    // `starting` shows while no chosen child can be read.
    SettingsForAllDialog(std::vector<profiles::Child> children, Settings starting,
                         QWidget* parent = nullptr);

    // What "Speichern" does; false after telling why not all was saved.
    bool save();
    // Where a pupil's Kalumo folder that is not there yet takes its files from.
    void setStartingFiles(std::string folder);

    QListWidget* children() const { return list_; }
    const std::array<QSpinBox*, 4>& timings() const { return timings_; }
    const std::array<QCheckBox*, 10>& rows() const { return rows_; }
    QCheckBox* calm() const { return calm_; }
    QComboBox* pace() const { return pace_; }
    QDoubleSpinBox* fixedSeconds() const { return fixedSeconds_; }
    // "Malaufgaben", "Geteiltaufgaben", "Aufgaben mit 0", and division's rows.
    const std::array<QCheckBox*, 3>& kinds() const { return kinds_; }
    QCheckBox* divisionFollows() const { return follows_; }
    const std::array<QCheckBox*, 10>& divisionRows() const { return divisionRows_; }
    // The learning path's choice and stages.
    const PathControls& path() const { return *path_; }
    QLabel* summary() const { return summary_; }
    // What the controls would change now.
    SettingsChange change() const;

private:
    // What each control showed of the children: one the teacher has not
    // changed still shows it.
    struct Shown {
        std::array<int, 4> timings{};
        std::array<Qt::CheckState, 10> rows{};
        std::array<Qt::CheckState, 3> kinds{};
        Qt::CheckState follows = Qt::Checked;
        std::array<Qt::CheckState, 10> divisionRows{};
        Qt::CheckState calm = Qt::Unchecked;
        int pace = 0;
        double fixedSeconds = 0;
    };

    void buildSettings(QWidget* side);
    void readChosen();
    void showShared(const profiles::SharedSettings& shared);
    void followsChanged();
    void controlsChanged();
    std::vector<profiles::Child> chosen() const;
    bool allMeant() const;

    std::vector<profiles::Child> children_;
    Settings starting_;
    std::string startingFiles_;
    std::vector<profiles::ChildRead> read_; // the chosen children, as last read
    Shown shown_;
    bool showing_ = false;   // the controls are being set from the children
    bool shownOnce_ = false; // before, every control shows the children's
    QListWidget* list_ = nullptr;
    std::array<QSpinBox*, 4> timings_{};
    std::array<QCheckBox*, 10> rows_{};
    QCheckBox* calm_ = nullptr;
    QComboBox* pace_ = nullptr;
    QLabel* paceLabel_ = nullptr;
    QDoubleSpinBox* fixedSeconds_ = nullptr;
    std::array<QCheckBox*, 3> kinds_{};
    QCheckBox* follows_ = nullptr;
    QWidget* divisionBox_ = nullptr;
    std::array<QCheckBox*, 10> divisionRows_{};
    QLabel* summary_ = nullptr;
    std::unique_ptr<PathControls> path_;
    std::unique_ptr<Announcer> announcer_;
};

} // namespace kalumo::ui
