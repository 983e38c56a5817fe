// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "draw.h"

namespace kalumo {

FactSet DrawPolicy::drawable(const DrawInput& input) const {
    return drawFrom(input.scores, input.rows, input.lowestScore);
}

const DrawPolicy& weakestFirst() {
    static const DrawPolicy policy;
    return policy;
}

} // namespace kalumo
