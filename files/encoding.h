// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>
#include <string_view>

namespace kalumo {

// Files are Windows-1252, the window is UTF-8. The five bytes that
// Windows-1252 leaves undefined map to the C1 controls of the same value,
// so every byte string survives a round trip.
std::string cp1252ToUtf8(std::string_view bytes);

// Characters Windows-1252 cannot hold, and malformed UTF-8, become '?'.
std::string utf8ToCp1252(std::string_view utf8);

} // namespace kalumo
