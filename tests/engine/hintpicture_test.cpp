// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "hint.h"
#include "kindhint.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace kalumo {
namespace {

using Way = HintPlan::Way;

std::string str(int v) {
    return std::to_string(v);
}

// The sides of a sentence's chain of equations, before any explanation.
std::vector<std::string> sidesOf(std::string s) {
    const std::string square = "Eine Quadratzahl: ";
    if (s.starts_with(square)) s.erase(0, square.size());
    s = s.substr(0, s.find_first_of(":."));
    std::vector<std::string> sides;
    for (std::size_t from = 0;;) {
        const std::size_t eq = s.find(" = ", from);
        sides.push_back(s.substr(from, eq - from));
        if (eq == std::string::npos) return sides;
        from = eq + 3;
    }
}

// "2 · 3 + 3" as its terms and whether each is taken away.
std::vector<std::pair<std::string, bool>> termsOf(const std::string& sum) {
    std::vector<std::pair<std::string, bool>> terms{{"", false}};
    for (std::size_t i = 0; i < sum.size();) {
        if (sum.compare(i, 3, " + ") == 0 || sum.compare(i, 5, " − ") == 0) {
            const bool minus = sum.compare(i, 3, " + ") != 0;
            terms.push_back({"", minus});
            i += minus ? 5 : 3;
        } else {
            terms.back().first += sum[i++];
        }
    }
    return terms;
}

// Every picture makes its fact: within the field, the parts added never
// overlap, what is taken away lies in them, and what remains is exactly the
// marked a × b at the top left, each dot once.
TEST(HintPictureTest, EveryPictureLeavesExactlyItsFact) {
    for (int a = 1; a <= 10; ++a)
        for (int b = 1; b <= 10; ++b) {
            const HintPlan plan = hintPlan(a, b);
            const DotPicture& picture = plan.picture;
            SCOPED_TRACE(hintSentence(plan));
            // One times is one row: "einmal 7".
            const bool once = plan.way == Way::One;
            const int rows = once ? 1 : a;
            const int columns = once ? a * b : b;
            EXPECT_EQ(picture.rows, rows);
            EXPECT_EQ(picture.columns, columns);
            ASSERT_FALSE(picture.parts.empty());
            EXPECT_FALSE(picture.parts.front().takenAway) << "a picture starts with dots";
            std::array<std::array<int, kFieldSide>, kFieldSide> added{}, taken{};
            int signedDots = 0;
            for (const DotPart& part : picture.parts) {
                const DotBlock& k = part.block;
                ASSERT_GT(k.rows, 0);
                ASSERT_GT(k.columns, 0);
                ASSERT_GE(k.row, 0);
                ASSERT_GE(k.column, 0);
                ASSERT_LE(k.row + k.rows, kFieldSide);
                ASSERT_LE(k.column + k.columns, kFieldSide);
                for (int r = k.row; r < k.row + k.rows; ++r)
                    for (int c = k.column; c < k.column + k.columns; ++c)
                        ++(part.takenAway ? taken : added)[r][c];
                signedDots += part.takenAway ? -k.dots() : k.dots();
            }
            EXPECT_EQ(signedDots, a * b);
            for (int r = 0; r < kFieldSide; ++r)
                for (int c = 0; c < kFieldSide; ++c) {
                    EXPECT_LE(added[r][c], 1) << "parts overlap at " << r << ", " << c;
                    EXPECT_LE(taken[r][c], added[r][c])
                        << "taken from nothing at " << r << ", " << c;
                    EXPECT_EQ(added[r][c] - taken[r][c], r < rows && c < columns ? 1 : 0)
                        << "at " << r << ", " << c;
                }
        }
}

// The sentence reads its numbers off the parts: each term of a sum is a
// part, "2 · 3" its rows × columns, "3" a single row or column of 3, "−"
// a part taken away; the next side is the parts' dots; the tens are the
// parts; a half takes away the other half of ten times.
TEST(HintPictureTest, EveryNumberOfTheSentenceIsReadOffTheParts) {
    int ways[5] = {};
    for (int a = 1; a <= 10; ++a)
        for (int b = 1; b <= 10; ++b) {
            const HintPlan plan = hintPlan(a, b);
            const std::string sentence = hintSentence(plan);
            SCOPED_TRACE(sentence);
            EXPECT_EQ(sentence, hintSentence(a, b));
            const auto& parts = plan.picture.parts;
            const auto sides = sidesOf(sentence);
            ASSERT_FALSE(sides.empty());
            EXPECT_EQ(sides.front(), str(a) + " · " + str(b));
            const int other = plan.side == 0 ? b : a;
            const auto along = [&plan](const DotBlock& k) {
                return plan.side == 0 ? k.rows : k.columns;
            };
            ++ways[static_cast<int>(plan.way)];
            switch (plan.way) {
            case Way::One:
                ASSERT_EQ(parts.size(), 1u);
                EXPECT_EQ(parts[0].block, (DotBlock{0, 0, 1, other})) << "einmal, one row";
                EXPECT_TRUE(
                    sentence.ends_with(": einmal " + str(other) + " ist " + str(other) + "."));
                break;
            case Way::Ten:
                ASSERT_EQ(static_cast<int>(parts.size()), other);
                EXPECT_TRUE(sentence.ends_with(": zehnmal " + str(other) + " sind " +
                                               str(static_cast<int>(parts.size())) +
                                               " Zehner = " + str(a * b) + "."));
                for (const DotPart& ten : parts) {
                    EXPECT_EQ(ten.block.dots(), 10);
                    EXPECT_TRUE(ten.block.rows == 1 || ten.block.columns == 1);
                    EXPECT_EQ(ten.tone, parts[0].tone) << "the tens are alike";
                }
                break;
            case Way::Double:
                ASSERT_EQ(parts.size(), 2u);
                EXPECT_EQ(sides.at(1),
                          str(parts[0].block.dots()) + " + " + str(parts[1].block.dots()));
                EXPECT_EQ(along(parts[0].block), 1);
                EXPECT_EQ(along(parts[1].block), 1);
                EXPECT_NE(parts[0].tone, parts[1].tone);
                break;
            case Way::Half: {
                ASSERT_EQ(parts.size(), 2u);
                const DotBlock& ten = parts[0].block;
                EXPECT_TRUE(sentence.ends_with(": die Hälfte von " + str(ten.rows) + " · " +
                                               str(ten.columns) + " = " + str(ten.dots()) + "."));
                EXPECT_EQ(along(ten), 10);
                EXPECT_TRUE(parts[1].takenAway);
                EXPECT_EQ(2 * parts[1].block.dots(), ten.dots()) << "the other half";
                break;
            }
            case Way::Split: {
                const auto terms = termsOf(sides.at(1));
                ASSERT_EQ(terms.size(), parts.size());
                std::string values;
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    const DotBlock& k = parts[i].block;
                    EXPECT_EQ(terms[i].second, parts[i].takenAway) << terms[i].first;
                    if (along(k) == 1)
                        EXPECT_EQ(terms[i].first, str(k.dots()));
                    else
                        EXPECT_EQ(terms[i].first, str(k.rows) + " · " + str(k.columns));
                    values += (i == 0 ? "" : parts[i].takenAway ? " − " : " + ") + str(k.dots());
                }
                EXPECT_EQ(sides.at(2), values);
                EXPECT_NE(parts[0].tone, parts[1].tone);
                break;
            }
            }
            EXPECT_EQ(sides.back(), str(a * b));
        }
    // 1 and 10 on either side (19 each); the doubles, halves and splits of the rest.
    EXPECT_EQ(ways[static_cast<int>(Way::One)], 19);
    EXPECT_EQ(ways[static_cast<int>(Way::Ten)], 17);
    EXPECT_EQ(ways[static_cast<int>(Way::Double)], 15);
    EXPECT_EQ(ways[static_cast<int>(Way::Half)], 13);
    EXPECT_EQ(ways[static_cast<int>(Way::Split)], 36);
}

