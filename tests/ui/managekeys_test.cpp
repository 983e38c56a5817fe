// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "boxwatcher.h"
#include "children.h"
#include "driver.h"
#include "manage.h"
#include "settingsall.h"
#include "tempdir.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>

namespace kalumo {
namespace {

using test::BoxWatcher;
using test::TempDir;

// The control a focus lands on: a spin box's or combo box's own line edit
// stands for its box.
QWidget* controlOf(QWidget* w) {
    for (QWidget* p = w; p != nullptr; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p)) return p;
    return w;
}

QString nameOf(QWidget* w) {
    auto* iface = QAccessible::queryAccessibleInterface(w);
    const QString name = iface ? iface->text(QAccessible::Name) : QString();
    return QStringLiteral("%1 „%2“").arg(QString::fromUtf8(w->metaObject()->className()), name);
}

QRect placeIn(QWidget* dialog, QWidget* w) {
    return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
}

// On the screen, `a` comes before `b`: left of it beside it, or above it
// over or under it. Controls in neither relation may come in either order.
bool before(const QRect& a, const QRect& b) {
    const bool besideEachOther = a.top() <= b.bottom() && b.top() <= a.bottom();
    const bool overEachOther = a.left() <= b.right() && b.left() <= a.right();
    return (besideEachOther && a.right() < b.left()) || (overEachOther && a.bottom() < b.top());
}

// The controls Tab reaches in `dialog`, from its first, as a key press moves.
std::vector<QWidget*> tabWalk() {
    std::vector<QWidget*> walk;
    QWidget* start = controlOf(QApplication::focusWidget());
    for (int i = 0; i < 80; ++i) {
        QWidget* now = controlOf(QApplication::focusWidget());
        if (now == nullptr || (i > 0 && now == start)) break;
        walk.push_back(now);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return walk;
}

struct Mnemonic {
    QWidget* shownOn; // the button, label or group carrying the &
    QWidget* reaches; // what Alt and the letter should focus
};

std::multimap<int, Mnemonic> mnemonicsOf(QDialog* dialog) {
    std::multimap<int, Mnemonic> keys;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog) || w->window() != dialog) continue;
        QString text;
        QWidget* reaches = w;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            text = l->text();
            reaches = l->buddy();
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            text = g->title();
        }
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty()) keys.insert({key[0].toCombined(), {w, reaches}});
    }
    return keys;
}

// What a teacher's keyboard meets in one dialog: no Alt key twice, each
// Alt key on its control, and Tab in the order the controls stand.
void checkKeyboard(QDialog* dialog) {
    SCOPED_TRACE(dialog->windowTitle().toStdString());
    QApplication::setActiveWindow(dialog);
    const auto keys = mnemonicsOf(dialog);
    for (auto it = keys.begin(); it != keys.end(); it = keys.upper_bound(it->first))
        EXPECT_EQ(keys.count(it->first), 1u)
            << QKeySequence(it->first).toString().toStdString() << " on "
            << nameOf(it->second.shownOn).toStdString() << " and more";

    // Tab goes round: some turn of it must follow the screen.
    const auto walk = tabWalk();
    EXPECT_GE(walk.size(), 2u);
    auto inversions = [&](std::size_t from) {
        std::vector<std::string> found;
        const std::size_t n = walk.size();
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                QWidget* early = walk[(from + i) % n];
                QWidget* late = walk[(from + j) % n];
                if (before(placeIn(dialog, late), placeIn(dialog, early)))
                    found.push_back(nameOf(late).toStdString() + " stands before " +
                                    nameOf(early).toStdString() + " but Tab reaches it later");
            }
        return found;
    };
    std::vector<std::string> fewest = inversions(0);
    for (std::size_t from = 1; from < walk.size() && !fewest.empty(); ++from)
        if (auto found = inversions(from); found.size() < fewest.size()) fewest = found;
    for (const std::string& inversion : fewest)
        ADD_FAILURE() << inversion;

    for (const auto& [key, m] : keys) {
        ASSERT_NE(m.reaches, nullptr) << nameOf(m.shownOn).toStdString() << " has no buddy";
        if (!m.reaches->isEnabled()) continue;
        const std::string what = QKeySequence(key).toString().toStdString() + " for " +
                                 nameOf(m.shownOn).toStdString();
        auto* button = qobject_cast<QAbstractButton*>(m.reaches);
        if (button != nullptr) {
            // Pressed, it only says so: what it opens is walked on its own.
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            QSignalSpy clicks(button, &QAbstractButton::clicked);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                            Qt::AltModifier);
            EXPECT_TRUE(clicks.count() == 1 || clicks.wait(1000)) << what << " presses nothing";
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                            Qt::AltModifier);
            EXPECT_EQ(controlOf(QApplication::focusWidget()), m.reaches) << what;
        }
    }
}

