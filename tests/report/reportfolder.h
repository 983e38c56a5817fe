// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childdata.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace kalumo::test {

// The day the report's tests read a child's folder on.
inline const std::tm kReportDay = calendar(2026, 12, 15);

// The settings file's 14 lines as the settings panel writes them, written
// out here rather than by the code under test: the timings 120, 5, 2 and 2,
// and the rows given on.
inline std::vector<std::string> settingsWithRows(const std::vector<int>& rows) {
    std::vector<std::string> lines{"120", "5", "2", "2"};
    for (int r = 1; r <= 10; ++r)
        lines.push_back(std::find(rows.begin(), rows.end(), r) != rows.end() ? "true" : "false");
    return lines;
}

// A child's folder for one test, written file by file as the test needs
// it, and read on the report's day as the report reads it.
class ReportFolder : public testing::Test {
protected:
    report::ChildData readFolder(const std::string& name = "Lena") const {
        return report::readChild(dir.path(), name, kReportDay);
    }

    TempDir dir;
};

} // namespace kalumo::test
