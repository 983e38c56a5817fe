// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// Checks the text-to-integer conversion against an oracle written from the
// rules with other means: regular expressions and 64-bit arithmetic.
#include "convert.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

namespace {

// Runs each input through kalumo::parseInt and through an independent oracle, and aborts when they
// differ in the value or in accepting the text at all. The oracle tries the decimal form first,
// then the hexadecimal one, and returns no value for text that fits neither or needs more than 32
// bits.
std::optional<std::int32_t> oracle(const std::string& text) {
    static const std::regex decimal("^ *([+-]?)0*([0-9]+)$");
    static const std::regex hex("^ *(?:\\$|x|X|0x|0X)0*([0-9a-fA-F]+)$");
    std::smatch m;
    if (std::regex_match(text, m, decimal)) {
        const std::string digits = m[2];
        // Leading zeros are outside the group, so eleven digits are always out of range; stopping
        // here also keeps stoll from throwing on very long input.
        if (digits.size() > 10) return std::nullopt;
        const long long magnitude = std::stoll(digits);
        const long long value = m[1] == "-" ? -magnitude : magnitude;
        if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    if (std::regex_match(text, m, hex)) {
        const std::string digits = m[1];
        // Eight hex digits fill 32 bits exactly: FFFFFFFF passes and becomes 4294967295 -
        // 4294967296 = -1.
        if (digits.size() > 8) return std::nullopt;
        const unsigned long long pattern = std::stoull(digits, nullptr, 16);
        // Two's complement by hand: patterns from 2^31 on are negative.
        const long long value = pattern >= 0x80000000ull
                                    ? static_cast<long long>(pattern) - 0x100000000ll
                                    : static_cast<long long>(pattern);
        return static_cast<std::int32_t>(value);
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built with its size, so a NUL byte does not cut the text short for either side.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto got = kalumo::parseInt(text);
    const auto want = oracle(text);
    if (got != want) {
        std::fprintf(stderr, "'%s': conversion %s%lld, rules %s%lld\n", text.c_str(),
                     got ? "" : "rejects ", got ? static_cast<long long>(*got) : 0LL,
                     want ? "" : "reject ", want ? static_cast<long long>(*want) : 0LL);
        std::abort();
    }
    return 0;
}