class ManageKeysTest : public testing::Test {
protected:
    TempDir dir;
    profiles::Account account;
    void SetUp() override {
        account.places = {dir.file("data"), dir.file("config"), dir.file("cache")};
        account.login = "lena";
        account.startingFiles = dir.file("start");
        account.passwordFiles = {dir.file("etc/lehrer-passwort"),
                                 dir.file("config/lehrer-passwort")};
        std::filesystem::create_directories(dir.file("start"));
        dir.write("start/basis.lrn", test::crlf(std::vector<std::string>(100, "0")));
        dir.write("start/einstellungen.lrn",
                  test::crlf(test::settingsLines(120, 5, 2, 2, {3})));
        dir.write("start/resultate.txt", "");
        account.children().prepare("lena");
    }
};

// Every dialog the management opens, walked through the buttons that open
// them: the management itself last, whose buttons then only say they were pressed.
TEST_F(ManageKeysTest, EveryDialogHasItsOwnAltKeysAndTabFollowsTheScreen) {
    ui::ManageDialog dialog(account);
    {
        BoxWatcher told;
        ASSERT_TRUE(dialog.addChild(QStringLiteral("Ben")));
        ASSERT_TRUE(dialog.addChild(QStringLiteral("Cem")));
        ASSERT_TRUE(dialog.removeChild(1)); // someone to erase for good
    }
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    std::vector<QString> walked;
    std::function<void(QWidget*, const test::SeenBox&)> walk = [&](QWidget* box,
                                                                    const test::SeenBox&) {
        auto* d = qobject_cast<QDialog*>(box);
        if (d != nullptr && box->objectName() != QStringLiteral("messageBox") &&
            box->objectName() != QStringLiteral("errorBox")) {
            walked.push_back(box->windowTitle());
            checkKeyboard(d);
        }
        BoxWatcher::pressEscape(box);
        if (box->isVisible()) d->reject();
    };
    {
        BoxWatcher boxes(walk);
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
            if (!b->isVisible() || !b->isEnabled() || b->text().endsWith(QStringLiteral("chließen")))
                continue;
            SCOPED_TRACE(b->text().toStdString());
            dialog.list()->setCurrentRow(0);
            b->click();
        }
    }
    for (const char* title : {"Kind hinzufügen", "Mehrere Kinder hinzufügen", "Umbenennen",
                              "Entfernte Kinder endgültig löschen", "Einstellungen für alle",
                              "Passwort ändern"})
        EXPECT_NE(std::find(walked.begin(), walked.end(), QString::fromUtf8(title)), walked.end())
            << title << " was not walked";
    dialog.list()->setFocus();
    checkKeyboard(&dialog);
}

