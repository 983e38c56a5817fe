// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "boxwatcher.h"
#include "buildconfig.h"
#include "children.h"
#include "chooser.h"
#include "classsettings.h"
#include "driver.h"
#include "linefile.h"
#include "lock.h"
#include "manage.h"
#include "session.h"
#include "settingsall.h"
#include "tempdir.h"
#include "testpassword.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace kalumo {
namespace {

using test::BoxWatcher;
using test::TempDir;

TEST(ChooserTest, OneButtonPerChildByKeyboard) {
    std::vector<std::string> chosen;
    int managed = 0;
    ui::Chooser chooser([&](const profiles::Child& c) { chosen.push_back(c.folder); },
                        [&] { ++managed; });
    chooser.setChildren({{"Anna", "/k/anna"}, {"Ben & Co", "/k/ben"}, {"Zoë", "/k/zoe"}});
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    EXPECT_EQ(chooser.windowTitle(), "Wer übt heute?");
    const auto buttons = chooser.childButtons();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[1]->text(), "Ben && Co") << "shown as typed, no mnemonic";
    EXPECT_EQ(buttons[1]->accessibleName(), "Ben & Co");
    EXPECT_EQ(QApplication::focusWidget(), buttons[0]);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(chosen, (std::vector<std::string>{"/k/ben", "/k/zoe"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), chooser.manageButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(managed, 1);

    chooser.setChildren({{"Anna", "/k/anna"}});
    EXPECT_EQ(chooser.childButtons().size(), 1) << "a refresh replaces the buttons";
}

// Whether a child plays elsewhere is asked of each folder once as the
// chooser shows (a class share answers slowly), again whenever it shows
// anew, and for new children while it shows; a busy child's button is
// greyed from the first picture on, a free one stays white, and one that
// became busy meanwhile is greyed when the chooser shows again.
TEST(ChooserTest, EachFolderIsAskedOnceAsTheChooserShows) {
    std::map<std::string, int> asked;
    std::set<std::string> busy{"/k/ben"};
    ui::Chooser chooser([](const profiles::Child&) {}, [] {},
                        [&](const profiles::Child& c) {
                            ++asked[c.folder];
                            return busy.count(c.folder) == 1;
                        });
    chooser.setChildren({{"Anna", "/k/anna"}, {"Ben", "/k/ben"}, {"Zoë", "/k/zoe"}});
    EXPECT_TRUE(asked.empty()) << "asked before the chooser shows";
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    using Asked = std::map<std::string, int>;
    EXPECT_EQ(asked, (Asked{{"/k/anna", 1}, {"/k/ben", 1}, {"/k/zoe", 1}}));
    const auto buttons = chooser.childButtons();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[1]->text(), "Ben\n(übt gerade)");
    EXPECT_EQ(buttons[1]->accessibleName(), "Ben, übt gerade");
    // Inside the frame, above the text: the button's background.
    const auto background = [](QPushButton* b) {
        return b->grab().toImage().pixelColor(b->width() / 2, 5).name();
    };
    EXPECT_EQ(background(buttons[1]), "#d8d8d8") << "the busy child is not greyed";
    EXPECT_EQ(background(buttons[0]), "#ffffff");

    busy = {"/k/anna"};
    chooser.hide();
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    EXPECT_EQ(asked, (Asked{{"/k/anna", 2}, {"/k/ben", 2}, {"/k/zoe", 2}}));
    EXPECT_EQ(buttons[0]->text(), "Anna\n(übt gerade)");
    EXPECT_EQ(background(buttons[0]), "#d8d8d8") << "the child busy now is not greyed";
    EXPECT_EQ(background(buttons[1]), "#ffffff") << "the child free again is still greyed";
    chooser.setChildren({{"Anna", "/k/anna"}});
    EXPECT_EQ(asked["/k/anna"], 3) << "new children of a shown chooser are asked";
}

// While a name is being typed, Space is part of it: "jonas w" finds Jonas W.
// and opens nobody; Enter opens.
TEST(ChooserTest, TypeAheadTakesASpace) {
    const std::vector<profiles::Child> children{
        {"Jonas S.", "/k/s"}, {"Jonas W.", "/k/w"}, {"Ümit", "/k/u"}, {"Uwe", "/k/uwe"}};
    std::vector<std::string> chosen;
    {
        ui::Chooser chooser([&](const profiles::Child& c) { chosen.push_back(c.folder); }, [] {});
        chooser.setChildren(children);
        chooser.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("jonas w"));
        EXPECT_EQ(QApplication::focusWidget(), chooser.childButtons()[1]);
        EXPECT_TRUE(chosen.empty()) << "the space opened a child";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(chosen, std::vector<std::string>{"/k/w"});
    }
}

