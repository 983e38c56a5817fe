// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalumo {

// The one text-to-integer conversion for file lines and answers: leading blanks,
// then a signed decimal in the 32-bit range, or "$", "x", "X", "0x", "0X" with
// hex digits fitting 32 bits, read as a signed pattern. Nothing may follow.
std::optional<std::int32_t> parseInt(std::string_view text);

// parseInt or the conversion error; `text` is UTF-8 (what the window holds).
std::int32_t textToInt(std::string_view text);

// parseInt or the conversion error; `line` is Windows-1252 (what files hold).
std::int32_t lineToInt(std::string_view line);

std::string intToText(std::int32_t value);

} // namespace kalumo
