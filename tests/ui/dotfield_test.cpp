// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childview.h"
#include "dotfield.h"
#include "formfixture.h"
#include "hint.h"
#include "kindhint.h"
#include "kinds.h"
#include "kindsfile.h"
#include "terms.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>

namespace kalumo {
namespace {

const QRgb kBlue = ui::DotField::toneColour(0).rgb();
const QRgb kOrange = ui::DotField::toneColour(1).rgb();

bool near(QRgb a, QRgb b, int tolerance = 48) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) <=
           tolerance;
}

// What is drawn at a dot's centre: a filled dot of a tone, the crossing of
// a cross, or the plate inside a faint ring.
enum class Dot { Blue, Orange, Crossed, Empty, Other };

Dot dotAt(const QImage& image, const ui::DotField& field, int row, int column) {
    const QRgb rgb = image.pixel(field.dotCentre(row, column).toPoint());
    if (near(rgb, kBlue)) return Dot::Blue;
    if (near(rgb, kOrange)) return Dot::Orange;
    if (near(rgb, ui::childcolours::kText)) return Dot::Crossed;
    if (near(rgb, ui::childcolours::kPlate)) return Dot::Empty;
    return Dot::Other;
}

// The colours met going straight down between two dots' edges, in order.
std::vector<QRgb> between(const QImage& image, const ui::DotField& field, int row, int column) {
    const QPointF from = field.dotCentre(row, column);
    const QPointF to = field.dotCentre(row + 1, column);
    const double skip = field.pitch() * 0.35;
    std::vector<QRgb> met;
    for (int y = static_cast<int>(from.y() + skip); y < static_cast<int>(to.y() - skip); ++y)
        met.push_back(image.pixel(static_cast<int>(from.x()), y));
    return met;
}

bool meets(const std::vector<QRgb>& colours, QRgb rgb) {
    return std::any_of(colours.begin(), colours.end(), [rgb](QRgb c) { return near(c, rgb); });
}

// The field draws the parts it is given: every dot of the 10 × 10 field as
// its part says, and between two parts a line, so that colour is never the
// only sign of where one part ends.
TEST(DotFieldTest, EveryDotIsDrawnAsItsPartSays) {
    ui::DotField field(nullptr);
    field.resize(440, 440);
    EXPECT_EQ(field.accessibleName(), "Hunderterfeld");
    for (const auto& [a, b] : {std::pair{9, 9}, {4, 9}, {3, 3}, {6, 7}, {5, 7}, {10, 3}}) {
        const HintPlan plan = hintPlan(a, b);
        SCOPED_TRACE(hintSentence(plan));
        field.setPicture(plan.picture);
        EXPECT_EQ(field.accessibleDescription(), "") << "the sentence is said, not the dots";
        const QImage image = field.grab().toImage();
        if (const char* shots = std::getenv("KALUMO_SHOTS"))
            image.save(QString::fromStdString(
                (std::filesystem::path(shots) /
                 ("field-" + std::to_string(a) + "x" + std::to_string(b) + ".png"))
                    .string()));
        for (int r = 0; r < kFieldSide; ++r)
            for (int c = 0; c < kFieldSide; ++c) {
                Dot expected = Dot::Empty;
                for (const DotPart& part : plan.picture.parts)
                    if (part.block.contains(r, c))
                        expected = part.takenAway   ? Dot::Crossed
                                   : part.tone == 0 ? Dot::Blue
                                                    : Dot::Orange;
                EXPECT_EQ(dotAt(image, field, r, c), expected) << "the dot at " << r << ", " << c;
            }
    }

    // 3 · 3 = 2 · 3 + 3: the two parts' lines between their rows, blue then orange.
    field.setPicture(hintPlan(3, 3).picture);
    QImage image = field.grab().toImage();
    const auto seam = between(image, field, 1, 1);
    ASSERT_TRUE(meets(seam, kBlue) && meets(seam, kOrange));
    const auto firstOrange =
        std::find_if(seam.begin(), seam.end(), [](QRgb c) { return near(c, kOrange); });
    EXPECT_TRUE(meets({seam.begin(), firstOrange}, kBlue)) << "the blue part's line comes first";
    EXPECT_FALSE(meets(between(image, field, 0, 1), kOrange)) << "no line inside a part";
    // The fact's dark frame below its last row, nothing dark below the tenth.
    EXPECT_TRUE(meets(between(image, field, 2, 1), ui::childcolours::kText));
    EXPECT_FALSE(meets(between(image, field, 5, 1), ui::childcolours::kText));

    // 9 · 9 = 10 · 9 − 9: the tenth row is crossed out below the fact's frame.
    field.setPicture(hintPlan(9, 9).picture);
    image = field.grab().toImage();
    EXPECT_TRUE(meets(between(image, field, 8, 4), ui::childcolours::kText));
    EXPECT_FALSE(meets(between(image, field, 4, 4), ui::childcolours::kText));
}

