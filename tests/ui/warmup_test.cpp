// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A child's warm-up as the window shows and says it: where a problem
// stands, in its font, through the same announcements; the program started
// in a folder never has one.

#include "formfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace kalumo {
namespace {

using test::settingsLines;

QString announced(const QWidget* window) {
    QStringList showing;
    for (const QWidget* w : window->findChildren<QWidget*>(QStringLiteral("announcement")))
        if (w->isVisible()) showing << w->accessibleName();
    return showing.join(u'|');
}

std::vector<std::string> onlyThreeTimesFour() {
    std::vector<std::string> scores(100, "5");
    scores[34] = "0";
    return scores;
}

class WarmUpFormTest : public test::FormFixture {};

TEST_F(WarmUpFormTest, TheNumbersStandAndAreHeardWhereAProblemIs) {
    dir.write(kPaceFile, "0\r\n\r\nmessen\r\n");
    open(settingsLines(60, 5, 1, 2, {3}), onlyThreeTimesFour(), true);
    QLabel* warmUp = form->childWidgets().warmUp;
    ASSERT_NE(warmUp, nullptr);
    EXPECT_FALSE(shown(warmUp));
    QTest::keyClick(w().Button2, Qt::Key_Return);
    for (int item = 0; item < 5; ++item) {
        ASSERT_TRUE(shown(warmUp)) << item;
        const QString text = warmUp->text();
        ASSERT_TRUE(text.startsWith(QStringLiteral("Zum Aufwärmen: "))) << text.toStdString();
        EXPECT_EQ(warmUp->font().pixelSize(), w().lfa1->font().pixelSize());
        EXPECT_EQ(warmUp->font().family(), w().lfa1->font().family());
        EXPECT_EQ(warmUp->geometry().top(), w().lfa1->geometry().top());
        EXPECT_LE(warmUp->geometry().right(), w().Edit1->geometry().left());
        EXPECT_FALSE(shown(w().Label1) || shown(w().Label2)) << "no x and = beside a number";
        EXPECT_TRUE(w().Edit1->accessibleDescription().isEmpty()) << "said once, as a problem";
        // Said, not shown: what to do and how many are left, the number last.
        const QString said = announced(form.get()).split(u'|').back();
        EXPECT_EQ(said, warmUp->accessibleDescription());
        EXPECT_TRUE(
            said.endsWith(QStringLiteral("Tippe die Zahl %1 ab.").arg(text.section(u' ', -1))))
            << said.toStdString();
        if (item == 0) {
            EXPECT_TRUE(
                said.startsWith(u"Zum Aufwärmen kommen 5 Zahlen, danach beginnt das Spiel."))
                << said.toStdString();
        }
        EXPECT_EQ(said.contains(u"danach beginnt das Spiel"), item == 0 || item == 4)
            << said.toStdString();
        for (const char* read : {":", "-", "/", "(", ";"})
            EXPECT_FALSE(said.contains(QLatin1String(read))) << said.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), w().Edit1);
        EXPECT_FALSE(w().Timer1->isActive());
        FormFixture::type(w().Edit1, text.section(u' ', -1));
    }
    EXPECT_FALSE(shown(warmUp));
    EXPECT_TRUE(shown(w().Label1) && shown(w().Label2));
    EXPECT_TRUE(w().Timer1->isActive());
    EXPECT_EQ(announced(form.get()).split(u'|').back(), "3 mal 4");
}

// A wrong number is cleared away and the line that asks for the right one
// said again, however often it comes: "6160" would tell the child nothing.
TEST_F(WarmUpFormTest, AWrongNumberIsClearedAndTheRightOneAskedForAgain) {
    dir.write(kPaceFile, "0\r\n\r\nmessen\r\n");
    open(settingsLines(60, 5, 1, 2, {3}), onlyThreeTimesFour(), true);
    QTest::keyClick(w().Button2, Qt::Key_Return);
    QLabel* warmUp = form->childWidgets().warmUp;
    const QString number = warmUp->text().section(u' ', -1);
    const QString wrong = QString::number(number.toInt() == 99 ? 98 : number.toInt() + 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        FormFixture::type(w().Edit1, wrong);
        EXPECT_TRUE(w().Edit1->text().isEmpty()) << w().Edit1->text().toStdString();
        int said = 0;
        for (const QWidget* a : form->findChildren<QWidget*>(QStringLiteral("announcement")))
            said += a->accessibleName() == QStringLiteral("Tippe %1 ein.").arg(number);
        EXPECT_EQ(said, attempt + 1);
        EXPECT_EQ(warmUp->text().section(u' ', -1), number) << "the same number asked";
    }
    FormFixture::type(w().Edit1, number);
    EXPECT_NE(warmUp->accessibleDescription().indexOf(u"Noch 4 Zahlen"), -1)
        << warmUp->accessibleDescription().toStdString();
}

TEST_F(WarmUpFormTest, TheProgramStartedInAFolderHasNone) {
    dir.write(kPaceFile, "0\r\n\r\nmessen\r\n");
    open(settingsLines(60, 5, 1, 2, {3}), onlyThreeTimesFour(), false);
    EXPECT_EQ(form->childWidgets().warmUp, nullptr);
    QTest::keyClick(w().Button2, Qt::Key_Return);
    EXPECT_TRUE(w().Timer1->isActive());
    EXPECT_TRUE(shown(w().Label1) && shown(w().Label2));
    EXPECT_EQ(w().Label2->text(), "x");
    EXPECT_EQ(dir.read(kPaceFile), "0\r\n\r\nmessen\r\n");
}

} // namespace
} // namespace kalumo
