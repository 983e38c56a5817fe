// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "markup.h"
#include "summary.h"

#include <string>
#include <vector>

namespace kalumo::report::html {

// One child's page: totals, the score and tempo maps, what to practise
// next, the slowest facts and the charts. `id` numbers the page for links
// from the class page; `notes` name what was skipped (the first page only).
void childPage(Html& h, const ChildData& child, const Summary& s, int id, const std::string& today,
               const std::vector<std::string>& notes);

} // namespace kalumo::report::html
