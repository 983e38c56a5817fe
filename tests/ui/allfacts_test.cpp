// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// Every fact of every kind through a child's window as it is drawn: each
// problem played in a game of its own, timed (right, wrong, late) and calm
// (right, wrong with its hint, a wrong correction, the right one), and what
// the window shows checked after every step on the painted window itself.
// The facts are few enough to take them all: a fault that one fact of one
// kind reaches is not left to a lucky draw.

#include "childview.h"
#include "dotfield.h"
#include "formfixture.h"
#include "kindhint.h"
#include "kinds.h"
#include "kindsfile.h"
#include "style.h"
#include "termlines.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <ostream>

namespace kalumo {
namespace {

using Lines = std::vector<std::string>;

QString q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

bool near(QRgb a, QRgb b, int tolerance = 48) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) <=
           tolerance;
}

// Whether any pixel of `area` (in the image's coordinates) is near `rgb`.
bool anyNear(const QImage& image, const QRect& area, QRgb rgb, int tolerance = 48) {
    const QRect in = area.intersected(image.rect());
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (near(image.pixel(x, y), rgb, tolerance)) return true;
    return false;
}

struct Walk {
    Kind kind;
    bool calm;
};

void PrintTo(const Walk& walk, std::ostream* out) {
    *out << kindWord(walk.kind) << (walk.calm ? " ruhig" : " mit Zeit");
}

std::string nameOf(const testing::TestParamInfo<Walk>& info) {
    return std::string(kindWord(info.param.kind)) + (info.param.calm ? "_ruhig" : "_mit_Zeit");
}

class AllFactsTest : public test::FormFixture, public testing::WithParamInterface<Walk> {
protected:
    const ui::ChildWidgets& c() const { return form->childWidgets(); }

    // The window as it is painted now, every widget's paint code run.
    QImage painted() const { return form->grab().toImage(); }
    QRect inForm(const QWidget* widget) const {
        return {widget->mapTo(form.get(), QPoint(0, 0)), widget->size()};
    }

    void typeNumber(int n) { type(w().Edit1, QString::number(n)); }

    // The fact's score file with the fact alone the weakest, by more than
    // the choice's step: it is asked, and asked again after each answer.
    void makeWeakest(const Fact& fact) {
        Lines scores(static_cast<std::size_t>(factCount(fact.kind)), "5");
        scores[static_cast<std::size_t>(fact.line)] = "0";
        dir.write(scoreRule(fact.kind).name, test::crlf(scores));
    }

    void expectProblem(const Operation& o) {
        ASSERT_TRUE(shown(w().lfa1) && shown(w().lfa2) && shown(w().Label2));
        ASSERT_EQ(w().lfa1->text(), QString::number(o.left)) << "the fact asked";
        ASSERT_EQ(w().lfa2->text(), QString::number(o.right)) << "the fact asked";
        EXPECT_EQ(w().Label2->text(), o.op == Operation::Op::Divided ? ":" : "·");
        EXPECT_TRUE(w().Edit1->isEnabled());
        EXPECT_EQ(w().Edit1->text(), "");
        EXPECT_FALSE(shown(w().Label12));
        EXPECT_FALSE(shown(c().hint));
        EXPECT_FALSE(shown(c().dots));
        const QImage image = painted();
        EXPECT_TRUE(
            anyNear(image, inForm(w().lfa1), w().lfa1->palette().color(QPalette::WindowText).rgb()))
            << "the first number is painted";
    }

    // The verdict in its colour on its plate; with a correction the product
    // (timed) and the reminder beside it.
    void expectVerdict(const char* text, QRgb colour) {
        ASSERT_TRUE(shown(w().Label12));
        EXPECT_EQ(w().Label12->text(), text);
        EXPECT_TRUE(anyNear(painted(), inForm(w().Label12), colour))
            << text << " painted in its colour";
    }

    void expectCorrection(const char* verdict, QRgb colour, int product) {
        expectVerdict(verdict, colour);
        EXPECT_EQ(w().Edit1->text(), QString::number(product)) << "the product stands in the field";
        EXPECT_FALSE(w().Edit1->isEnabled());
        EXPECT_TRUE(shown(w().Label11));
        EXPECT_FALSE(shown(c().hint)) << "a timed game shows no hint";
    }

