// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>
#include <vector>

namespace kalumo {

// "a", "a und b", "a, b und c": a list as a German sentence names it.
inline std::string listedInGerman(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text.append(i == 0 ? "" : i + 1 == items.size() ? " und " : ", ").append(items[i]);
    return text;
}

} // namespace kalumo
