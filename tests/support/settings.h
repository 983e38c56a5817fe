// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "tempdir.h"

#include <string>
#include <vector>

namespace kalumo::test {

// The settings file's 14 lines for a game of `length` seconds with the
// given timings and rows, written out here rather than by the code under test.
std::vector<std::string> settingsLines(int length, int answer, int feedback, int correction,
                                       std::vector<int> rows);

// The two games most tests play on the rows given: a short one (30 s, 20 s
// per problem, the verdict 1 s, the correction 2 s) and the settings panel's
// own (120 s, 5 s, 2 s, 2 s).
std::vector<std::string> shortGame(std::vector<int> rows);
std::vector<std::string> panelGame(std::vector<int> rows);
// The short game on row 3 alone.
std::vector<std::string> row3();

// Writes `lines` as the settings file in `dir`, with the CRLF the panel writes.
void writeSettings(const TempDir& dir, const std::vector<std::string>& lines);

} // namespace kalumo::test
