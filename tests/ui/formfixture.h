// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "buildconfig.h"
#include "driver.h"
#include "form.h"
#include "password.h"
#include "testpassword.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace kalumo::test {

// The real main window in a temporary working directory with a fake clock.
class FormFixture : public testing::Test {
protected:
    TempDir dir;
    FakeClock clock;
    std::unique_ptr<ui::TForm1> form;

    // `child`: the window a child's folder opens, not the folder's own.
    void open(const std::vector<std::string>& settings,
              const std::vector<std::string>& scores = std::vector<std::string>(100, "0"),
              bool child = false) {
        dir.write(kSettingsFile, crlf(settings));
        dir.write(kScoreFile, crlf(scores));
        dir.write(kResultsFile, "");
        // No password file: the build's default password holds.
        const profiles::TeacherPassword password({dir.file("kein-system"), dir.file("kein-user")},
                                                 buildconfig::kDefaultPasswordDigest);
        form = std::make_unique<ui::TForm1>(
            Environment{clock, TimeFormatter("%d.%m.%Y", "%H:%M:%S"), [this] { return dir.path(); },
                        child ? std::make_shared<ChildFolder>(dir.path(), kStartingFiles)
                              : nullptr},
            [password](std::string_view typed) { return password.matches(typed); });
        form->show();
        activate();
    }
    // The offscreen platform does not give the window back its activation when
    // a box closes; a desktop does.
    void activate() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    const ui::TForm1::Widgets& w() const { return form->widgets(); }
    bool shown(const QWidget* widget) const { return widget->isVisibleTo(form.get()); }
    // Whether `widget` counts beside what shows at `size`: at the designed
    // size every control has a place of its own, even hidden; on a school's
    // screen the column gives a hidden one's room to what shows.
    bool showsWith(QSize size, const QWidget* widget) const {
        return size == QSize(688, 446) || shown(widget);
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            form->Timer1Timer();
    }
    void type(QLineEdit* field, const QString& text, Qt::KeyboardModifiers enter = Qt::NoModifier) {
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return, enter);
    }
};

} // namespace kalumo::test
