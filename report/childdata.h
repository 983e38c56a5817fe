// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "datafiles.h"
#include "tempo.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo::report {

// One line of the results log.
struct Game {
    std::string date; // as the log writes it, UTF-8
    std::string time;
    int length = 0; // seconds
    int right = 0;
    int wrong = 0;
    int slow = 0;
};

// What a child's folder tells, read without writing anything. What could not
// be read is missing here and told in `problems`, in German.
struct ChildData {
    std::string name; // UTF-8
    std::string folder;
    std::array<std::optional<int>, 100> scores{};
    RowFlags rowEnabled;
    bool rowsKnown = false;
    std::vector<Game> games;
    AnswerHistory answers;
    std::vector<std::string> problems;
};

// Reads the folder's score file, settings file, results log and answer log. `name` is the
// name to show; see profiles::childName.
ChildData readChild(const std::string& folder, const std::string& name);

// A results-log line (Windows-1252, as the log holds it), or nothing when it
// has not the layout the game writes.
std::optional<Game> parseResultsLine(std::string_view line);

} // namespace kalumo::report
