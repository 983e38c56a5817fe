// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "classsettings.h"

#include <string>
#include <vector>

namespace kalumo::profiles {

// The line above "Speichern" in "Einstellungen für alle": what a save of
// `change` would change for whom ("Für 3 Kinder Zeit pro Durchgang 180 s"),
// children with the same changes together, each change only for the
// children whose setting it changes; who would be refused and who cannot
// be read, by name. `allMeant` says that no child is ticked and the line
// means every child. `spoken` is the same for a screen reader, in words,
// with nothing a speech synthesizer reads out as a word.
struct ChangeSummary {
    std::string shown;
    std::string spoken;
};
ChangeSummary changeSummary(const std::vector<ChildRead>& read, const SettingsChange& change,
                            bool allMeant);

// How the dialog names a setting, shown and heard.
struct SettingNames {
    std::string shown;
    std::string spoken;
};
// "Zeit pro Durchgang" and the like, the settings file's order.
SettingNames timingName(int index);
// A timing's box as heard, and its label too, whose "(s):" Orca would read:
// "Zeit pro Aufgabe in Sekunden".
std::string timingFieldSpoken(int index);
// The extra time's label heard with its value ("Zusatzzeit fest"): Orca
// reads a closed combo box by its label and hears no value of Qt's.
std::string paceLabelSpoken(const std::string& value);
// A control's description while the children differ, or not: "verschieden"
// comes before what the control is about.
std::string differingDescription(const std::string& about, bool differing);
// A box's name says "verschieden" too: a screen reader reads a partly
// checked box as checked and leaves its description unsaid.
std::string differingName(const std::string& name, bool differing);
// A child in a list heard with whether it is ticked: being the one the
// arrow keys are on sounds otherwise the same.
std::string tickedName(const std::string& name, bool ticked);
// "Malaufgaben der 7er-Reihe".
SettingNames timesRowName(int row);
// "Geteiltaufgaben der 7er-Reihe, 7 : 7 bis 70 : 7", heard as the name
// "Geteiltaufgaben der Reihe 7" and its facts "7 geteilt durch 7 bis 70
// geteilt durch 7" (divisionRowFacts).
SettingNames divisionRowName(int row);
std::string divisionRowFacts(int row);

} // namespace kalumo::profiles
