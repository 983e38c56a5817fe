// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// What a screen reader hears of Kalumo's captions and names: no sign a
// German synthesizer says as a word, the shown texts untouched.

#include "accessibility.h"
#include "boxes.h"

#include <QAccessible>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace kalumo {
namespace {

// A teacher's form: Orca reads a field's label through its labelled-by
// relation, so the label's name is what is heard, without its colon; a box
// titled with the version is said as one. What shows stays as it was.
TEST(SpokenTest, AFormsLabelsAndABoxsTitleAreHeardWithoutTheirSigns) {
    QDialog dialog;
    auto* form = new QFormLayout(&dialog);
    auto* field = new QLineEdit(&dialog);
    form->addRow(QStringLiteral("Neues &Passwort:"), field);
    auto* note = new QLabel(QStringLiteral("Reihen der Geteiltaufgaben:"), &dialog);
    form->addRow(note);
    auto* named = new QLabel(QStringLiteral("Zeit:"), &dialog);
    named->setAccessibleName(QStringLiteral("Zeit 12"));
    form->addRow(named);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const auto labels = QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), "Neues Passwort");
    auto* label = qobject_cast<QLabel*>(form->labelForField(field));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Neues &Passwort:") << "the caption shows as it did";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(note)->text(QAccessible::Name),
              "Reihen der Geteiltaufgaben");
    EXPECT_EQ(named->accessibleName(), "Zeit 12") << "a name of its own stays";
    // A caption changed while hidden is heard as it reads when shown again.
    dialog.hide();
    label->setText(QStringLiteral("Bisheriges Passwort:"));
    dialog.show();
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), "Bisheriges Passwort");

    QMessageBox box(QMessageBox::Question, ui::kAppTitle, QStringLiteral("Wirklich?"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.windowTitle(), "Kalumo 4.0");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&box)->text(QAccessible::Name),
              "Kalumo Version 4");
}

} // namespace
} // namespace kalumo
