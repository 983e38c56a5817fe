// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>
#include <string_view>

namespace kalumo {

// The no-break space that holds a term's parts together on a line.
inline constexpr std::string_view kNoBreakSpace = "\u00a0";

// `text` as it is drawn or printed: no line breaks inside a term. A product
// or quotient ("7 · 10", "42 : 7"), a sum ("35 + 14") and a sign with the
// number after it ("= 49") keep together; a chain of equations may break
// only before one of its "=" that another follows, so that its last step
// ("= 35 + 14 = 49.", "7 · 10 = 70.") stays whole, and a sum of more than
// three numbers (nine noughts) before one of its signs. The spaces that may
// break stay plain; spoken text, files and logs never go through this.
std::string keepTermsTogether(std::string_view text);

} // namespace kalumo