// Typed letters go to the name written with them, whoever comes first in
// German order: "ö" goes to Özlem, not to Otto before her, and Enter opens
// Özlem; a name that begins like them at the base level only when none does.
TEST(ChooserTest, TypeAheadPrefersTheLettersAsTyped) {
    const std::vector<profiles::Child> children{{"Emil", "/k/emil"},  {"Émile", "/k/emile"},
                                                {"Otto", "/k/otto"},  {"Özlem", "/k/oezlem"},
                                                {"Ümit", "/k/uemit"}, {"Uwe", "/k/uwe"}};
    const struct {
        const char* typed;
        std::vector<profiles::Child> children;
        const char* opened;
    } cases[] = {
        {"ö", children, "/k/oezlem"},
        {"Ö", children, "/k/oezlem"},
        {"o", children, "/k/otto"},
        {"oz", children, "/k/oezlem"},
        {"ü", children, "/k/uemit"},
        {"u", children, "/k/uwe"},
        {"é", children, "/k/emile"},
        {"e", children, "/k/emil"},
        {"u", {{"Otto", "/k/otto"}, {"Ümit", "/k/uemit"}}, "/k/uemit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::vector<std::string> chosen;
        ui::Chooser chooser([&](const profiles::Child& child) { chosen.push_back(child.folder); },
                            [] {});
        chooser.setChildren(c.children);
        chooser.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
        // Each letter as a German keyboard sends it: its key, Shift for a
        // capital, and the letter as the event's text.
        for (const QChar letter : QString::fromUtf8(c.typed)) {
            const auto key = static_cast<Qt::Key>(letter.toUpper().unicode());
            const auto shift = letter.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), key, QString(letter),
                                shift);
            QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), key, QString(letter),
                                shift);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(chosen, std::vector<std::string>{c.opened});
    }
}

// A class of 30 on a small screen: every child and the management button
// stay in reach, by keyboard too.
TEST(ChooserTest, AClassOfThirtyFitsAndIsReachedByKeyboard) {
    std::vector<profiles::Child> children;
    for (int i = 1; i <= 30; ++i) {
        const std::string name = (i == 17 ? "Zoë " : "Kind ") + std::to_string(i);
        children.push_back({name, "/k/" + std::to_string(i)});
    }
    children[4].name = "Maximiliane Alexandra von Hohenzollern-Sigmaringen";
    std::vector<std::string> chosen;
    ui::Chooser chooser([&](const profiles::Child& c) { chosen.push_back(c.name); }, [] {},
                        [](const profiles::Child& c) { return c.name == "Kind 2"; });
    chooser.setChildren(children);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    const QRect screen = chooser.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(chooser.frameGeometry())) << "the window lies on the screen";
    EXPECT_TRUE(chooser.manageButton()->isVisible());
    EXPECT_TRUE(chooser.rect().contains(chooser.manageButton()->geometry()))
        << "the management button is in reach";

    // Every row is whole or out of sight; a long name ends in "…", and a
    // busy child's two lines fit their button.
    auto rowsAreWhole = [&chooser] {
        for (QPushButton* b : chooser.childButtons()) {
            const QRect seen = b->visibleRegion().boundingRect();
            if (!seen.isEmpty() && seen != b->rect()) return false;
        }
        return true;
    };
    EXPECT_TRUE(rowsAreWhole());
    QPushButton* longName = chooser.childButtons()[4];
    EXPECT_TRUE(longName->text().endsWith(u'…')) << longName->text().toStdString();
    EXPECT_TRUE(longName->text().startsWith(QStringLiteral("Maximiliane")));
    EXPECT_LE(longName->fontMetrics().horizontalAdvance(longName->text()), longName->width());
    EXPECT_EQ(longName->accessibleName(), QString::fromStdString(children[4].name));
    QPushButton* busyOne = chooser.childButtons()[1];
    EXPECT_LE(busyOne->sizeHint().height(), busyOne->height()) << "two lines fit";

    auto* focused = [] { return qobject_cast<QPushButton*>(QApplication::focusWidget()); }();
    ASSERT_EQ(focused, chooser.childButtons().front());
    QTest::keyClick(focused, Qt::Key_End);
    QPushButton* last = chooser.childButtons().back();
    EXPECT_EQ(QApplication::focusWidget(), last);
    EXPECT_FALSE(last->visibleRegion().isEmpty()) << "scrolled into view";
    EXPECT_TRUE(rowsAreWhole()) << "scrolled by whole rows";
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector<std::string>{"Kind 30"});

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), chooser.childButtons()[26]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), chooser.childButtons()[25]);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zo"));
    EXPECT_EQ(QApplication::focusWidget(), chooser.childButtons()[16]) << "typing a name finds it";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(chosen.back(), "Zoë 17");

    // Busy elsewhere: marked, named so for a screen reader, and refused.
    QPushButton* busy = chooser.childButtons()[1];
    EXPECT_EQ(busy->text(), "Kind 2\n(übt gerade)");
    EXPECT_EQ(busy->accessibleName(), "Kind 2, übt gerade");
    BoxWatcher boxes;
    busy->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.seen[0].text.startsWith("„Kind 2“ übt gerade schon mit Kalumo"));
    EXPECT_EQ(chosen.size(), 2u);
}

