// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "children.h"
#include "datafiles.h"
#include "kindsfile.h"

#include <string>
#include <string_view>
#include <vector>

namespace kalumo::profiles {

// A teacher's work on a whole class at once, behind the teacher password.

// The settings in a child's folder (or in the installation's starting
// files), read as the settings panel reads them: the timings clamped into
// their ranges, a row on only where its line says "true". kalumo::Error when
// the file cannot be read or its timings are no numbers.
Settings settingsIn(const std::string& folder);
// Whether the child in `folder` plays calmly ("Ruhig üben").
bool calmIn(const std::string& folder);

// What the teacher chooses of a child's extra time (see pace.h): none (no
// file, the game as it always was), measured by a warm-up, or fixed.
struct PaceChoice {
    enum class Kind { None, Measure, Fixed };
    Kind kind = Kind::None;
    int fixedMs = 0;
    long long today = 0; // the day a fixed time is written with, days since 1970-01-01
};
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

// Writes `settings` as each child's settings file, replaced atomically, as
// the settings panel writes it, `calm` as the calm mode's own file and `pace`
// as the extra time's (a child already measured keeps the measurement); kalumo::Error with the
// panel's sentence for settings without a row, which change nothing. A child whose folder cannot be
// written is named with the reason; the others still get it. A child playing now gets the settings
// at their next game's start. `kinds` goes into aufgaben.txt; the
// Malaufgaben alone remove it, so that such a child's folder is as it was
// before there was a choice. A choice the file cannot hold (no kind, a
// division without rows) is refused before anything is written.
// A pupil's folder in their home (`Child::pupil`) is written so that the
// pupil can read and replace every file of it afterwards; one that is not
// there yet is made from `startingFiles` (see makePupilFolder), so that the
// pupil's first game already plays the teacher's settings.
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
