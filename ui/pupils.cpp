// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "pupils.h"

namespace kalumo::ui {

std::vector<ListedPupil> listedPupils(const profiles::ClassHomes& homes) {
    std::vector<ListedPupil> listed;
    for (auto& pupil : profiles::pupilsIn(homes, profiles::systemAccounts())) {
        ListedPupil entry{std::move(pupil.child), {}, {}};
        // The problem is looked at first, so an unreadable pupil is never listed as one who has
        // not played. One who can be read and has played keeps both texts empty.
        if (!pupil.problem.empty()) {
            entry.state = QStringLiteral(" – nicht lesbar");
            entry.why = QString::fromStdString(pupil.problem);
        } else if (!pupil.played) {
            entry.state = QStringLiteral(" – ") + QString::fromUtf8(profiles::kNotPlayedYet);
        }
        // The order of pupilsIn() is kept, and unreadable pupils stay in the list.
        listed.push_back(std::move(entry));
    }
    return listed;
}

} // namespace kalumo::ui
