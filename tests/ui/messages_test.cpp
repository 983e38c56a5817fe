// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// What the windows tell, and to whom: a child's boxes carry no path and no
// adult's notice, an empty class says how children are added, the
// management names its class and hints at the first password without ever
// showing or saying it.

#include "boxwatcher.h"
#include "children.h"
#include "chooser.h"
#include "driver.h"
#include "lock.h"
#include "manage.h"
#include "notes.h"
#include "password.h"
#include "session.h"
#include "tempdir.h"
#include "testpassword.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace kalumo {
namespace {

using test::BoxWatcher;
using test::TempDir;

const QString kFirstHint = QStringLiteral("Noch das erste Passwort der Installation. Bitte jetzt "
                                          "ändern.");

// Every text a window shows or gives a screen reader, its own and its
// controls'.
QStringList textsOf(QWidget* window) {
    QStringList texts{window->windowTitle(), window->accessibleName(),
                      window->accessibleDescription()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        texts << w->accessibleName() << w->accessibleDescription() << w->toolTip();
        if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
        if (auto* button = qobject_cast<QPushButton*>(w)) texts << button->text();
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w))
            texts << a->text(QAccessible::Name) << a->text(QAccessible::Description);
    }
    return texts;
}

QLabel* labelHolding(QWidget* window, const QString& part) {
    for (auto* label : window->findChildren<QLabel*>())
        if (label->text().contains(part)) return label;
    return nullptr;
}

// A pupil alone at a computer, on a mount whose locks do not reach other
// computers (a FUSE home), gets no adult's box before the game: the notice
// goes once into the teacher's notes. A child chosen in a class keeps the box.
TEST(ChildBoxesTest, AWeakerLockIsNotedForTheTeacherNotBoxedForAPupil) {
    struct Case {
        const char* what;
        bool pupilAlone;
        std::size_t boxes, notes; // after two games' starts
    } cases[] = {
        {"a pupil's own folder", true, 0, 1},
        {"a child of the chooser", false, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        profiles::seed(dir.path(), test::kStartingFiles);
        const test::FakeClock clock;
        profiles::LockWorld world;
        world.mount = [](const std::string&) { return profiles::MountLocks{false, false}; };
        BoxWatcher boxes;
        for (int start = 0; start < 2; ++start) {
            ui::Session session(
                dir.path(), "Anna",
                Environment{clock, TimeFormatter("%x", "%X"), currentDirectory,
                            std::make_shared<ChildFolder>(dir.path(), test::kStartingFiles)},
                [](std::string_view) { return false; }, world);
            if (c.pupilAlone) session.noticesToTeacher();
            ASSERT_TRUE(session.open());
            ASSERT_NE(session.window(), nullptr);
            EXPECT_TRUE(session.window()->isVisible());
            session.window()->Button1Click();
        }
        EXPECT_EQ(boxes.seen.size(), c.boxes);
        const std::string notes = readNotes(ChildFolder(dir.path())).text;
        const std::string notice =
            profiles::lockNotice(profiles::FolderLock::Outcome::TakenByFile, dir.path());
        std::size_t count = 0;
        for (auto at = notes.find(notice); at != std::string::npos; at = notes.find(notice, at + 1))
            ++count;
        EXPECT_EQ(count, c.notes) << notes;
        for (const auto& box : boxes.seen)
            EXPECT_EQ(box.text.toStdString(), notice);
    }
}

// The box of a child already practising elsewhere names no folder; the
// program started in a folder still names its own.
TEST(ChildBoxesTest, TheAlreadyPractisingBoxShowsAChildNoPath) {
    for (const char* name : {"Anna", ""}) {
        SCOPED_TRACE(name);
        TempDir dir;
        profiles::FolderLock other(dir.path());
        ASSERT_EQ(other.take(), profiles::FolderLock::Outcome::Taken);
        BoxWatcher boxes;
        const test::FakeClock clock;
        ui::Session session(dir.path(), name,
                            Environment{clock, TimeFormatter("%x", "%X"), currentDirectory,
                                        std::make_shared<ChildFolder>(dir.path())},
                            [](std::string_view) { return false; });
        EXPECT_FALSE(session.open());
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text.contains(QString::fromStdString(dir.path())), *name == '\0')
            << boxes.seen[0].text.toStdString();
        EXPECT_FALSE(boxes.seen[0].text.contains(u'/') && *name != '\0');
    }
}

