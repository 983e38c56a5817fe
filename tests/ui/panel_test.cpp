// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "boxwatcher.h"
#include "buildconfig.h"
#include "formfixture.h"
#include "linefile.h"
#include "testpassword.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace kalumo {
namespace {

using test::BoxWatcher;
using test::crlf;
using test::settingsLines;
using Lines = std::vector<std::string>;

// The password this build was configured with.
const QString kPassword = QString::fromUtf8(test::kBuildPassword);

class PanelFormTest : public test::FormFixture {
protected:
    void SetUp() override { open(settingsLines(240, 7, 3, 4, {2, 9})); }
    void typePassword(const QString& text, Qt::KeyboardModifiers enter = Qt::NoModifier) {
        QTest::mouseClick(w().Button4, Qt::LeftButton);
        type(w().Edit2, text, enter);
        activate();
    }
};

TEST_F(PanelFormTest, AWrongPasswordClosesTheFieldWithoutAWord) {
    BoxWatcher boxes;
    QTest::mouseClick(w().Button4, Qt::LeftButton);
    EXPECT_TRUE(shown(w().Edit2) && shown(w().Label13));
    EXPECT_EQ(QApplication::focusWidget(), w().Edit2);
    EXPECT_EQ(w().Edit2->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(w().Button2->isEnabled());
    QTest::keyClicks(w().Edit2, kPassword + "x");
    EXPECT_NE(w().Edit2->displayText(), w().Edit2->text()) << "typed characters are hidden";
    QTest::keyClick(w().Edit2, Qt::Key_Return);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_FALSE(shown(w().Edit2));
    EXPECT_EQ(w().Edit2->text(), "");
    EXPECT_TRUE(w().Button1->isEnabled() && w().Button2->isEnabled() && w().Button4->isEnabled());
    EXPECT_FALSE(shown(w().Button5));
}

TEST_F(PanelFormTest, EscapeClosesThePasswordField) {
    BoxWatcher boxes;
    QTest::mouseClick(w().Button4, Qt::LeftButton);
    QTest::keyClicks(w().Edit2, kPassword);
    QTest::keyClick(w().Edit2, Qt::Key_Escape);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_FALSE(shown(w().Edit2));
    EXPECT_EQ(w().Edit2->text(), "");
    EXPECT_TRUE(w().Button1->isEnabled() && w().Button2->isEnabled() && w().Button4->isEnabled());
    EXPECT_FALSE(shown(w().Button5));
}

TEST_F(PanelFormTest, TypingIntoASpinEditReachedByTheKeyboardReplacesItsValue) {
    BoxWatcher boxes;
    typePassword(kPassword);
    // The closed password field hands the focus on to the first spin edit.
    ASSERT_EQ(QApplication::focusWidget(), w().SpinEdit[0]);
    QTest::keyClicks(w().SpinEdit[0], "45");
    EXPECT_EQ(w().SpinEdit[0]->text(), "45");
    QTest::keyClick(w().SpinEdit[0], Qt::Key_Tab);
    QTest::keyClicks(w().SpinEdit[1], "4");
    EXPECT_EQ(w().SpinEdit[1]->text(), "4");
}

TEST_F(PanelFormTest, TheRightPasswordOpensThePanelWithTheStoredSettings) {
    BoxWatcher boxes;
    typePassword(kPassword, Qt::ControlModifier);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].kind, "messageBox");
    EXPECT_TRUE(boxes.seen[0].text.startsWith("Dieses Lernspiel wurde von Quendel entwickelt"));
    EXPECT_TRUE(boxes.seen[0].text.contains(QString::fromUtf8(buildconfig::kContactEmail)));
    EXPECT_TRUE(boxes.seen[0].text.endsWith("Die Einstellungen können jetzt verändert werden."));
    EXPECT_FALSE(shown(w().Edit2));
    for (const QWidget* c :
         {static_cast<const QWidget*>(w().Button5), static_cast<const QWidget*>(w().Button6),
          static_cast<const QWidget*>(w().Label14)})
        EXPECT_TRUE(shown(c));
    EXPECT_EQ(w().SpinEdit[0]->value(), 240);
    EXPECT_EQ(w().SpinEdit[1]->value(), 7);
    EXPECT_EQ(w().SpinEdit[2]->value(), 3);
    EXPECT_EQ(w().SpinEdit[3]->value(), 4);
    EXPECT_TRUE(w().CheckBox[1]->isChecked() && w().CheckBox[8]->isChecked());
    EXPECT_FALSE(w().CheckBox[0]->isChecked());
    EXPECT_FALSE(w().Button2->isEnabled());
}

TEST_F(PanelFormTest, TypedNumbersAreClampedWhenTheFieldIsLeft) {
    BoxWatcher boxes;
    typePassword(kPassword);
    QSpinBox* length = w().SpinEdit[0];
    length->setFocus();
    length->selectAll();
    QTest::keyClicks(length, "9a00"); // the letter is refused
    EXPECT_EQ(length->text(), "900");
    QSpinBox* answer = w().SpinEdit[1];
    answer->setFocus(); // leaving the first field clamps it
    EXPECT_EQ(length->text(), "600");
    answer->selectAll();
    QTest::keyClick(answer, Qt::Key_Up);
    EXPECT_EQ(answer->value(), 8);
    QTest::mouseClick(w().CheckBox[4], Qt::LeftButton);
    QTest::mouseClick(w().Button5, Qt::LeftButton);
    EXPECT_EQ(readLines(dir.file(kSettingsFile)), settingsLines(600, 8, 3, 4, {2, 5, 9}));
    EXPECT_FALSE(shown(w().Button5));
    EXPECT_TRUE(w().Button2->isEnabled());
}

