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
    // Every fact has one; a step without one has its sentence in the picture's place.
    std::optional<DotPicture> picture;
};

// The hint of any fact, in the order it is told:
//  - a multiplication: its hint (hint.h), spoken as the child's window says it;
//  - a division: "42 : 7 = 6, denn 6 · 7 = 42." with the 42 dots drawn as
//    the hint of 6 · 7 splits them; when that multiplication is not yet
//    known by heart (`multiplicationSure`), its own hint follows as a
//    second step;
//  - a fact with 0: one sentence that says why, as children
//    are taught it: 0 · b is "nullmal b" (nothing taken b times is still
//    nothing; 0 · 1 and 0 · 0 alike), a · 0 the sum of a noughts ("sechsmal
//    nichts"; 1 · 0 has no sum, as 1 · 7 has none), 0 : a the undoing of 0 · a;
//    its picture is a · 0's a empty rows (a part each, no dots, `columns` 0),
//    0 · b's row of b taken no time (no rows, `columns` b, no parts), and for
//    0 · 0 an empty field.
std::vector<HintStep> kindHint(const Fact& fact, bool multiplicationSure);

} // namespace kalumo