    // The calm hint: the line that asks for the product, the sentence, and
    // either the dots of the fact or the sentence in their place.
    void expectHint(const Fact& fact) {
        const Operation o = operationOf(fact);
        ASSERT_TRUE(shown(w().Label12));
        EXPECT_EQ(w().Label12->text(), "FALSCH");
        EXPECT_TRUE(w().Edit1->isEnabled()) << "the child types the product";
        ASSERT_TRUE(shown(c().slip));
        EXPECT_EQ(c().slip->text(), "Tippe " + QString::number(o.result) + " ein.");
        ASSERT_TRUE(shown(c().hint));

        // The engine's sentences; a division's second only while its
        // multiplication is not known by heart.
        const std::vector<HintStep> steps = kindHint(fact, false);
        QString text = c().hint->text();
        const QString first = q(steps.front().sentence);
        const QString both = steps.size() > 1 ? first + u'\n' + q(steps[1].sentence) : first;
        const QString plain = text.size() == first.size() ? first : both;
        EXPECT_EQ(text, ui::termsTogether(plain)) << "as the engine said it, its terms held";
        // At the width the window gives it, no term broken across two lines.
        EXPECT_EQ(test::brokenTerms(plain, c().hint).join(u"; ").toStdString(), "")
            << text.toStdString();
        text = plain;
        // Whatever the way, it tells this problem and its result.
        EXPECT_TRUE(text.contains(q(Saying().problem(o).shown) + " = ")) << text.toStdString();
        EXPECT_TRUE(text.contains("= " + QString::number(o.result))) << text.toStdString();

        const QImage image = painted();
        const QRect dots = inForm(c().dots);
        const QRect sentence = inForm(c().hint);
        EXPECT_TRUE(anyNear(image, sentence, ui::childcolours::kText)) << "the sentence is painted";
        const int needed = c().hint->heightForWidth(c().hint->width());
        EXPECT_GT(needed, 0);
        EXPECT_LE(needed, c().hint->height()) << "the whole sentence fits its plate";
        if (const auto& picture = steps.front().picture) {
            ASSERT_TRUE(shown(c().dots)) << "a fact's hint has its dots";
            EXPECT_EQ(c().dots->picture().rows, picture->rows);
            EXPECT_EQ(c().dots->picture().columns, picture->columns);
            EXPECT_EQ(c().dots->picture().parts, picture->parts);
            EXPECT_EQ(c().dots->accessibleDescription(), "") << "the sentence says it all";
            EXPECT_GT(sentence.left(), dots.right()) << "the sentence beside the dots";
            // Painted: each part's dots filled in its tone, what is taken
            // away crossed out, nothing else filled; counted by colour.
            std::map<std::string, int> want, got;
            for (int r = 0; r < kFieldSide; ++r)
                for (int col = 0; col < kFieldSide; ++col) {
                    std::string expected = "none";
                    for (const DotPart& part : picture->parts)
                        if (part.block.contains(r, col))
                            expected =
                                part.takenAway ? "crossed" : "tone " + std::to_string(part.tone);
                    ++want[expected];
                    const QPoint centre =
                        c().dots->mapTo(form.get(), c().dots->dotCentre(r, col).toPoint());
                    const QRgb at = image.pixel(centre);
                    // A small cross's lines may pass a pixel beside the centre.
                    const bool dark = anyNear(image, QRect(centre - QPoint(1, 1), QSize(3, 3)),
                                              ui::childcolours::kText);
                    ++got[near(at, ui::DotField::toneColour(0).rgb())   ? "tone 0"
                          : near(at, ui::DotField::toneColour(1).rgb()) ? "tone 1"
                          : dark                                        ? "crossed"
                                                                        : "none"];
                }
            EXPECT_EQ(got, want);
            return;
        }
        // No picture: the sentence stands in its place, no empty room left.
        EXPECT_FALSE(shown(c().dots));
        EXPECT_TRUE(sentence.contains(dots)) << "the sentence takes the picture's place";
        const QRgb window = form->palette().color(QPalette::Window).rgb();
        EXPECT_FALSE(anyNear(image, dots, window, 12)) << "no bare window where the picture was";
        const QRect start(dots.left(), dots.top(), dots.width() / 4, dots.height());
        EXPECT_TRUE(anyNear(image, start, ui::childcolours::kText))
            << "the sentence begins where the picture began";
    }

