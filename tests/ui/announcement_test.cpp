// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "formfixture.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kalumo {
namespace {

class AnnouncementTest : public test::FormFixture {
protected:
    // The one announcement showing, and the role of what holds it.
    std::pair<QString, QAccessible::Role> showing() const {
        for (QWidget* a : form->findChildren<QWidget*>(QStringLiteral("announcement")))
            if (a->isVisible())
                return {a->accessibleName(),
                        QAccessible::queryAccessibleInterface(a)->parent()->role()};
        return {};
    }
};

// Orca says "Benachrichtigung" before a notification unless a status bar
// holds it, and reads a focused field's description: a child's window
// speaks from a status bar and leaves the problem out of the answer field,
// which the focus enters as a game starts. The folder's window stays as it was.
TEST_F(AnnouncementTest, AChildsWindowSpeaksFromAStatusBarAndSaysAProblemOnce) {
    std::vector<std::string> scores(100, "5");
    scores[34] = "0"; // every problem is 3 · 4
    const struct {
        bool child;
        QAccessible::Role holder;
        const char* described;
    } cases[] = {{false, QAccessible::Window, "3 mal 4"},
                 {true, QAccessible::StatusBar, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child ? "a child's window" : "the folder's window");
        open(test::settingsLines(120, 5, 1, 2, {3}), scores, c.child);
        QTest::keyClick(w().Button2, Qt::Key_Return);
        ASSERT_TRUE(w().Edit1->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), w().Edit1);
        EXPECT_EQ(showing(), std::pair(QStringLiteral("3 mal 4"), c.holder));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(w().Edit1)->text(QAccessible::Description),
                  c.described);
        type(w().Edit1, QStringLiteral("12"));
        EXPECT_EQ(showing(), std::pair(QStringLiteral("RICHTIG"), c.holder));
        form.reset();
    }
}

} // namespace
} // namespace kalumo
