// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace kalumo::report {

struct Source {
    std::string folder;
    std::string name; // to show
};

// Reads the children's folders and writes the report to `output`, replacing
// an existing report atomically. Returns whether everything could be read.
// kalumo::Error (German) when the report cannot be written, or when `output`
// would overwrite one of Kalumo's data files: the report never writes those.
bool writeReport(const std::vector<Source>& sources, const std::string& output,
                 const std::tm& today, const std::string& className = {});

} // namespace kalumo::report
