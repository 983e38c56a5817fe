// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace kalumo {
class ChildFolder;
}

namespace kalumo::report {

// The child's logs that had to be set aside (`antworten.csv.beschaedigt-…`),
// one German sentence each for the child's page: when and why, and how many
// of its lines could be read and stand in the log read now (the child's
// window takes a readable one's lines over into its new log). A link is never
// read through. Looks at a bounded number of the folder's entries, as a pupil
// can plant any number of names.
std::vector<std::string> setAsideLogs(const ChildFolder& folder, const std::tm& today);

} // namespace kalumo::report
