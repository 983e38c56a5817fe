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
    // A pupil whose home holds no Kalumo folder yet: named among those
    // without a game, and nothing is read.
    bool notPlayedYet = false;
};

// Where the report goes: the HTML page, the spreadsheet table, or both;
// "" writes none of that kind.
struct Outputs {
    std::string html;
    std::string csv;
};

struct Written {
    bool unreadable = false;           // a child's page tells of something it could not read
    std::vector<std::string> skipped;  // German: what was given but is no child's folder
    std::vector<std::string> problems; // German: "Name: what could not be read", per problem
    bool complete() const { return !unreadable && skipped.empty(); }
};

// Reads the children's folders and writes the report, replacing an existing
// one atomically. A path that is no folder is named in `skipped` and on the
// report's first page, and not taken for a child. Nothing is ever written
// into a child's folder by reading it. kalumo::Error (German) when nothing
// is left to report, when a file cannot be written, or when an output would
// overwrite one of Kalumo's data files.
Written writeReport(const std::vector<Source>& sources, const Outputs& outputs,
                    const std::tm& today, const std::string& className = {});

} // namespace kalumo::report
