// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "boxes.h"
#include "boxwatcher.h"

#include <QAccessible>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace kalumo {
namespace {

// How often `text` is among what a screen reader reads in `node` and below:
// each object's name and description. A label holding it is read once.
int timesRead(QAccessibleInterface* node, const QString& text) {
    int n = 0;
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description})
        n += node->text(t) == text ? 1 : 0;
    for (int i = 0; i < node->childCount(); ++i)
        n += timesRead(node->child(i), text);
    return n;
}

TEST(BoxesTest, EveryBoxHoldsItsTextForAScreenReaderOnce) {
    struct Case {
        const char* what;
        std::function<void(QWidget*, const QString&)> show;
    };
    const Case cases[] = {
        {"message box", [](QWidget* w, const QString& t) { ui::showMessageBox(w, t); }},
        {"error box", [](QWidget* w, const QString& t) { ui::showErrorBox(w, t); }},
        {"error box with details",
         [](QWidget* w, const QString& t) { ui::showErrorBox(w, t, QStringLiteral("Einzelheiten")); }},
    };
    const QString text = QStringLiteral("Die Einstellungen gelten jetzt für 1 Kind.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.show();
        int read = -1;
        test::BoxWatcher boxes([&](QWidget* box, const test::SeenBox&) {
            read = timesRead(QAccessible::queryAccessibleInterface(box), text);
            test::BoxWatcher::pressEnter(box);
        });
        c.show(&window, text);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(read, 1) << "said once, and not lost";
    }
}

} // namespace
} // namespace kalumo