// The button of `window` with this text, or nullptr.
QPushButton* buttonNamed(const QWidget* window, const QString& text) {
    for (auto* b : window->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

class ManageTest : public testing::Test {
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
        for (const char* f : {"basis.lrn", "einstellungen.lrn", "resultate.txt"})
            dir.write(std::string("start/") + f, "0\r\n");
        account.children().prepare("lena");
    }
    QStringList shown(const ui::ManageDialog& d) const {
        QStringList names;
        for (int i = 0; i < d.list()->count(); ++i)
            names << d.list()->item(i)->text();
        return names;
    }
};

TEST_F(ManageTest, AddRenameAndRemoveWithTheirWords) {
    BoxWatcher boxes;
    ui::ManageDialog dialog(account);
    EXPECT_EQ(shown(dialog), QStringList{"lena"});
    EXPECT_TRUE(dialog.addChild(QStringLiteral("Jürgen")));
    EXPECT_EQ(shown(dialog), (QStringList{"Jürgen", "lena"}));
    EXPECT_TRUE(dir.exists("data/kinder/juergen/basis.lrn")) << "a new child is seeded";

    EXPECT_FALSE(dialog.addChild(QStringLiteral("LENA")));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].kind, "errorBox");
    EXPECT_EQ(boxes.seen[0].text, "Es gibt schon ein Kind mit dem Namen „lena“.");

    EXPECT_TRUE(dialog.renameChild(0, QStringLiteral("Jürgen S.")));
    EXPECT_EQ(shown(dialog), (QStringList{"Jürgen S.", "lena"}));
    EXPECT_TRUE(dialog.removeChild(0));
    EXPECT_EQ(shown(dialog), QStringList{"lena"});
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_TRUE(
        boxes.seen[1].text.startsWith("Die Dateien liegen jetzt in " +
                                      QString::fromStdString(dir.file("data/entfernt/juergen-"))));
}

// Every control a screen reader can reach says what it is.
TEST_F(ManageTest, EveryControlOfTheNewWindowsHasAName) {
    ui::ManageDialog dialog(account);
    ui::Chooser chooser([](const profiles::Child&) {}, [] {});
    chooser.setChildren(account.children().list());
    for (QWidget* window : {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(&chooser)}) {
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(window)->text(QAccessible::Name).isEmpty());
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(window)) continue;
            EXPECT_FALSE(
                QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty())
                << control->metaObject()->className() << " in "
                << window->windowTitle().toStdString();
        }
    }
}

