// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childdata.h"

#include <string>
#include <string_view>
#include <vector>

namespace kalumo::report {

// One row per child and fact for a spreadsheet: UTF-8 with a byte-order
// mark, semicolons between the cells, CR LF after each row, as German
// spreadsheets read it without asking. Empty cells where nothing is known.
std::string renderCsv(const std::vector<ChildData>& children);
// Its pieces: the head row, and a child's rows ("" for a child who never played).
std::string_view csvHead();
std::string csvRows(const ChildData& child);

// A text cell: a leading = + - @ tab or CR gets an apostrophe, so that no
// spreadsheet runs it as a formula, then RFC 4180 quoting where needed.
std::string csvText(std::string_view text);

} // namespace kalumo::report
