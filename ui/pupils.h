// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "classhomes.h"

#include <QString>

#include <vector>

namespace kalumo::ui {

// A pupil of a class from homes as the management lists them: what is told
// beside the name, short, and the reason of an unreadable one for the
// entry's description.
struct ListedPupil {
    profiles::Child child;
    QString state; // " – noch nicht gespielt", " – nicht lesbar", ""
    QString why;
};

// kalumo::Error in German when the folder of the homes cannot be read.
std::vector<ListedPupil> listedPupils(const profiles::ClassHomes& homes);

} // namespace kalumo::ui