// An empty class asks nobody "Wer übt heute?": it says how children are
// added, and the keyboard stands on the way there. Children added, the
// question is back.
TEST(ChildBoxesTest, AnEmptyClassSaysHowToAddChildren) {
    int managed = 0;
    ui::Chooser chooser([](const profiles::Child&) {}, [&] { ++managed; });
    chooser.setChildren({});
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    EXPECT_EQ(chooser.windowTitle(), "Noch keine Kinder");
    EXPECT_EQ(chooser.accessibleName(), "Noch keine Kinder");
    EXPECT_FALSE(labelHolding(&chooser, QStringLiteral("Wer übt heute?")));
    ASSERT_TRUE(labelHolding(&chooser, QStringLiteral("Noch keine Kinder")));
    EXPECT_TRUE(labelHolding(&chooser, QStringLiteral("Noch keine Kinder"))->isVisible());
    ASSERT_TRUE(chooser.emptyHint()->isVisible());
    EXPECT_EQ(chooser.emptyHint()->text(),
              "Die Lehrkraft fügt die Kinder unter „Kinder und Passwort verwalten“ hinzu (mit "
              "dem Lehrerpasswort, dann „Kind hinzufügen“ oder „Mehrere hinzufügen“).");
    // Heard as words: nothing a synthesizer would read out as a sign.
    for (const QString& spoken : {chooser.emptyHint()->accessibleName(),
                                  chooser.manageButton()->accessibleDescription()}) {
        EXPECT_FALSE(spoken.isEmpty());
        for (const QChar sign : QStringLiteral(":-/();–"))
            EXPECT_FALSE(spoken.contains(sign)) << spoken.toStdString();
    }
    EXPECT_EQ(QApplication::focusWidget(), chooser.manageButton());
    EXPECT_EQ(chooser.manageButton()->accessibleDescription(),
              "Noch keine Kinder. Die Lehrkraft fügt sie hier hinzu, mit dem Lehrerpasswort.");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(managed, 1);

    chooser.setChildren({{"Anna", "/k/anna"}});
    EXPECT_TRUE(labelHolding(&chooser, QStringLiteral("Wer übt heute?")));
    EXPECT_EQ(chooser.windowTitle(), "Wer übt heute?");
    EXPECT_FALSE(chooser.emptyHint()->isVisible());
    EXPECT_EQ(chooser.manageButton()->accessibleDescription(), "Fragt nach dem Lehrerpasswort");
}

class ManageTextsTest : public testing::Test {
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
    }
    void setPassword(const std::string& typed) {
        std::filesystem::create_directories(dir.file("config"));
        dir.write("config/lehrer-passwort", profiles::hashPassword(typed) + "\n");
    }
};

// The hint shows, and is a label a screen reader says when the window
// opens, only while the first password holds; the password itself is
// nowhere in the window.
TEST_F(ManageTextsTest, TheFirstPasswordIsHintedNeverShown) {
    account.children().prepare("lena");
    const std::string first = test::kBuildPassword;
    const bool published = first == profiles::kPublishedPassword;
    struct Case {
        const char* what;
        std::optional<std::string> file; // the user's password file, none when not there
        bool hinted;
    } cases[] = {
        {"a new installation", std::nullopt, true},
        {"its own password", "Tafel 7", false},
        // Only the published first password is known to look for in a file.
        {"set back to the first", first, published},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.file("config"));
        if (c.file) setPassword(*c.file);
        ui::ManageDialog dialog(account);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QLabel* hint = dialog.findChild<QLabel*>(QStringLiteral("firstPassword"));
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->isVisible(), c.hinted);
        EXPECT_EQ(hint->text(), kFirstHint);
        EXPECT_EQ(hint->accessibleName(), kFirstHint);
        for (const QString& text : textsOf(&dialog))
            EXPECT_FALSE(text.contains(QString::fromStdString(first))) << text.toStdString();
    }
}

