// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalumo::profiles {

// How a message quotes a value someone typed (a path, a key, an option): a
// value pasted by mistake can be thousands of characters, which no box and
// no terminal line shows whole.

// At most kShownValue characters: the value's beginning, "…" and its end,
// never cut inside a character.
inline constexpr std::size_t kShownValue = 80;
std::string shownValue(std::string_view value);

// Whether `value` begins or ends with a quotation mark (", ', „, “, ”, ‚, ‘,
// ’, », «): in kalumo.conf and after an option, quotes are part of the value.
bool inQuotes(std::string_view value);
// `value` without the quotation marks at its ends.
std::string_view withoutQuotes(std::string_view value);

// Where a value of kalumo.conf stands, for messages: "klassenordner in
// „/etc/kalumo/kalumo.conf“, Zeile 3".
std::string confOrigin(std::string_view key, const std::string& file, int line);

} // namespace kalumo::profiles