    void startGame() {
        ASSERT_TRUE(shown(w().Button2));
        w().Button2->click();
        ASSERT_TRUE(w().Timer1->isActive());
    }

    void endGame() {
        for (int i = 0; i < 40 && w().Timer1->isActive(); ++i)
            tick();
        ASSERT_FALSE(w().Timer1->isActive());
        ASSERT_TRUE(shown(c().result));
        c().result->weiter()->click();
        ASSERT_FALSE(shown(c().result));
    }

    void playTimed(const Fact& fact) {
        const Operation o = operationOf(fact);
        ASSERT_NO_FATAL_FAILURE(startGame());
        ASSERT_NO_FATAL_FAILURE(expectProblem(o));
        typeNumber(o.result);
        ASSERT_NO_FATAL_FAILURE(expectVerdict("RICHTIG", ui::childcolours::kRight));
        EXPECT_EQ(w().Edit1->text(), QString::number(o.result)) << "the typed number stays";
        tick(); // the verdict's time
        ASSERT_NO_FATAL_FAILURE(expectProblem(o));
        typeNumber(o.result + 1);
        ASSERT_NO_FATAL_FAILURE(expectCorrection("FALSCH", ui::childcolours::kWrong, o.result));
        tick(2); // the correction's time
        ASSERT_NO_FATAL_FAILURE(expectProblem(o));
        tick(); // the answer's time
        ASSERT_NO_FATAL_FAILURE(expectCorrection("ZU LANGSAM", ui::childcolours::kLate, o.result));
        tick(2);
        ASSERT_NO_FATAL_FAILURE(expectProblem(o));
        ASSERT_NO_FATAL_FAILURE(endGame());
    }

    void playCalm(const Fact& fact) {
        const Operation o = operationOf(fact);
        ASSERT_NO_FATAL_FAILURE(startGame());
        ASSERT_NO_FATAL_FAILURE(expectProblem(o));
        typeNumber(o.result);
        ASSERT_NO_FATAL_FAILURE(expectVerdict("RICHTIG", ui::childcolours::kRight));
        tick();
        ASSERT_NO_FATAL_FAILURE(expectProblem(o));
        typeNumber(o.result + 1);
        ASSERT_NO_FATAL_FAILURE(expectHint(fact));
        EXPECT_EQ(w().Edit1->text(), "");
        typeNumber(o.result + 1); // a wrong correction
        ASSERT_NO_FATAL_FAILURE(expectHint(fact));
        EXPECT_EQ(w().Edit1->text(), "") << "cleared for the product";
        typeNumber(o.result);
        EXPECT_FALSE(shown(c().slip));
        ASSERT_NO_FATAL_FAILURE(expectProblem(o));
        ASSERT_NO_FATAL_FAILURE(endGame());
    }
};

TEST_P(AllFactsTest, EveryFactIsPlayedAndDrawnInEveryStep) {
    const Walk walk = GetParam();
    // The Malaufgaben alone have no choice file: the window they always had.
    if (walk.kind != Kind::Times) dir.write(kKindsFile, std::string(kindWord(walk.kind)) + "\r\n");
    dir.write(kCalmFile, walk.calm ? "ja\r\n" : "nein\r\n");
    open(test::settingsLines(30, 1, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), Lines(100, "5"), true);
    const QSize design = form->size();
    for (int line = 0; line < factCount(walk.kind); ++line) {
        const Fact fact{walk.kind, line};
        SCOPED_TRACE(problemText(fact));
        // Every other game in a grown window: all of it grows alike.
        const QSize size = line % 2 == 0 ? design : design * 3 / 2;
        form->resize(size);
        ASSERT_EQ(form->size(), size);
        makeWeakest(fact);
        if (walk.calm)
            playCalm(fact);
        else
            playTimed(fact);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, AllFactsTest,
                         testing::Values(Walk{Kind::Times, false}, Walk{Kind::Times, true},
                                         Walk{Kind::Division, false}, Walk{Kind::Division, true},
                                         Walk{Kind::Zero, false}, Walk{Kind::Zero, true}),
                         nameOf);

} // namespace
} // namespace kalumo
