// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "children.h"

#include <string>
#include <string_view>

namespace kalumo::profiles {

// How a child is named in the windows' lists: what is shown, and what a
// screen reader hears of it, built apart.
struct ListedWords {
    std::string shown;
    std::string spoken;
};

// A line of the management's list: the name, `state` (" – noch nicht
// gespielt" of a pupil, "" otherwise), whether the name reads as another's
// and whether there are notes.
ListedWords managedRow(const Child& child, std::string_view state, bool withNotes);

// A child's button in the chooser, heard with whether the child plays now.
std::string chooserSpoken(const std::string& name, bool busy);

} // namespace kalumo::profiles
