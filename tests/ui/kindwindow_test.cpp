// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A child's window asking division and the facts with 0: the sign between
// the numbers, the problem said in words, and the calm hint's dots.

#include "answerlog.h"
#include "childsettings.h"
#include "childview.h"
#include "factgrid.h"
#include "formfixture.h"
#include "hint.h"
#include "kindsfile.h"
#include "style.h"
#include "terms.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace kalumo {
namespace {

using test::settingsLines;
using Lines = std::vector<std::string>;

// What the window says to a screen reader now: the one announcement showing.
QString announced(const QWidget* window) {
    QStringList showing;
    for (const QWidget* w : window->findChildren<QWidget*>(QStringLiteral("announcement")))
        if (w->isVisible()) showing << w->accessibleName();
    return showing.size() == 1 ? showing.front() : showing.join(u'|');
}

class KindWindowTest : public test::FormFixture {
protected:
    void start(const char* kinds, bool calm) {
        dir.write(kKindsFile, kinds);
        open(settingsLines(60, 20, 1, 2, {3}), Lines(100, "0"), true);
        saveCalm(ChildFolder(dir.path()), calm);
        QTest::keyClick(w().Button2, Qt::Key_Return);
    }
    void type(const QString& text) { FormFixture::type(w().Edit1, text); }
    void shot(const char* name) {
        if (const char* to = std::getenv("KALUMO_SHOTS"))
            form->grab().save(QString::fromUtf8(to) + "/" + name + ".png");
    }
};

TEST_F(KindWindowTest, ADivisionReadsWithItsSignAndIsSaidInWords) {
    start("geteilt 7\r\n", true);
    const QString dividend = w().lfa1->text();
    EXPECT_EQ(w().Label2->text(), ":");
    EXPECT_EQ(w().lfa2->text(), "7");
    ASSERT_EQ(dividend.toInt() % 7, 0);
    const int quotient = dividend.toInt() / 7;
    EXPECT_EQ(announced(form.get()), dividend + " geteilt durch 7");
    EXPECT_EQ(w().lfa1->accessibleName(), dividend + " geteilt durch 7") << "one object";
    shot("division");

    type(QString::number(quotient + 1));
    const auto& c = form->childWidgets();
    ASSERT_TRUE(c.hint->isVisibleTo(form.get()));
    EXPECT_TRUE(c.dots->isVisibleTo(form.get()));
    const QString why = dividend + " : 7 = " + QString::number(quotient) + ", denn " +
                        QString::number(quotient) + " · 7 = " + dividend + ".";
    EXPECT_TRUE(c.hint->text().startsWith(ui::termsTogether(why))) << c.hint->text().toStdString();
    EXPECT_TRUE(announced(form.get())
                    .startsWith("FALSCH. Merke dir die Aufgabe. " + dividend +
                                " geteilt durch 7 gleich " +
                                QString::number(quotient) + ", denn "))
        << announced(form.get()).toStdString();
    shot("division-hint");
    type(QString::number(quotient));
    EXPECT_FALSE(c.hint->isVisibleTo(form.get()));
}

TEST_F(KindWindowTest, AFactWithNoughtHasAPictureOfNothingAndIsSaidInWords) {
    start("null\r\n", true);
    const QString left = w().lfa1->text(), right = w().lfa2->text();
    const QString sign = w().Label2->text();
    ASSERT_TRUE(left == "0" || right == "0");
    EXPECT_TRUE(sign == "·" || (sign == ":" && left == "0" && right != "0"));
    EXPECT_EQ(announced(form.get()),
              left + (sign == ":" ? " geteilt durch " : " mal ") + right);
    type("5");
    const auto& c = form->childWidgets();
    EXPECT_TRUE(c.hint->isVisibleTo(form.get()));
    EXPECT_TRUE(c.dots->isVisibleTo(form.get())) << "a picture for the facts with 0 too";
    EXPECT_EQ(c.dots->picture().columns, 0) << "no dots";
    shot("zero-hint");
}

// A division's hint tells its multiplication's own hint only while the
// child does not know that multiplication by heart, as the grid judges it
// from the answer log the window reads.
TEST_F(KindWindowTest, ADivisionsHintLeavesOutTheHintOfAMultiplicationKnownByHeart) {
    // Right and quick on two days is known by heart; on one day, on the way.
    const auto right = [](const char* day, int a, int b) {
        return std::string(day) + "T09:14:03+02:00;" + std::to_string(a) + ";" + std::to_string(b) +
               ";" + std::to_string(a * b) + ";richtig;nein;400;1200\n";
    };
    struct Case {
        const char* name;
        bool timesSure; // every a · 7, so that whatever division comes is known
    };
    for (const Case& c : {Case{"a · 7 known", true}, Case{"only 7 · a known", false}}) {
        SCOPED_TRACE(c.name);
        std::string answers = std::string(kAnswerLogHeader) + "\n";
        int known = 0;
        for (int a = 1; a <= 10; ++a) {
            // The swapped fact is another line of basis.lrn; 7 · 7 is both.
            if (!c.timesSure && a == 7) continue;
            const auto [left, right7] = c.timesSure ? std::pair(a, 7) : std::pair(7, a);
            answers += right("2004-06-20", left, right7) + right("2004-06-23", left, right7);
            ++known;
            if (!c.timesSure) answers += right("2004-06-23", a, 7);
        }
        dir.write(std::string(kAnswerLogFile), answers);
        dir.write(kKindsFile, "geteilt 7\r\n");
        open(settingsLines(60, 20, 1, 2, {3}), Lines(100, "0"), true);
        saveCalm(ChildFolder(dir.path()), true);
        const auto& widgets = form->childWidgets();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return widgets.grid->progress().knownCount() == known; }, 30000));
        QTest::keyClick(w().Button2, Qt::Key_Return);

        const int dividend = w().lfa1->text().toInt();
        ASSERT_EQ(w().lfa2->text(), "7");
        const int quotient = dividend / 7;
        type(QString::number(quotient + 1));
        ASSERT_TRUE(widgets.hint->isVisibleTo(form.get()));
        const std::string why = std::to_string(dividend) + " : 7 = " + std::to_string(quotient) +
                                ", denn " + std::to_string(quotient) +
                                " · 7 = " + std::to_string(dividend) + ".";
        EXPECT_EQ(widgets.hint->text().toStdString(),
                  keepTermsTogether(c.timesSure ? why : why + "\n" + hintSentence(quotient, 7)));
        type(QString::number(quotient));
        form.reset();
    }
}

// The Malaufgaben alone keep the dot and the words they had.
TEST_F(KindWindowTest, TheMalaufgabenAloneKeepTheirLine) {
    start("mal\r\n", false);
    EXPECT_EQ(w().Label2->text(), "·");
    EXPECT_EQ(announced(form.get()), w().lfa1->text() + " mal " + w().lfa2->text());
}

} // namespace
} // namespace kalumo
