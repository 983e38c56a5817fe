// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childdata.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo::report {

// The whole report as one self-contained HTML page: inline CSS and SVG, no
// script, nothing fetched. One child gives that child's page; several give a
// class overview first, then a page per child. `today` is the report's date.
// `className` names the class in the headings ("3a", or the class folder's
// path); "" for no name. `notes` name what was given but skipped (German),
// told on the first page.
std::string renderReport(const std::vector<ChildData>& children, const std::tm& today,
                         const std::string& className = {},
                         const std::vector<std::string>& notes = {});

// `text` (UTF-8, or bytes that may not be) made safe for HTML text and
// attribute values: markup characters escaped, malformed bytes and control
// characters replaced by U+FFFD.
std::string escapeHtml(std::string_view text);

} // namespace kalumo::report