TEST_F(ManageTest, PasswordChangeIsCheckedAndToldInGerman) {
    BoxWatcher boxes;
    ui::ManageDialog dialog(account);
    const QString current = QString::fromUtf8(test::kBuildPassword);
    EXPECT_FALSE(dialog.changePassword(current + "x", "neues Wort", "neues Wort"));
    EXPECT_FALSE(dialog.changePassword(current, "neues Wort", "neues Wort2"));
    EXPECT_FALSE(dialog.changePassword(current, "neu", "neu"));
    EXPECT_TRUE(dialog.changePassword(current, "neues Wort", "neues Wort"));
    ASSERT_EQ(boxes.seen.size(), 4u);
    EXPECT_EQ(boxes.seen[0].text, "Das bisherige Passwort stimmt nicht.");
    EXPECT_EQ(boxes.seen[1].text, "Die beiden neuen Passwörter stimmen nicht überein.");
    EXPECT_EQ(boxes.seen[2].text, "Das neue Passwort muss mindestens 6 Zeichen lang sein.");
    EXPECT_EQ(boxes.seen[3].text, "Das Lehrerpasswort ist geändert.");
    EXPECT_TRUE(account.password().matches("neues Wort"));
}

// Through the real question box: Enter and Escape keep the child, only the
// button "Entfernen" removes it.
TEST_F(ManageTest, TheRemovalQuestionDefaultsToKeepingTheChild) {
    ui::ManageDialog dialog(account);
    dialog.show();
    QPushButton* removeButton = buttonNamed(&dialog, QStringLiteral("&Entfernen …"));
    ASSERT_NE(removeButton, nullptr);

    struct Case {
        const char* answer;
        BoxWatcher::Handler handler;
        bool removed;
    };
    const Case cases[] = {
        {"Enter", [](QWidget* box, const test::SeenBox&) { BoxWatcher::pressEnter(box); }, false},
        {"Escape", [](QWidget* box, const test::SeenBox&) { BoxWatcher::pressEscape(box); }, false},
        {"a click on Entfernen",
         [](QWidget* box, const test::SeenBox& seen) {
             QPushButton* yes = buttonNamed(box, QStringLiteral("Entfernen"));
             if (seen.text.startsWith(QStringLiteral("„lena“ entfernen?")) && yes != nullptr)
                 return yes->click();
             BoxWatcher::pressEnter(box);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        BoxWatcher boxes(c.handler);
        dialog.list()->setCurrentRow(0);
        removeButton->click();
        ASSERT_GE(boxes.seen.size(), 1u);
        EXPECT_TRUE(boxes.seen[0].text.startsWith(QStringLiteral("„lena“ entfernen?")));
        EXPECT_EQ(dir.exists("data/kinder/lena"), !c.removed);
    }
}

// "Entfernen" from the menu's management while the child plays in a window:
// refused, and the game's end still saves into the child's folder.
TEST_F(ManageTest, AChildWhoIsPlayingIsNotRemovedAndTheGameIsSaved) {
    const std::string folder = account.children().list().front().folder;
    dir.write("data/kinder/lena/einstellungen.lrn",
              test::crlf({"30", "5", "1", "2", "true", "false", "false", "false", "false", "false",
                          "false", "false", "false", "false"}));
    dir.write("data/kinder/lena/basis.lrn", test::crlf(std::vector<std::string>(100, "0")));
    dir.write("data/kinder/lena/resultate.txt", "");
    BoxWatcher boxes;
    const test::FakeClock clock;
    ui::Session session(folder, "lena",
                        Environment{clock, TimeFormatter("%x", "%X"), [folder] { return folder; },
                                    std::make_shared<ChildFolder>(folder, test::kStartingFiles)},
                        [](std::string_view) { return false; });
    ASSERT_TRUE(session.open());
    session.window()->Button3Click();
    ASSERT_TRUE(session.window()->timerOn());

    ui::ManageDialog dialog(account);
    EXPECT_FALSE(dialog.removeChild(0));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text.toStdString(), profiles::busyText("lena", folder));
    for (int i = 0; i < 30 && session.window()->timerOn(); ++i)
        session.window()->Timer1Timer();
    EXPECT_FALSE(session.window()->timerOn());
    EXPECT_EQ(dir.read("data/kinder/lena/basis.lrn"), dir.read("data/kinder/lena/.basis.lrn.gut"));
    EXPECT_NE(dir.read("data/kinder/lena/resultate.txt").find("Zeit: 30"), std::string::npos);
}

TEST_F(ManageTest, ANoteForTheTeacherIsShownUntilDismissed) {
    const std::string folder = account.children().list().front().folder;
    ChildFolder(folder).appendNote("Am 15.12.2026 um 09:14 war „lena“ in zwei Kalumo-Fenstern "
                                   "zugleich geöffnet.");
    ui::ManageDialog dialog(account);
    EXPECT_TRUE(dialog.list()->item(0)->text().endsWith(QStringLiteral(" – Hinweis")));
    EXPECT_TRUE(dialog.notesOf(0).contains(QStringLiteral("zwei Kalumo-Fenstern")));
    {
        BoxWatcher enter; // Enter keeps the note
        dialog.list()->setCurrentRow(0);
        buttonNamed(&dialog, QStringLiteral("Hi&nweise lesen …"))->click();
        ASSERT_EQ(enter.seen.size(), 1u);
        EXPECT_TRUE(enter.seen[0].text.contains(QStringLiteral("zwei Kalumo-Fenstern")));
    }
    EXPECT_FALSE(dialog.notesOf(0).isEmpty());
    {
        BoxWatcher read([](QWidget* box, const test::SeenBox&) {
            buttonNamed(box, QStringLiteral("Gelesen, Hinweise löschen"))->click();
        });
        buttonNamed(&dialog, QStringLiteral("Hi&nweise lesen …"))->click();
        ASSERT_EQ(read.seen.size(), 1u);
    }
    EXPECT_TRUE(dialog.notesOf(0).isEmpty());
    EXPECT_FALSE(dir.exists("data/kinder/lena/hinweise.txt"));
    EXPECT_EQ(dialog.list()->item(0)->text(), QStringLiteral("lena"));
}

// Years of notes, or a file a pupil filled: the newest are shown, the box
// says older ones are left, and "Gelesen" removes only what it showed,
// neither the older ones nor one a game wrote while the box was open.
TEST_F(ManageTest, ReadNotesAreTheNewestAndOnlyTheyAreDismissed) {
    const std::string folder = account.children().list().front().folder;
    std::string older;
    for (int i = 0; older.size() < 100 * 1024; ++i)
        older += "Alter Hinweis " + std::to_string(i) + ": Übung „ä“ gespeichert.\n";
    const std::string newest =
        "Am 15.12.2026 war „lena“ in zwei Kalumo-Fenstern zugleich geöffnet.";
    dir.write("data/kinder/lena/hinweise.txt", older + newest + "\n");
    const std::string late = "Ein Spiel schrieb diesen Hinweis, während er offen war.";
    ui::ManageDialog dialog(account);
    dialog.list()->setCurrentRow(0);
    BoxWatcher read([&](QWidget* box, const test::SeenBox&) {
        ChildFolder(folder).appendNote(late);
        buttonNamed(box, QStringLiteral("Gelesen, Hinweise löschen"))->click();
    });
    buttonNamed(&dialog, QStringLiteral("Hi&nweise lesen …"))->click();
    ASSERT_EQ(read.seen.size(), 1u);
    const QString text = read.seen[0].text;
    EXPECT_TRUE(text.contains(QString::fromStdString(newest))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Alter Hinweis 0:"))) << "the oldest are left out";
    EXPECT_TRUE(text.contains(QStringLiteral("ältere Hinweise. Sie bleiben stehen")));
    EXPECT_FALSE(text.contains(QString::fromStdString(late)));
    const std::string kept = dir.read("data/kinder/lena/hinweise.txt");
    EXPECT_EQ(kept.find(newest), std::string::npos) << "shown and dismissed";
    EXPECT_EQ(kept.rfind(late + "\n"), kept.size() - late.size() - 1) << "written meanwhile, kept";
    EXPECT_EQ(kept.rfind("Alter Hinweis 0: ", 0), 0u) << "never shown, kept";
    EXPECT_TRUE(dialog.list()->item(0)->text().endsWith(QStringLiteral(" – Hinweis")));
}

// A notes file replaced while its notes were shown (a game set it aside
// and began anew) holds nothing that was shown: "Gelesen" removes nothing
// and says so.
TEST_F(ManageTest, NotesReplacedWhileShownAreKept) {
    dir.write("data/kinder/lena/hinweise.txt", "Ein alter Hinweis.\n");
    ui::ManageDialog dialog(account);
    dialog.list()->setCurrentRow(0);
    BoxWatcher boxes([&](QWidget* box, const test::SeenBox& seen) {
        if (QPushButton* read = buttonNamed(box, QStringLiteral("Gelesen, Hinweise löschen"))) {
            dir.write("data/kinder/lena/neu.txt", "Ein neuer Hinweis.\n");
            std::filesystem::rename(dir.file("data/kinder/lena/neu.txt"),
                                    dir.file("data/kinder/lena/hinweise.txt"));
            return read->click();
        }
        EXPECT_EQ(seen.text, QStringLiteral("Die Hinweise haben sich geändert, während sie offen "
                                            "waren. Kalumo hat keinen gelöscht."));
        BoxWatcher::pressEnter(box);
    });
    buttonNamed(&dialog, QStringLiteral("Hi&nweise lesen …"))->click();
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(dir.read("data/kinder/lena/hinweise.txt"), "Ein neuer Hinweis.\n");
    EXPECT_TRUE(dialog.list()->item(0)->text().endsWith(QStringLiteral(" – Hinweis")));
}

TEST_F(ManageTest, ARemovedChildIsDeletedOnlyOnPurpose) {
    account.children().remove(account.children().list().front(), test::calendar(2026, 12, 15));
    ui::ManageDialog dialog(account);
    ASSERT_EQ(dialog.removedChildren().size(), 1u);
    const auto lena = dialog.removedChildren().front();
    for (const auto& [answer, press] :
         {std::pair{"Enter", &BoxWatcher::pressEnter}, {"Escape", &BoxWatcher::pressEscape}}) {
        SCOPED_TRACE(answer);
        BoxWatcher boxes([press = press](QWidget* box, const test::SeenBox&) { press(box); });
        EXPECT_FALSE(dialog.askEraseRemoved(lena, &dialog));
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_TRUE(boxes.seen[0].text.startsWith(QStringLiteral("„lena“ endgültig löschen?")));
        EXPECT_EQ(dialog.removedChildren().size(), 1u);
    }
    BoxWatcher click([](QWidget* box, const test::SeenBox&) {
        if (QPushButton* yes = buttonNamed(box, QStringLiteral("Endgültig löschen")))
            return yes->click();
        BoxWatcher::pressEnter(box);
    });
    EXPECT_TRUE(dialog.askEraseRemoved(lena, &dialog));
    EXPECT_TRUE(dialog.removedChildren().empty());
    EXPECT_FALSE(dir.exists("data/entfernt/lena-2026-12-15-120000"));
}

TEST_F(ManageTest, ALeftLockIsFreedOnlyOnPurpose) {
    const std::string folder = account.children().list().front().folder;
    profiles::FolderLock left(folder);
    ASSERT_EQ(left.take(), profiles::FolderLock::Outcome::Taken);
    ui::ManageDialog dialog(account);
    dialog.show();
    QPushButton* freeButton = buttonNamed(&dialog, QStringLiteral("Sperre &aufheben …"));
    ASSERT_NE(freeButton, nullptr);
    {
        BoxWatcher enter; // Enter keeps the lock
        freeButton->click();
        ASSERT_EQ(enter.seen.size(), 1u);
        EXPECT_TRUE(enter.seen[0].text.contains(QStringLiteral("in zwei Fenstern zugleich")));
        EXPECT_TRUE(dir.exists("data/kinder/lena/.kalumo-sperre"));
    }
    BoxWatcher boxes;
    EXPECT_TRUE(dialog.freeLock(0));
    EXPECT_FALSE(dir.exists("data/kinder/lena/.kalumo-sperre"));
    EXPECT_FALSE(dialog.freeLock(0));
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].text, "„lena“ hat keine Sperre.");
}