// The folder program's panel keeps exactly its controls: four spin edits,
// ten row boxes and its two buttons, nothing of a child's window.
TEST_F(PanelFormTest, TheFolderProgramsPanelHasOnlyItsOwnControls) {
    BoxWatcher boxes;
    typePassword(kPassword);
    EXPECT_EQ(form->childPanel().Calm, nullptr);
    EXPECT_EQ(form->findChildren<QCheckBox*>().size(), 10);
    EXPECT_EQ(form->findChildren<QSpinBox*>().size(), 4);
    EXPECT_EQ(w().CheckBox[6]->text(), QStringLiteral("7-er-Reihe")) << "its captions as they were";
    EXPECT_EQ(w().CheckBox[6]->accessibleName(), QStringLiteral("7er Reihe"))
        << "heard without the caption's dash";
    QTest::mouseClick(w().Button5, Qt::LeftButton);
    EXPECT_EQ(dir.read(std::string(kSettingsFile)), crlf(settingsLines(240, 7, 3, 4, {2, 9})));
    EXPECT_EQ(dir.entries(),
              (std::vector<std::string>{"basis.lrn", "einstellungen.lrn", "resultate.txt"}))
        << "no file of a child's folder";
}

class ChildPanelFormTest : public PanelFormTest {
protected:
    void SetUp() override {}
    const ui::TForm1::ChildPanelWidgets& p() const { return form->childPanel(); }
};

// In a child's window the panel also shows what the child's game asks and
// how, read from and written to the child's files through the one type.
TEST_F(ChildPanelFormTest, AChildsPanelShowsTheKindsDivisionsRowsAndCalmMode) {
    dir.write("aufgaben.txt", "mal\r\ngeteilt\r\n");
    open(settingsLines(240, 7, 3, 4, {2, 9}), std::vector<std::string>(100, "0"), true);
    BoxWatcher boxes;
    ASSERT_NE(p().Calm, nullptr);
    EXPECT_FALSE(shown(p().Calm)) << "behind the password, as the rest of the panel";
    typePassword(kPassword);
    for (const QWidget* box :
         {p().Kind[0], p().Kind[1], p().Kind[2], p().DivisionFollows, p().Calm})
        EXPECT_TRUE(shown(box));
    EXPECT_TRUE(p().Kind[0]->isChecked() && p().Kind[1]->isChecked());
    EXPECT_FALSE(p().Kind[2]->isChecked() || p().Calm->isChecked());
    EXPECT_TRUE(p().DivisionFollows->isChecked()) << "geteilt alone follows the Malaufgaben";
    EXPECT_FALSE(shown(p().DivisionRow[0]));
    EXPECT_EQ(w().CheckBox[6]->accessibleName(), QStringLiteral("Malaufgaben der Reihe 7"));
    EXPECT_EQ(p().DivisionRow[6]->toolTip(),
              QStringLiteral("Geteiltaufgaben der 7er-Reihe, 7 : 7 bis 70 : 7"));
    for (const QCheckBox* row : p().DivisionRow)
        EXPECT_FALSE(row->accessibleDescription().isEmpty() ||
                     row->accessibleDescription().contains(u':'))
            << "a tooltip with colons is never what is heard";

    QTest::mouseClick(p().DivisionFollows, Qt::LeftButton);
    EXPECT_TRUE(shown(p().DivisionRow[0]));
    EXPECT_TRUE(p().DivisionRow[1]->isChecked() && p().DivisionRow[8]->isChecked())
        << "set as the Malaufgaben's rows are now";
    EXPECT_FALSE(p().DivisionRow[0]->isChecked());
    QTest::mouseClick(p().DivisionRow[8], Qt::LeftButton);
    QTest::mouseClick(p().Kind[2], Qt::LeftButton);
    QTest::mouseClick(p().Calm, Qt::LeftButton);
    form->grab().save(QStringLiteral("/work/wt/shots/settings_childpanel.png"));
    QTest::mouseClick(w().Button5, Qt::LeftButton);
    EXPECT_FALSE(shown(p().Calm));
    EXPECT_EQ(dir.read("aufgaben.txt"), "mal\r\ngeteilt 2\r\nnull\r\n");
    EXPECT_EQ(dir.read("ruhig-ueben.txt"), "ja\n");
    EXPECT_EQ(dir.read(std::string(kSettingsFile)), crlf(settingsLines(240, 7, 3, 4, {2, 9})));
    EXPECT_EQ(dir.read("null.lrn"), crlf(std::vector<std::string>(31, "0")));

    // Opened again, it shows what it wrote; no kind at all is refused.
    typePassword(kPassword);
    EXPECT_FALSE(p().DivisionFollows->isChecked());
    EXPECT_TRUE(p().DivisionRow[1]->isChecked() && !p().DivisionRow[8]->isChecked());
    EXPECT_TRUE(p().Calm->isChecked());
    for (QCheckBox* kind : p().Kind)
        QTest::mouseClick(kind, Qt::LeftButton);
    boxes.seen.clear();
    QTest::mouseClick(w().Button5, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Bitte mindestens eine Aufgabenart ankreuzen.");
    EXPECT_TRUE(shown(w().Button5)) << "the panel stays open to mend it";
    EXPECT_EQ(dir.read("aufgaben.txt"), "mal\r\ngeteilt 2\r\nnull\r\n");
}

} // namespace
} // namespace kalumo