// Every hint picture of every kind, painted: counted by colour, the dots of
// each tone are those its parts add, the crossed ones those taken away, and
// an empty row is a line in its tone around no dot, not even a faint ring.
TEST(DotFieldTest, EveryHintPictureIsPaintedAsItsParts) {
    ui::DotField field(nullptr);
    field.resize(300, 300);
    const QRgb faint = qRgb(0xa9, 0xb6, 0xb6);
    int pictures = 0;
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line) {
            const auto steps = kindHint({kind, line}, true);
            SCOPED_TRACE(steps[0].sentence);
            ASSERT_TRUE(steps[0].picture);
            const DotPicture& picture = *steps[0].picture;
            field.setPicture(picture);
            const QImage image = field.grab().toImage();
            ++pictures;
            std::map<Dot, int> want, got;
            for (int r = 0; r < kFieldSide; ++r)
                for (int c = 0; c < kFieldSide; ++c) {
                    Dot expected = Dot::Empty;
                    bool emptyRow = false;
                    for (const DotPart& part : picture.parts) {
                        emptyRow |= part.block.columns == 0 && part.block.row == r;
                        if (part.block.contains(r, c))
                            expected = part.takenAway   ? Dot::Crossed
                                       : part.tone == 0 ? Dot::Blue
                                                        : Dot::Orange;
                    }
                    ++want[expected];
                    ++got[dotAt(image, field, r, c)];
                    const QPointF centre = field.dotCentre(r, c);
                    std::vector<QRgb> across;
                    for (int x = static_cast<int>(centre.x() + field.pitch() * 0.12);
                         x < static_cast<int>(centre.x() + field.pitch() * 0.32); ++x)
                        across.push_back(image.pixel(x, static_cast<int>(centre.y())));
                    if (expected == Dot::Empty) {
                        EXPECT_EQ(meets(across, faint), !emptyRow)
                            << "a faint ring at " << r << ", " << c << " unless its row is empty";
                    }
                }
            EXPECT_EQ(got, want);
            // Above the first row, the fact's frame spans its columns, no farther;
            // no rows of b frame the one row of b.
            // A band around the frame's line, wide enough to meet a dash.
            const auto frameAbove = [&](int column) {
                const QPointF centre = field.dotCentre(0, column);
                const double p = field.pitch();
                std::vector<QRgb> band;
                for (int y = static_cast<int>(centre.y() - p * 0.72);
                     y < static_cast<int>(centre.y() - p * 0.52); ++y)
                    for (int x = static_cast<int>(centre.x() - p * 0.3);
                         x < static_cast<int>(centre.x() + p * 0.3); ++x)
                        band.push_back(image.pixel(x, y));
                return meets(band, ui::childcolours::kText);
            };
            const int framed = picture.columns > 0 ? picture.columns : picture.rows > 0 ? 10 : 0;
            for (int c = 0; c < kFieldSide; ++c)
                EXPECT_EQ(frameAbove(c), c < framed) << "the frame above column " << c;
            for (const DotPart& part : picture.parts)
                if (part.block.columns == 0) {
                    // Its line above the row's dots, in its tone.
                    const QPointF centre = field.dotCentre(part.block.row, 4);
                    std::vector<QRgb> up;
                    for (int y = static_cast<int>(centre.y());
                         y > static_cast<int>(centre.y() - field.pitch() * 0.5); --y)
                        up.push_back(image.pixel(static_cast<int>(centre.x()), y));
                    EXPECT_TRUE(meets(up, ui::DotField::toneColour(part.tone).rgb()))
                        << "the empty row " << part.block.row << " has its line";
                }
        }
    EXPECT_EQ(pictures, 100 + 100 + 31);
}