// "Einstellungen für alle" itself is tested in settingsall_test.cpp; here
// the management asks for a warm-up before a child's next game.
TEST_F(ManageTest, MeasuringAgainKeepsTheTimeUntilTheWarmUp) {
    auto store = account.children();
    ASSERT_EQ(profiles::addChildren(store, "Anna\nBen\n", account.startingFiles).added.size(), 2u);
    const std::string anna = "data/kinder/anna/zusatzzeit.txt";
    const std::string ben = "data/kinder/ben/zusatzzeit.txt";
    dir.write(anna, "2500\r\n2026-12-15\r\nfest\r\n");
    dir.write(ben, "1800\r\n2026-12-14\r\nmessen\r\n");
    BoxWatcher boxes;
    ui::ManageDialog manage(account);
    ASSERT_EQ(shown(manage).at(0), "Anna");
    EXPECT_TRUE(manage.measureAgain(0));
    EXPECT_EQ(dir.read(anna), "0\r\n\r\nmessen\r\n") << "a fixed time is measured instead";
    EXPECT_TRUE(manage.measureAgain(1));
    EXPECT_EQ(dir.read(ben), "1800\r\n\r\nmessen\r\n") << "the old time until the warm-up";
    EXPECT_TRUE(boxes.seen.back().text.startsWith(QStringLiteral("„Ben“ wärmt sich")));
}

