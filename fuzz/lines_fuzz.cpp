// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// Properties of the line loader: no line holds CR, LF or NUL, no byte is
// invented or lost, and saving a loaded list and loading it again gives the
// same lines.
#include "linefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = kalumo::splitLines(bytes);
    for (const auto& line : lines)
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) std::abort();
    if (kalumo::splitLines(kalumo::joinLines(lines)) != lines) std::abort();
    // Every byte before the first NUL that is no line end is in the lines, in
    // order: nothing invented, nothing lost.
    std::string kept;
    for (const auto& line : lines)
        kept += line;
    std::string content;
    for (char c : bytes.substr(0, bytes.find('\0')))
        if (c != '\r' && c != '\n') content += c;
    if (kept != content) std::abort();
    return 0;
}
