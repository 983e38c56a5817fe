// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "markup.h"
#include "summary.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kalumo::report::html {

// What the children of one account are called together, or a class.
std::string groupTitle(const std::string& className, std::size_t children);
// The class overview before the children's pages: a row per child who
// played, who has not yet, where the class still practises and its
// slowest facts. `notes` name what was skipped.
void classPage(Html& h, const std::vector<ClassRow>& rows, const ClassSummary& group,
               const std::string& today, const std::string& className,
               const std::vector<std::string>& notes);

} // namespace kalumo::report::html
