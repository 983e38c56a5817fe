// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalumo {

// Files are Windows-1252, the window is UTF-8. The five bytes that
// Windows-1252 leaves undefined map to the C1 controls of the same value,
// so every byte string survives a round trip.
std::string cp1252ToUtf8(std::string_view bytes);

// Characters Windows-1252 cannot hold, and malformed UTF-8, become '?'.
std::string utf8ToCp1252(std::string_view utf8);

// One character of UTF-8 text: its code point and its length in bytes.
struct Utf8Char {
    char32_t codePoint;
    std::size_t length;
};

// The character starting at byte `at`; nothing for malformed, overlong or
// surrogate forms, which would let one text pass for another.
std::optional<Utf8Char> decodeUtf8(std::string_view text, std::size_t at);

void appendUtf8(std::string& out, char32_t codePoint);

// Whether the whole text decodes by decodeUtf8's rules.
bool isValidUtf8(std::string_view text);

} // namespace kalumo
