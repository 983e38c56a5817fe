// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace kalumo::test {

// The first sign in `text` that a German speech synthesizer would read out
// as a word (speech-dispatcher's dictionaries say "Doppelpunkt",
// "Bindestrich", "Schrägstrich", "Klammer", "Stern", "Anführungszeichen",
// "Punkt" inside a word or number, whatever the screen reader's settings),
// or "" when it holds none. Commas and full stops after a word are pauses.
inline std::string readOutSign(std::string_view text) {
    constexpr std::string_view kSigns[] = {":", ";", "/", "\\", "(", ")", "[", "]", "*",
                                           "\"", "„", "“", "”", "«", "»", "–", "—", "-",
                                           "·", "=", "+", "−", "…", "&", "#", "%", "|"};
    for (std::string_view sign : kSigns)
        if (text.find(sign) != std::string_view::npos) return std::string(sign);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool between = i > 0 && i + 1 < text.size() &&
                             !std::isspace(static_cast<unsigned char>(text[i - 1])) &&
                             !std::isspace(static_cast<unsigned char>(text[i + 1]));
        if (text[i] == '.' && between) return std::string(text.substr(i - 1, 3));
    }
    return "";
}

} // namespace kalumo::test
