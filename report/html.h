// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childdata.h"
#include "summary.h"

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

// The pieces of renderReport, for a report written child by child: the
// page's head up to its body (`title` after "Lernbericht: "), its end, one
// child's page (`id` numbers it for the class page's links) and the class
// page.
std::string reportStart(const std::string& title);
std::string_view reportEnd();
std::string childReport(const ChildData& child, const Summary& summary, int id,
                        const std::tm& today, const std::vector<std::string>& notes);
std::string classReport(const std::vector<ClassRow>& rows, const ClassSummary& group,
                        const std::tm& today, const std::string& className,
                        const std::vector<std::string>& notes);

// `text` (UTF-8, or bytes that may not be) made safe for HTML text and
// attribute values: markup characters escaped, malformed bytes and control
// characters replaced by U+FFFD.
std::string escapeHtml(std::string_view text);

} // namespace kalumo::report