TEST_F(ManageTest, APastedListIsAddedAndWhatIsRefusedIsListed) {
    BoxWatcher boxes;
    ui::ManageDialog dialog(account);
    dialog.addChildren(QStringLiteral("Ben\nLENA\n\nCem\n"));
    EXPECT_EQ(shown(dialog), (QStringList{"Ben", "Cem", "lena"}));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "2 Kinder hinzugefügt.\n\nNicht hinzugefügt:\n„LENA“: Es gibt "
                                  "schon ein Kind mit dem Namen „lena“.");
}

// Qt's own buttons and menus speak German like Kalumo's windows.
TEST_F(ManageTest, QtsOwnTextsAreGerman) {
    QStringList buttons;
    BoxWatcher boxes([&](QWidget* box, const test::SeenBox&) {
        for (auto* b : box->findChildren<QPushButton*>())
            buttons << b->text();
        BoxWatcher::pressEscape(box);
    });
    ui::ManageDialog dialog(account);
    dialog.show();
    QPushButton* add = buttonNamed(&dialog, QStringLiteral("Kind &hinzufügen …"));
    ASSERT_NE(add, nullptr);
    add->click();
    EXPECT_TRUE(buttons.contains(QStringLiteral("&Abbrechen")) ||
                buttons.contains(QStringLiteral("Abbrechen")))
        << buttons.join(u',').toStdString();
    EXPECT_FALSE(buttons.contains(QStringLiteral("Cancel")) ||
                 buttons.contains(QStringLiteral("&Cancel")));

    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList entries;
    for (QAction* a : menu->actions())
        entries << a->text();
    EXPECT_TRUE(entries.join(u',').contains(QStringLiteral("Rückgängig")))
        << entries.join(u',').toStdString();
}

