// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "dotpicture.h"
#include "kinds.h"

#include <optional>
#include <string>
#include <vector>

namespace kalumo {

// One sentence of a calm correction's hint, for the eye and for the ear,
// and what the hundred-dot field shows with it.
struct HintStep {
    std::string sentence;
    std::string spoken;
    std::optional<DotPicture> picture; // none for the facts with 0
};

// The hint of any fact, in the order it is told:
//  - a multiplication: its hint (hint.h), spoken as the child's window says it;
//  - a division: "42 : 7 = 6, denn 6 · 7 = 42." with the 42 dots as 6 rows
//    of 7, each row one part, counted as the division walks them; when that
//    multiplication is not yet known by heart (`multiplicationSure`), its
//    own hint follows as a second step;
//  - a fact with 0: one sentence that says why, no picture, as children
//    are taught it: 0 · b is "nullmal b" (nothing taken b times is still
//    nothing; 0 · 1 and 0 · 0 alike), a · 0 the sum of a noughts ("sechsmal
//    nichts"; 1 · 0 has no sum, as 1 · 7 has none), 0 : a the undoing of 0 · a.
std::vector<HintStep> kindHint(const Fact& fact, bool multiplicationSure);

} // namespace kalumo
