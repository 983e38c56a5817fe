// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

// "a", "a und b", "a, b und c": a list as a German sentence names it.
inline std::string listedInGerman(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text.append(i == 0 ? "" : i + 1 == items.size() ? " und " : ", ").append(items[i]);
    return text;
}

// A shown caption or name (UTF-8) as a German synthesizer should hear it:
// the access key's "&", a closing colon and the signs it reads out as words
// go, a pause stands where they stood ("Anna – Hinweis" is "Anna, Hinweis").
inline std::string spokenFrom(std::string shown) {
    auto replaceAll = [&](std::string_view from, std::string_view to) {
        for (std::size_t at = 0; (at = shown.find(from, at)) != std::string::npos; at += to.size())
            shown.replace(at, from.size(), to);
    };
    replaceAll("&", "");
    while (!shown.empty() && (shown.back() == ':' || shown.back() == ' '))
        shown.pop_back();
    replaceAll(" (s)", " in Sekunden");
    replaceAll("-er-", "er ");
    replaceAll("-er", "er");
    for (const std::string_view pause : {" – ", " (", ": ", "; ", "):", ") "})
        replaceAll(pause, ", ");
    for (const std::string_view gone : {"(", ")", "„", "“"})
        replaceAll(gone, "");
    return shown;
}

} // namespace kalumo