// What a screen reader finds on each control of "Einstellungen für alle"
// for two children who differ in the game's length, row 3 and row 7 and the
// extra time, and share the rest.
TEST(SettingsForAllSpokenTest, EachControlSaysItsValueAndWhatDiffers) {
    TempDir dir;
    std::vector<profiles::Child> children;
    for (const auto& [name, length, row] : {std::tuple{"Anna", 120, 3}, {"Ben", 300, 7}}) {
        const std::string folder = name;
        std::filesystem::create_directories(dir.file(folder));
        dir.write(folder + "/einstellungen.lrn",
                  test::crlf(test::settingsLines(length, 5, 2, 2, {row})));
        dir.write(folder + "/basis.lrn", test::crlf(std::vector<std::string>(100, "0")));
        children.push_back({name, dir.file(folder)});
    }
    dir.write("Ben/zusatzzeit.txt", "2500\r\n2026-12-15\r\nfest\r\n");
    ui::SettingsForAllDialog dialog(children, Settings{120, 5, 2, 2, {}});

    auto spoken = [](QWidget* w, QAccessible::Text t) {
        return QAccessible::queryAccessibleInterface(w)->text(t).toStdString();
    };
    auto state = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->state(); };
    // Orca reads a closed combo box by its label, and says its description when it changes.
    auto paceValue = [&] {
        for (auto* l : dialog.findChildren<QLabel*>())
            if (l->buddy() == dialog.pace()) {
                const std::string name = spoken(l, QAccessible::Name);
                const std::string described = spoken(dialog.pace(), QAccessible::Description);
                return name == "Zusatzzeit " + described ? described : name + '|' + described;
            }
        return std::string("no label");
    };
    struct Case {
        const char* what;
        QWidget* control;
        std::string name, value;
        bool mixed;
    };
    const Case cases[] = {
        {"lengths 120 and 300", dialog.timings()[0], "Zeit pro Durchgang in Sekunden",
         "verschieden", false},
        {"both 2 s", dialog.timings()[2], "Bewertung anzeigen in Sekunden", "2", false},
        {"Anna's row", dialog.rows()[2], "Malaufgaben der Reihe 3 verschieden", {}, true},
        {"Ben's row", dialog.rows()[6], "Malaufgaben der Reihe 7 verschieden", {}, true},
        {"nobody's row", dialog.rows()[3], "Malaufgaben der Reihe 4", {}, false},
        {"calm for neither", dialog.calm(), "Ruhig üben", {}, false},
        {"Malaufgaben for both", dialog.kinds()[0], "Malaufgaben", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(spoken(c.control, QAccessible::Name), c.name);
        if (!c.value.empty()) {
            EXPECT_EQ(spoken(c.control, QAccessible::Value), c.value);
        }
        EXPECT_EQ(bool(state(c.control).checkStateMixed), c.mixed);
    }
    EXPECT_EQ(paceValue(), "verschieden") << "none and fixed";
    dialog.pace()->setCurrentIndex(1);
    EXPECT_EQ(paceValue(), "vor dem Spiel messen beim Aufwärmen")
        << "changed by the arrow keys, said without brackets";

    // Ticked to be changed, and the one the arrow keys are on: told apart.
    QListWidget* list = dialog.children();
    auto entry = [&](int row) {
        auto* item = QAccessible::queryAccessibleInterface(list)->child(row);
        return std::pair{item->text(QAccessible::Name).toStdString(), bool(item->state().selected)};
    };
    list->item(1)->setCheckState(Qt::Checked);
    list->setCurrentRow(0);
    EXPECT_EQ(entry(0), std::pair(std::string("Anna nicht angekreuzt"), true));
    EXPECT_EQ(entry(1), std::pair(std::string("Ben angekreuzt"), false));
    EXPECT_EQ(dialog.summary()->text().left(9), QStringLiteral("Für „Ben“")) << "the tick counts";
    // Ben alone: his rows and extra time are his own, nothing differs.
    EXPECT_EQ(spoken(dialog.rows()[6], QAccessible::Name), "Malaufgaben der Reihe 7");
    EXPECT_TRUE(state(dialog.rows()[6]).checked);
    EXPECT_EQ(spoken(dialog.timings()[0], QAccessible::Value), "300");
    for (const auto& c : cases)
        for (const std::string& said :
             {spoken(c.control, QAccessible::Name), entry(0).first, paceValue()})
            EXPECT_FALSE(QString::fromStdString(said).contains(
                QRegularExpression(QStringLiteral("[:;/()–-]"))))
                << said;
    // A label is read before the control it names.
    for (auto* label : dialog.findChildren<QLabel*>())
        if (label->buddy() != nullptr) {
            EXPECT_EQ(spoken(label, QAccessible::Name).find_first_of(":;/()"), std::string::npos)
                << spoken(label, QAccessible::Name);
        }

    // A new extra time is told when the arrow keys change it in the focused
    // box, once; set while the box has no focus, it is not.
    auto announced = [&] {
        std::vector<std::string> said;
        for (QWidget* a : dialog.findChildren<QWidget*>(QStringLiteral("announcement")))
            if (a->isVisible()) said.push_back(spoken(a, QAccessible::Name));
        return said;
    };
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.pace()->setCurrentIndex(0);
    EXPECT_EQ(announced(), std::vector<std::string>{}) << "changed without the focus";
    dialog.pace()->setFocus();
    QTest::keyClick(dialog.pace(), Qt::Key_Down);
    EXPECT_EQ(announced(), std::vector<std::string>{"vor dem Spiel messen beim Aufwärmen"});
    QTest::keyClick(dialog.pace(), Qt::Key_Down);
    EXPECT_EQ(announced(), std::vector<std::string>{"fest"}) << "the last one alone";
}

} // namespace
} // namespace kalumo
