// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "datafiles.h"
#include "settingssummary.h"

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QString>
#include <QWidget>

// How a dialog for many children shows a value they do not share: a spin
// box one below its range, that reads "verschieden"; the rest of the
// dialog's rule (unchanged, nothing written) is the dialog's.
namespace kalumo::ui::mixed {

inline const QString kDiffers = QStringLiteral("verschieden");

inline void showSpin(QSpinBox* spin, int value, const Range& range) {
    const bool differs = value < range.min;
    spin->setMinimum(differs ? range.min - 1 : range.min);
    spin->setSpecialValueText(differs ? kDiffers : QString());
    spin->setValue(value);
}

inline bool differs(const QSpinBox* spin) {
    return !spin->specialValueText().isEmpty() && spin->value() == spin->minimum();
}
inline bool differs(const QDoubleSpinBox* spin) {
    return !spin->specialValueText().isEmpty() && spin->value() == spin->minimum();
}

// A control's spoken description: "verschieden" while the children differ,
// before what the control is about.
inline void describe(QWidget* control, bool differing) {
    const QString description = QString::fromStdString(profiles::differingDescription(
        control->property("about").toString().toStdString(), differing));
    if (control->accessibleDescription() != description)
        control->setAccessibleDescription(description);
}

} // namespace kalumo::ui::mixed