TEST_F(ManageTest, AWrongPasswordIsAskedAgain) {
    const QStringList typed{"falsch", QString::fromUtf8(test::kBuildPassword)};
    int asked = 0;
    BoxWatcher boxes([&](QWidget* box, const test::SeenBox& seen) {
        if (seen.kind == QStringLiteral("passwordDialog"))
            box->findChild<QLineEdit*>()->setText(typed.value(asked++));
        BoxWatcher::pressEnter(box);
    });
    EXPECT_TRUE(ui::askTeacherPassword(nullptr, account.password()));
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.seen[1].text, "Das Passwort stimmt nicht. Bitte noch einmal.");

    // An administrator's file that cannot be used is told, not taken for a typo.
    std::filesystem::create_directories(dir.file("etc"));
    dir.write("etc/lehrer-passwort", "kaputt\n");
    asked = 0;
    boxes.seen.clear();
    EXPECT_FALSE(ui::askTeacherPassword(nullptr, account.password()));
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].kind, "errorBox");
    EXPECT_TRUE(boxes.seen[1].text.startsWith("Das Lehrerpasswort kann nicht geprüft werden"));
}

TEST(SessionTest, AChildAlreadyPractisingIsToldAndNoWindowOpens) {
    TempDir dir;
    profiles::FolderLock other(dir.path());
    ASSERT_EQ(other.take(), profiles::FolderLock::Outcome::Taken);
    BoxWatcher boxes;
    const test::FakeClock clock;
    ui::Session session(dir.path(), "Anna",
                        Environment{clock, TimeFormatter("%x", "%X"), currentDirectory,
                                    std::make_shared<ChildFolder>(dir.path())},
                        [](std::string_view) { return false; });
    EXPECT_FALSE(session.open());
    EXPECT_EQ(session.window(), nullptr);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.seen[0].text.startsWith("„Anna“ übt gerade schon mit Kalumo"));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{".kalumo-sperre"});
}