class HintInWindowTest : public test::FormFixture {};

// In a child's calm game a miss shows the hint's sentence beside the
// picture of the same plan, and a screen reader finds the field's words.
// With KALUMO_SHOTS naming a folder, the window is saved there as it looks.
// A division's picture has the size of its multiplication: 42 : 7 drawn as
// 6 rows of 7 after 6 · 7's own hint, and 6 · 7's after it, are each drawn
// anew, not taken for the one shown before.
TEST_F(HintInWindowTest, AHintAfterAPictureOfTheSameSizeIsDrawnAnew) {
    std::vector<std::string> scores(100, "5");
    scores[67] = "0"; // 6 · 7, and in geteilt.lrn 42 : 7
    dir.write(kKindsFile, "mal\r\ngeteilt 7\r\n");
    dir.write(kDivisionScoreFile, test::crlf(scores));
    dir.write(kCalmFile, "ja\r\n");
    open(test::settingsLines(120, 5, 1, 2, {7}), scores, true);
    const auto& c = form->childWidgets();
    QTest::keyClick(w().Button2, Qt::Key_Return);
    const DotPicture own = hintPlan(6, 7).picture;
    const DotPicture rows = kindHint({Kind::Division, 67}, false).front().picture.value();
    ASSERT_EQ(std::pair(rows.rows, rows.columns), std::pair(own.rows, own.columns));
    for (const auto& [problem, result, picture] :
         {std::tuple{"6 · 7", 42, &own}, {"42 : 7", 6, &rows}, {"6 · 7", 42, &own}}) {
        SCOPED_TRACE(problem);
        ASSERT_EQ(w().lfa1->text() + " " + w().Label2->text() + " " + w().lfa2->text(), problem);
        type(w().Edit1, QString::number(result + 1));
        ASSERT_TRUE(shown(c.dots));
        EXPECT_EQ(c.dots->picture(), *picture);
        EXPECT_EQ(c.dots->accessibleDescription(), "");
        type(w().Edit1, QString::number(result));
    }
}

TEST_F(HintInWindowTest, AMissShowsThePictureOfItsSentence) {
    for (const auto& [a, b] : {std::pair{9, 9}, {4, 9}, {3, 3}, {6, 7}}) {
        SCOPED_TRACE(hintSentence(a, b));
        std::vector<std::string> scores(100, "5");
        scores[static_cast<std::size_t>((a % 10) * 10 + b % 10)] = "0";
        dir.write(kCalmFile, "ja\r\n");
        open(test::settingsLines(120, 5, 1, 2, {a}), scores, true);
        const auto& c = form->childWidgets();
        QTest::keyClick(w().Button2, Qt::Key_Return);
        ASSERT_TRUE(w().Edit1->isEnabled());
        ASSERT_EQ(w().lfa1->text().toStdString(), std::to_string(a)) << "the fact asked";
        type(w().Edit1, QString::number(a * b + 1));
        ASSERT_TRUE(shown(c.dots));
        EXPECT_TRUE(shown(c.hint));
        const HintPlan plan = hintPlan(a, b);
        EXPECT_EQ(c.hint->text().toStdString(), keepTermsTogether(hintSentence(plan)));
        EXPECT_EQ(c.dots->picture().parts, plan.picture.parts);
        EXPECT_EQ(c.dots->accessibleDescription(), "") << "the sentence is said, not the dots";
        if (const char* shots = std::getenv("KALUMO_SHOTS")) {
            const auto name = std::filesystem::path(shots) /
                              ("hint-" + std::to_string(a) + "x" + std::to_string(b) + ".png");
            EXPECT_TRUE(form->grab().save(QString::fromStdString(name.string())));
            form->resize(form->size() * 2); // the window grows, and the field with it
            form->grab().save(QString::fromStdString(name.string()).replace(".png", "-2x.png"));
        }
        form.reset();
    }
}