// The pictures as a class draws them on the hundred-dot field.
TEST(HintPictureTest, TheFieldShowsWhatTheSentenceDoes) {
    const struct {
        int a, b;
        std::vector<DotPart> parts;
    } cases[] = {
        // ten rows of 9, the tenth crossed out
        {9, 9, {{{0, 0, 10, 9}}, {{9, 0, 1, 9}, true, 1}}},
        // four rows of ten, the tenth column crossed out
        {4, 9, {{{0, 0, 4, 10}}, {{0, 9, 4, 1}, true, 1}}},
        // 2 rows and 1 row apart
        {3, 3, {{{0, 0, 2, 3}}, {{2, 0, 1, 3}, false, 1}}},
        // 5 rows and 1 row
        {6, 7, {{{0, 0, 5, 7}}, {{5, 0, 1, 7}, false, 1}}},
        {4, 6, {{{0, 0, 4, 5}}, {{0, 5, 4, 1}, false, 1}}},
        {8, 4, {{{0, 0, 10, 4}}, {{8, 0, 2, 4}, true, 1}}},
        {7, 8, {{{0, 0, 5, 8}}, {{5, 0, 2, 8}, false, 1}}},
        {5, 7, {{{0, 0, 10, 7}}, {{5, 0, 5, 7}, true, 1}}},
        {7, 5, {{{0, 0, 7, 10}}, {{0, 5, 7, 5}, true, 1}}},
        {2, 7, {{{0, 0, 1, 7}}, {{1, 0, 1, 7}, false, 1}}},
        {7, 2, {{{0, 0, 7, 1}}, {{0, 1, 7, 1}, false, 1}}},
        {1, 7, {{{0, 0, 1, 7}}}},
        {7, 1, {{{0, 0, 1, 7}}}},
        {3, 10, {{{0, 0, 1, 10}}, {{1, 0, 1, 10}}, {{2, 0, 1, 10}}}},
        {10, 3, {{{0, 0, 10, 1}}, {{0, 1, 10, 1}}, {{0, 2, 10, 1}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hintPlan(c.a, c.b).picture.parts, c.parts) << hintSentence(c.a, c.b);
}

// A screen reader hears the same parts the field shows.
TEST(HintPictureTest, TheFieldIsDescribedInWords) {
    const struct {
        int a, b;
        const char* words;
    } cases[] = {
        {9, 9,
         "Im Hunderterfeld: 10 Reihen mit je 9 Punkten, davon eine Reihe mit 9 Punkten "
         "durchgestrichen; es bleiben 9 Reihen mit je 9 Punkten."},
        {4, 9,
         "Im Hunderterfeld: 4 Reihen mit je 10 Punkten, davon eine Spalte mit 4 Punkten "
         "durchgestrichen; es bleiben 4 Reihen mit je 9 Punkten."},
        {3, 3,
         "Im Hunderterfeld: 2 Reihen mit je 3 Punkten und eine Reihe mit 3 Punkten, zusammen 3 "
         "Reihen mit je 3 Punkten."},
        {6, 7,
         "Im Hunderterfeld: 5 Reihen mit je 7 Punkten und eine Reihe mit 7 Punkten, zusammen 6 "
         "Reihen mit je 7 Punkten."},
        {5, 7,
         "Im Hunderterfeld: 10 Reihen mit je 7 Punkten, davon 5 Reihen mit je 7 Punkten "
         "durchgestrichen; es bleiben 5 Reihen mit je 7 Punkten."},
        {7, 2,
         "Im Hunderterfeld: eine Spalte mit 7 Punkten und eine Spalte mit 7 Punkten, zusammen 7 "
         "Reihen mit je 2 Punkten."},
        {10, 7,
         "Im Hunderterfeld: 7 Zehner, jeder eine Spalte mit 10 Punkten, zusammen 10 Reihen mit "
         "je 7 Punkten."},
        {7, 10,
         "Im Hunderterfeld: 7 Zehner, jeder eine Reihe mit 10 Punkten, zusammen 7 Reihen mit je "
         "10 Punkten."},
        {1, 7, "Im Hunderterfeld: eine Reihe mit 7 Punkten."},
        {7, 1, "Im Hunderterfeld: eine Reihe mit 7 Punkten."},
        {1, 1, "Im Hunderterfeld: eine Reihe mit einem Punkt."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hintPlan(c.a, c.b).picture.description, c.words) << c.a << " · " << c.b;
}

// Parts built elsewhere read alike: rows walked one by one, as a division
// counts them, are told as a count.
TEST(HintPictureTest, EqualPartsInARowAreCounted) {
    std::vector<DotPart> rows;
    for (int r = 0; r < 6; ++r)
        rows.push_back({{r, 0, 1, 7}});
    EXPECT_EQ(partsInWords(rows, {0, 0, 6, 7}),
              "6-mal eine Reihe mit 7 Punkten, zusammen 6 Reihen mit je 7 Punkten");
    EXPECT_EQ(partsInWords({rows[0], rows[1]}, {0, 0, 2, 7}),
              "eine Reihe mit 7 Punkten und eine Reihe mit 7 Punkten, zusammen 2 Reihen mit je 7 "
              "Punkten");
    EXPECT_EQ(blockInWords({0, 0, 3, 1}), "eine Spalte mit 3 Punkten");
    EXPECT_EQ(blockInWords({0, 0, 3, 2}), "3 Reihen mit je 2 Punkten");
    EXPECT_EQ(blockInWords({0, 0, 1, 1}), "eine Reihe mit einem Punkt");
}

// What a part shows, read off the sentence alone.
struct ReadPart {
    int dots;
    std::optional<std::pair<int, int>> rowsByColumns; // a term "r · c"
    bool takenAway = false;
    bool anyShape = false; // the half of ten times, a block either way
};

int number(const std::string& s) {
    return std::stoi(s);
}

// The parts a hint's sentence names, in its order, and whether they are
// alike (one tone) or told apart (a tone each); nullopt where the sentence
// names no parts.
struct ReadPicture {
    std::vector<ReadPart> parts;
    bool alike = true;
    int rows = 0, columns = 0;
};

ReadPicture readSentence(const std::string& sentence) {
    if (const std::size_t by = sentence.find(" : "); by != std::string::npos) // 0 : b
        return {{}, true, 0, number(sentence.substr(by + 3))};
    const auto sides = sidesOf(sentence);
    const std::size_t dot = sides.front().find(" · ");
    const int a = number(sides.front().substr(0, dot));
    const int b = number(sides.front().substr(dot + 4));
    const auto after = [&sentence](const std::string& words) {
        const std::size_t at = sentence.find(words);
        return at == std::string::npos ? -1 : number(sentence.substr(at + words.size()));
    };
    ReadPicture read{{}, true, a, b};
    if (b == 0) { // "sechsmal nichts": a noughts, an empty row each
        for (int i = 0; i < a; ++i)
            read.parts.push_back({0, std::nullopt});
        if (sides.size() > 2) {
            EXPECT_EQ(static_cast<int>(termsOf(sides[1]).size()), a);
        }
        read.columns = 0;
        if (a == 0) read.rows = 0;
    } else if (a == 0) { // "nullmal sieben": no row of 7
        read.rows = 0;
    } else if (const int once = after(": einmal "); once > 0) {
        read.parts.push_back({once, std::pair(1, once)});
        read.rows = 1;
        read.columns = once;
    } else if (const int tens = after(" sind "); tens > 0) {
        for (int i = 0; i < tens; ++i)
            read.parts.push_back({10, std::nullopt});
    } else if (const std::size_t half = sentence.find("die Hälfte von ");
               half != std::string::npos) {
        const auto ten = sidesOf(sentence.substr(half + std::string("die Hälfte von ").size()));
        const std::size_t times = ten[0].find(" · ");
        const int r = number(ten[0].substr(0, times)), c = number(ten[0].substr(times + 4));
        read.parts = {{r * c, std::pair(r, c)}, {r * c / 2, std::nullopt, true, true}};
        read.alike = false;
    } else {
        for (const auto& [term, minus] : termsOf(sides.at(1))) {
            const std::size_t times = term.find(" · ");
            if (times == std::string::npos) {
                read.parts.push_back({number(term), std::nullopt, minus});
            } else {
                const int r = number(term.substr(0, times)), c = number(term.substr(times + 4));
                read.parts.push_back({r * c, std::pair(r, c), minus});
            }
        }
        read.alike = false;
    }
    return read;
}

// Every fact's hint picture, of every kind, shows the parts its sentence
// names, a division those of its multiplication's sentence: each term a
// part of its dots (a term "r · c" a block of r rows of c, a single number a
// single row or column), "−" a part crossed out, the terms of a sum told
// apart by their tones, alike parts (tens, noughts) in one.
TEST(HintPictureTest, EveryFactsPictureShowsItsSentence) {
    int pictures = 0;
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line) {
            const auto steps = kindHint({kind, line}, false);
            const std::string& sentence = steps.at(kind == Kind::Division ? 1 : 0).sentence;
            SCOPED_TRACE(steps[0].sentence + " " + sentence);
            ASSERT_TRUE(steps[0].picture);
            const DotPicture& picture = *steps[0].picture;
            ++pictures;
            const ReadPicture read = readSentence(sentence);
            EXPECT_EQ(std::pair(picture.rows, picture.columns), std::pair(read.rows, read.columns));
            ASSERT_EQ(picture.parts.size(), read.parts.size());
            for (std::size_t i = 0; i < read.parts.size(); ++i) {
                const DotPart& part = picture.parts[i];
                const ReadPart& want = read.parts[i];
                SCOPED_TRACE("part " + str(static_cast<int>(i)));
                EXPECT_EQ(part.block.dots(), want.dots);
                EXPECT_EQ(part.takenAway, want.takenAway);
                if (want.rowsByColumns) {
                    EXPECT_EQ(std::pair(part.block.rows, part.block.columns), *want.rowsByColumns);
                } else if (want.dots > 0 && !want.anyShape) {
                    EXPECT_TRUE(part.block.rows == 1 || part.block.columns == 1) << "one line";
                } else if (want.dots == 0) {
                    EXPECT_EQ(part.block.rows, 1) << "an empty row";
                }
                if (i > 0 && read.alike) {
                    EXPECT_EQ(part.tone, picture.parts[0].tone);
                } else if (i > 0) {
                    EXPECT_NE(part.tone, picture.parts[i - 1].tone);
                }
            }
        }
    EXPECT_EQ(pictures, 100 + 100 + 31);
}

} // namespace
} // namespace kalumo