// The window gone is the child free: a start right after "Beenden" opens the
// child without a word, while this process is still ending.
TEST(SessionTest, AChildIsFreeTheMomentTheWindowCloses) {
    TempDir dir;
    profiles::seed(dir.path(), test::kStartingFiles);
    const test::FakeClock clock;
    auto open = [&] {
        return std::make_unique<ui::Session>(
            dir.path(), "Anna",
            Environment{clock, TimeFormatter("%x", "%X"), currentDirectory,
                        std::make_shared<ChildFolder>(dir.path(), test::kStartingFiles)},
            [](std::string_view) { return false; });
    };
    BoxWatcher boxes;
    const auto first = open();
    ASSERT_TRUE(first->open());
    first->window()->Button3Click();
    for (int i = 0; i < 600 && first->window()->timerOn(); ++i)
        first->window()->Timer1Timer();
    ASSERT_TRUE(first->window()->Result.visible) << "the result in the window";
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(profiles::FolderLock::heldBySomeone(dir.path()));
    first->window()->WeiterClick();
    first->window()->Button1Click();
    EXPECT_FALSE(profiles::FolderLock::heldBySomeone(dir.path()));
    const auto second = open();
    EXPECT_TRUE(second->open());
    EXPECT_TRUE(boxes.seen.empty()) << "a word about a busy child";
}

// A pupil removes the lock file while Anna plays: the window takes it again;
// when a second window has taken it meanwhile, the teacher finds a note.
TEST(SessionTest, ALockRemovedDuringAGameIsTakenAgainOrNotedForTheTeacher) {
    TempDir dir;
    profiles::seed(dir.path(), test::kStartingFiles);
    const test::FakeClock clock;
    BoxWatcher boxes;
    ui::Session session(
        dir.path(), "Anna",
        Environment{clock, TimeFormatter("%x", "%X"), currentDirectory,
                    std::make_shared<ChildFolder>(dir.path(), test::kStartingFiles)},
        [](std::string_view) { return false; });
    ASSERT_TRUE(session.open());
    session.window()->Button3Click();

    std::filesystem::remove(dir.file(".kalumo-sperre"));
    EXPECT_FALSE(profiles::FolderLock::heldBySomeone(dir.path()));
    session.checkLockNow();
    EXPECT_TRUE(profiles::FolderLock::heldBySomeone(dir.path())) << "not taken again";
    EXPECT_FALSE(dir.exists("hinweise.txt"));

    std::filesystem::remove(dir.file(".kalumo-sperre"));
    profiles::FolderLock other(dir.path());
    ASSERT_EQ(other.take(), profiles::FolderLock::Outcome::Taken);
    session.checkLockNow();
    EXPECT_FALSE(dir.exists("hinweise.txt")) << "told once this window's game is saved";
    for (int i = 0; i < 600 && session.window()->timerOn(); ++i)
        session.window()->Timer1Timer();
    EXPECT_NE(dir.read("resultate.txt").find(" Uhr: Zeit: "), std::string::npos)
        << "the game is saved all the same";
    const std::string note = dir.read("hinweise.txt");
    EXPECT_NE(note.find("„Anna“ in zwei Kalumo-Fenstern zugleich geöffnet"), std::string::npos);
    EXPECT_NE(note.find("Beide Spiele sind gespeichert."), std::string::npos) << note;
}

} // namespace
} // namespace kalumo
