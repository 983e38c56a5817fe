// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "convert.h"

#include "encoding.h"
#include "errors.h"

namespace kalumo {

namespace {

// Converts between text and 32-bit integers, with parseInt as the single parser behind both
// throwing variants. parseInt strips blanks, chooses hex or decimal by the prefix and leaves the
// range check to digits. hexDigit serves both bases, because digits rejects a digit that is not
// below its base. textToInt and lineToInt differ only in that the latter turns file bytes into
// UTF-8 for the error message.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accumulates digits of `base` while the value stays within `limit`.
std::optional<std::uint64_t> digits(std::string_view s, int base, std::uint64_t limit) {
    if (s.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s) {
        const int d = hexDigit(c);
        if (d < 0 || d >= base) return std::nullopt;
        value = value * base + static_cast<std::uint64_t>(d);
        // Checked after each digit, so the next multiplication starts from at most 0xFFFFFFFF and
        // cannot overflow 64 bits.
        if (value > limit) return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::int32_t> parseInt(std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);

    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        // A bare prefix such as "$" falls through to the decimal branch and fails there.
        if (s.starts_with(prefix) && s.size() > prefix.size()) {
            const auto v = digits(s.substr(prefix.size()), 16, 0xFFFFFFFFull);
            if (!v) return std::nullopt;
            // The bit pattern is kept: "$FFFFFFFF" gives -1.
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(*v));
        }
    }

    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The negative side reaches one further, so "-2147483648" parses; negating in 64 bits keeps
    // that value representable.
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    const auto v = digits(s, 10, limit);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*v)
                                              : static_cast<std::int64_t>(*v));
}

std::int32_t textToInt(std::string_view text) {
    if (const auto v = parseInt(text)) return *v;
    throw conversionError(text);
}

std::int32_t lineToInt(std::string_view line) {
    if (const auto v = parseInt(line)) return *v;
    throw conversionError(cp1252ToUtf8(line));
}

std::string intToText(std::int32_t value) {
    return std::to_string(value);
}

} // namespace kalumo