// A hint of each kind in a child's calm game, the picture beside its
// sentence as the engine made it: a division drawn as its multiplication
// splits it, one times as one row, a fact with 0 as empty rows or an empty
// field. A hint that comes without a picture still has its sentence in the
// picture's place. With KALUMO_SHOTS naming a folder, each is saved there.
TEST_F(HintInWindowTest, AHintOfEveryKindShowsItsPicture) {
    const struct {
        const char* name;
        const char* kinds;
        Operation o;
        int row; // the table the settings choose
    } cases[] = {
        {"division-split", "geteilt 7\r\n", {63, Operation::Op::Divided, 7, 9}, 7},
        {"division-plus", "geteilt 7\r\n", {21, Operation::Op::Divided, 7, 3}, 7},
        {"7x1", "mal\r\n", {7, Operation::Op::Times, 1, 7}, 7},
        {"1x7", "mal\r\n", {1, Operation::Op::Times, 7, 7}, 1},
        {"6x0", "null\r\n", {6, Operation::Op::Times, 0, 0}, 6},
        {"0x7", "null\r\n", {0, Operation::Op::Times, 7, 0}, 6},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const Fact fact = factOf(k.o).value();
        std::vector<std::string> scores(static_cast<std::size_t>(factCount(fact.kind)), "5");
        scores[static_cast<std::size_t>(fact.line)] = "0";
        dir.write(kKindsFile, k.kinds);
        if (fact.kind == Kind::Division) dir.write(kDivisionScoreFile, test::crlf(scores));
        if (fact.kind == Kind::Zero) dir.write(kZeroScoreFile, test::crlf(scores));
        dir.write(kCalmFile, "ja\r\n");
        open(test::settingsLines(120, 5, 1, 2, {k.row}),
             fact.kind == Kind::Times ? scores : std::vector<std::string>(100, "5"), true);
        const auto& c = form->childWidgets();
        QTest::keyClick(w().Button2, Qt::Key_Return);
        ASSERT_EQ(w().lfa1->text() + " " + w().Label2->text() + " " + w().lfa2->text() + " =",
                  QString::fromStdString(problemText(fact)));
        type(w().Edit1, QString::number(k.o.result + 1));
        const DotPicture picture = kindHint(fact, true).front().picture.value();
        ASSERT_TRUE(shown(c.dots));
        EXPECT_EQ(c.dots->picture(), picture);
        EXPECT_GT(c.hint->geometry().left(), c.dots->geometry().right()) << "beside the picture";
        if (const char* shots = std::getenv("KALUMO_SHOTS"))
            form->grab().save(QString::fromStdString(
                (std::filesystem::path(shots) / ("pictures_" + std::string(k.name) + ".png"))
                    .string()));
        if (fact.kind == Kind::Zero && k.o.left == 0) {
            // The hint without its picture: its sentence where the picture stood.
            const QRect field = c.dots->geometry();
            form->Hint.picture.reset();
            tick(); // the next redraw
            ASSERT_TRUE(shown(c.hint));
            EXPECT_FALSE(shown(c.dots));
            EXPECT_TRUE(c.hint->geometry().contains(field));
        }
        form.reset();
    }
}

} // namespace
} // namespace kalumo
