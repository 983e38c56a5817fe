// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "shown.h"

#include <array>

namespace kalumo::profiles {

namespace {

bool startsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

constexpr std::array<std::string_view, 10> kQuotes = {
    "\"", "'", "\u201E", "\u201C", "\u201D", "\u201A", "\u2018", "\u2019", "\u00BB", "\u00AB"};

std::size_t quoteAtStart(std::string_view value) {
    for (const auto q : kQuotes)
        if (value.starts_with(q)) return q.size();
    return 0;
}

std::size_t quoteAtEnd(std::string_view value) {
    for (const auto q : kQuotes)
        if (value.ends_with(q)) return q.size();
    return 0;
}

} // namespace

std::string shownValue(std::string_view value) {
    std::size_t count = 0;
    for (const char c : value)
        count += startsCharacter(c) ? 1 : 0;
    if (count <= kShownValue) return std::string(value);
    // Two thirds from the start, where a path says where it is; the rest from its end.
    const std::size_t head = (kShownValue - 1) * 2 / 3;
    const std::size_t tail = kShownValue - 1 - head;
    std::size_t headEnd = 0;
    for (std::size_t seen = 0; headEnd < value.size(); ++headEnd)
        if (startsCharacter(value[headEnd]) && seen++ == head) break;
    std::size_t tailStart = value.size();
    for (std::size_t seen = 0; tailStart > 0 && seen < tail;)
        if (startsCharacter(value[--tailStart])) ++seen;
    std::string shown(value.substr(0, headEnd));
    shown.append("\u2026").append(value.substr(tailStart));
    return shown;
}

bool inQuotes(std::string_view value) {
    return quoteAtStart(value) > 0 || quoteAtEnd(value) > 0;
}

std::string_view withoutQuotes(std::string_view value) {
    value.remove_prefix(quoteAtStart(value));
    value.remove_suffix(quoteAtEnd(value));
    return value;
}

std::string confOrigin(std::string_view key, const std::string& file, int line) {
    return std::string(key) + " in „" + shownValue(file) + "“, Zeile " + std::to_string(line);
}

} // namespace kalumo::profiles
