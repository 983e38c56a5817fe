// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "children.h"
#include "childsettings.h"
#include "datafiles.h"
#include "kindsfile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo::profiles {

// A teacher's work on a whole class at once, behind the teacher password.

// The settings in a child's folder (or in the installation's starting
// files), as a game plays them (see ChildSettings::read). kalumo::Error
// when the file cannot be read or is damaged.
Settings settingsIn(const std::string& folder);
// Whether the child in `folder` plays calmly ("Ruhig üben").
bool calmIn(const std::string& folder);

using PaceChoice = kalumo::PaceChoice;
// The choice in `folder`; a damaged file counts as none.
PaceChoice paceIn(const std::string& folder);
// Asks for a warm-up before the child's next game, switching measuring on.
void measureAgain(const std::string& folder);

// The kinds a child's game asks; a missing or damaged choice is the
// Malaufgaben alone, as the game plays it.
KindsChosen kindsIn(const std::string& folder);

// What happened for one child.
struct ChildOutcome {
    Child child;
    std::string problem; // German; "" when it worked
};

// A child's settings as "Einstellungen für alle" reads them, or why they
// cannot be read (German): such a child is named and gets nothing. A pupil
// whose folder is not there yet has what `startingFiles` would give it.
struct ChildRead {
    Child child;
    std::optional<ChildSettings> settings;
    std::string problem;
};
std::vector<ChildRead> readChildren(const std::vector<Child>& children,
                                    const std::string& startingFiles = {});

// What the children read share: a setting is set where every one has the
// same, unset where they differ. Division's rows are those it asks (its own
// or the Malaufgaben's), among the children who practise it. `paceKind` is the extra time's kind
// where all share it and only its fixed seconds differ.
struct SharedSettings {
    SettingsChange values;
    std::optional<PaceChoice::Kind> paceKind;
    std::size_t children = 0;
};
SharedSettings sharedBy(const std::vector<ChildRead>& read);

// "Speichern" of "Einstellungen für alle": for each child, its files read
// again in a step and only what `change` sets written, each file replaced
// atomically; with nothing set, nothing is touched at all. A child whose
// files cannot be read, or whom the change would leave without a kind or a
// kind without a row, is told by name and gets nothing; the others are
// saved. A pupil's folder in their home (`Child::pupil`) is written so that
// the pupil can read and replace every file of it afterwards; one that is
// not there yet is made from `startingFiles` (see makePupilFolder) first.
// A child playing now gets the settings at their next game's start.
std::vector<ChildOutcome> applyChange(const std::vector<Child>& children,
                                      const SettingsChange& change,
                                      const std::string& startingFiles = {});

// Every setting at once, as a change that sets them all: `settings` as each
// child's settings file, `calm`, `pace` (a child already measured keeps the
// measurement) and `kinds`. kalumo::Error with the panel's sentence for
// settings without a row, or a choice the file cannot hold, before anything
// is written.
std::vector<ChildOutcome> applySettings(const std::vector<Child>& children,
                                        const Settings& settings, bool calm = false,
                                        const PaceChoice& pace = {}, const KindsChosen& kinds = {},
                                        const std::string& startingFiles = {});

// What "Einstellungen für alle" tells the teacher: `summary` how many
// children have the settings now and who does not (by name; by number
// beyond a handful, so that a class whose server is gone still gets a box
// that fits the screen), `details` each of those with the folder and the
// reason, one a line; "" when all were saved.
struct SettingsTold {
    std::string summary;
    std::string details;
};
SettingsTold settingsTold(const std::vector<ChildOutcome>& outcomes);

// A class list pasted by the teacher, one name per line, as new children in
// one step: empty lines are skipped, every name goes through the rules of a
// single "Kind hinzufügen" (a duplicate in the list, too), and the starting
// files are seeded. Returns the refused names with their reasons.
struct Refused {
    std::string name;
    std::string reason;
};
struct AddedChildren {
    std::vector<Child> added;
    std::vector<Refused> refused;
};
AddedChildren addChildren(Children& children, std::string_view pasted,
                          const std::string& startingFiles);

} // namespace kalumo::profiles
