// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "convert.h"
#include "errors.h"

#include <gtest/gtest.h>

#include <optional>

namespace kalumo {
namespace {

// Pins down the conversion between text and 32-bit integers in both directions. A table drives
// parseInt, which reports a rejection as an empty optional, while textToInt and lineToInt are
// expected to throw an Error whose message quotes the rejected text. The way back, intToText, is
// checked at zero, a negative number and both ends of the range.
struct Case {
    const char* text;
    // Empty means the text must be rejected, which keeps a rejection distinct from a parsed 0.
    std::optional<std::int32_t> value;
};

TEST(ConvertTest, AcceptsAndRejectsByTheRules) {
    // Decimal text is held to the signed range, but hexadecimal may fill all 32 bits and is read
    // as two's complement: 2147483648 is rejected, while $80000000 gives INT32_MIN and $FFFFFFFF
    // gives -1. Leading zeros don't count towards overflow, so the nine digits of $000000001 still
    // give 1. Blanks may only lead, a tab is no blank, and a sign can't be combined with a
    // hexadecimal prefix.
    const Case cases[] = {// decimal, signs, leading blanks and zeros
                          {"0", 0},
                          {"42", 42},
                          {"   42", 42},
                          {"+42", 42},
                          {"-42", -42},
                          {"007", 7},
                          {" -0", 0},
                          // 32-bit edges
                          {"2147483647", 2147483647},
                          {"2147483648", std::nullopt},
                          {"-2147483648", INT32_MIN},
                          {"-2147483649", std::nullopt},
                          {"+2147483647", 2147483647},
                          {"99999999999999999999", std::nullopt},
                          {"00000000002147483647", 2147483647},
                          // hexadecimal prefixes, either case of digit
                          {"$2A", 42},
                          {"$2a", 42},
                          {"x2a", 42},
                          {"X2A", 42},
                          {"0x2a", 42},
                          {"0X2A", 42},
                          {"  $10", 16},
                          {"$7FFFFFFF", 2147483647},
                          {"$80000000", INT32_MIN},
                          {"$FFFFFFFF", -1},
                          {"0xffffffff", -1},
                          {"$000000001", 1},
                          {"$100000000", std::nullopt},
                          {"0x100000000", std::nullopt},
                          // rejected shapes
                          {"", std::nullopt},
                          {"   ", std::nullopt},
                          {"42 ", std::nullopt},
                          {"4 2", std::nullopt},
                          {"1.0", std::nullopt},
                          {"12a", std::nullopt},
                          {"+", std::nullopt},
                          {"-", std::nullopt},
                          {"+-1", std::nullopt},
                          {"\t42", std::nullopt},
                          {"-$2A", std::nullopt},
                          {"+0x2A", std::nullopt},
                          {"$", std::nullopt},
                          {"0x", std::nullopt},
                          {"x", std::nullopt},
                          {"$-1", std::nullopt},
                          {"$ 1", std::nullopt},
                          {"0x2g", std::nullopt},
                          {"00x1", std::nullopt},
                          {"0b101", std::nullopt},
                          {"٤٢", std::nullopt}};
    // EXPECT_EQ lets the loop go on after a mismatch, and the quotes in the message make blanks
    // visible.
    for (const auto& c : cases)
        EXPECT_EQ(parseInt(c.text), c.value) << "text: '" << c.text << "'";
}

TEST(ConvertTest, RejectionNamesTheWholeText) {
    try {
        textToInt("12a");
        // FAIL returns from the test, so the lineToInt check below runs only if this one threw.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
    // File lines are Windows-1252 and reach the message as UTF-8.
    try {
        // Byte B0 is the degree sign, U+00B0, which UTF-8 encodes as the two bytes C2 B0.
        lineToInt("7\xB0");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'7\xC2\xB0' is not a valid integer value");
    }
}

TEST(ConvertTest, IntegerToTextIsPlainDecimal) {
    EXPECT_EQ(intToText(0), "0");
    EXPECT_EQ(intToText(-17), "-17");
    // The magnitude 2147483648 doesn't fit in an int32_t, so negating first and then printing
    // digits would overflow here.
    EXPECT_EQ(intToText(INT32_MIN), "-2147483648");
    EXPECT_EQ(intToText(INT32_MAX), "2147483647");
}

} // namespace
} // namespace kalumo
