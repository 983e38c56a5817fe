// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "html.h"
#include "terms.h"

#include <string>
#include <vector>

namespace kalumo::test {

// The report's words as they read: the no-break spaces that hold its terms
// on one line read as spaces. Whether they are there is checked on its own.
inline std::string readReport(const std::vector<report::ChildData>& children, const std::tm& today,
                              const std::string& className = {},
                              const std::vector<std::string>& notes = {}) {
    std::string html = report::renderReport(children, today, className, notes);
    for (std::size_t at; (at = html.find(kNoBreakSpace)) != std::string::npos;)
        html.replace(at, kNoBreakSpace.size(), " ");
    return html;
}

} // namespace kalumo::test