// Changing the first password takes the hint away at once.
TEST_F(ManageTextsTest, TheHintGoesWithTheFirstPassword) {
    account.children().prepare("lena");
    BoxWatcher boxes;
    ui::ManageDialog dialog(account);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLabel* hint = dialog.findChild<QLabel*>(QStringLiteral("firstPassword"));
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->isVisible());
    EXPECT_FALSE(dialog.changePassword(QString::fromUtf8(test::kBuildPassword), "kurz", "kurz"));
    EXPECT_TRUE(hint->isVisible()) << "a refused change keeps it";
    EXPECT_TRUE(
        dialog.changePassword(QString::fromUtf8(test::kBuildPassword), "Tafel 7", "Tafel 7"));
    EXPECT_FALSE(hint->isVisible());
    for (const auto& box : boxes.seen)
        EXPECT_FALSE(box.text.contains(QString::fromUtf8(test::kBuildPassword)));
}

// The management names the class it manages and the class's folder; a
// screen reader hears the class without the path.
TEST_F(ManageTextsTest, TheManagementNamesTheClassAndItsFolder) {
    const std::string folder = dir.file("srv/klassen/3a");
    std::filesystem::create_directories(folder + "/kinder");
    struct Case {
        std::string name, shown, spoken;
    } cases[] = {
        {"3a", "Klasse „3a“ im Klassenordner " + folder + ". Entfernte Kinder liegen",
         "Klasse 3a. "},
        {"", "Die Kinder des Klassenordners " + folder + ". Entfernte Kinder liegen",
         "Die Kinder eines Klassenordners. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        account.classFolder = profiles::ClassFolder{folder, c.name, "--children-folder"};
        ui::ManageDialog dialog(account);
        QLabel* where = labelHolding(&dialog, QStringLiteral("Entfernte Kinder"));
        ASSERT_NE(where, nullptr);
        EXPECT_TRUE(where->text().startsWith(QString::fromStdString(c.shown)))
            << where->text().toStdString();
        EXPECT_TRUE(where->accessibleName().startsWith(QString::fromStdString(c.spoken)))
            << where->accessibleName().toStdString();
        EXPECT_FALSE(where->accessibleName().contains(u'/'));
    }
    // A folder too long for the window is shown by its ends.
    const std::string deep = dir.file(std::string(100, 'a') + "/" + std::string(100, 'b') + "/" +
                                      std::string(100, 'c'));
    std::filesystem::create_directories(deep + "/kinder");
    account.classFolder = profiles::ClassFolder{deep, "3a", "--children-folder"};
    {
        ui::ManageDialog dialog(account);
        QLabel* where = labelHolding(&dialog, QStringLiteral("Entfernte Kinder"));
        ASSERT_NE(where, nullptr);
        EXPECT_TRUE(where->text().startsWith(
            QString::fromStdString("Klasse „3a“ im Klassenordner " + deep.substr(0, 52) + "…" +
                                   deep.substr(deep.size() - 27) + ". ")))
            << where->text().toStdString();
        EXPECT_LT(where->text().size(), 300);
    }
    // An account's own children belong to no class.
    account.classFolder.reset();
    ui::ManageDialog own(account);
    QLabel* where = labelHolding(&own, QStringLiteral("Entfernte Kinder"));
    ASSERT_NE(where, nullptr);
    EXPECT_TRUE(where->text().startsWith(QStringLiteral("Entfernte Kinder liegen")));
}

} // namespace
} // namespace kalumo
