// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childwords.h"

#include "wording.h"

namespace kalumo::profiles {

ListedWords managedRow(const Child& child, std::string_view state, bool withNotes) {
    std::string shown = child.name;
    shown.append(state);
    // Lookalike names carry their folders already; say what they are.
    if (child.twin) shown.append(" – doppelter Name");
    if (withNotes) shown.append(" – Hinweis");
    std::string spoken = spokenFrom(shown);
    return {std::move(shown), std::move(spoken)};
}

std::string chooserSpoken(const std::string& name, bool busy) {
    return busy ? name + ", übt gerade" : name;
}

} // namespace kalumo::profiles
