// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "encoding.h"
#include "errors.h"

#include <gtest/gtest.h>

namespace kalumo {
namespace {

TEST(EncodingTest, Windows1252ToUtf8) {
    EXPECT_EQ(cp1252ToUtf8("abc"), "abc");
    EXPECT_EQ(cp1252ToUtf8("\xDC"
                           "bung"),
              "Übung");
    EXPECT_EQ(cp1252ToUtf8("\x80"), "€");
    EXPECT_EQ(cp1252ToUtf8("\x9F"), "Ÿ");
    EXPECT_EQ(cp1252ToUtf8("\x8A\x9A"), "Šš");
    EXPECT_EQ(cp1252ToUtf8("\x81"), "\xC2\x81"); // undefined byte: the C1 control
    EXPECT_EQ(cp1252ToUtf8("\xFF"), "ÿ");
}

TEST(EncodingTest, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(EncodingTest, Utf8ThatWindows1252CannotHoldBecomesQuestionMarks) {
    EXPECT_EQ(utf8ToCp1252("Grüße €"), "Gr\xFC\xDF"
                                       "e \x80");
    EXPECT_EQ(utf8ToCp1252("日本"), "??");
    EXPECT_EQ(utf8ToCp1252("😀"), "?");
    EXPECT_EQ(utf8ToCp1252("a\xC3"), "a?"); // cut off
    EXPECT_EQ(utf8ToCp1252("\xFFz"), "?z");
}

TEST(ErrorBoxTextTest, FullStopOnlyAfterCharactersAboveIt) {
    EXPECT_EQ(errorBoxText("Stream write error"), "Stream write error.");
    EXPECT_EQ(errorBoxText("List index out of bounds (3)"), "List index out of bounds (3)");
    EXPECT_EQ(errorBoxText("'' is not a valid integer value"), "'' is not a valid integer value.");
    EXPECT_EQ(errorBoxText("Cannot open file /tmp/x."), "Cannot open file /tmp/x.");
    EXPECT_EQ(errorBoxText("Cannot open file /tmp/a-"), "Cannot open file /tmp/a-");
    EXPECT_EQ(errorBoxText("Cannot open file /tmp/a/"), "Cannot open file /tmp/a/.");
    EXPECT_EQ(errorBoxText("Grüß"), "Grüß.");
    EXPECT_EQ(errorBoxText(""), "");
}

} // namespace
} // namespace kalumo
