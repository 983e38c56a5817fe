// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "boxwatcher.h"
#include "classhomes.h"
#include "manage.h"
#include "tempdir.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo {
namespace {

using test::BoxWatcher;
using test::TempDir;

// The management of a class from homes: the pupils found, in German order,
// with what the teacher needs to know of each, and only the buttons that fit
// accounts the school's administration keeps.
TEST(ManageHomesTest, ListsThePupilsAndOffersWhatFitsAccounts) {
    if (::geteuid() != 0) GTEST_SKIP() << "homes owned by pupils need root to lay out";
    TempDir dir;
    profiles::Account account;
    account.places = {dir.file("data"), dir.file("config"), dir.file("cache")};
    account.passwordFiles = {dir.file("etc/lehrer-passwort"), dir.file("config/lehrer-passwort")};
    account.classHomes = profiles::ClassHomes{dir.file("5a"), "", ""};
    struct Home {
        const char* folder;
        uid_t uid;
        const char* plant; // what stands at its Kalumo folder
    } homes[] = {{"zoe", 4601, "folder"}, {"anton", 4602, ""}, {"emil", 4603, "link"}};
    for (const auto& h : homes) {
        const std::string home = dir.file(std::string("5a/") + h.folder);
        std::filesystem::create_directories(home);
        ASSERT_EQ(::chown(home.c_str(), h.uid, h.uid), 0);
        if (std::string_view(h.plant) == "folder")
            std::filesystem::create_directory(home + "/Kalumo");
        else if (std::string_view(h.plant) == "link")
            std::filesystem::create_directory_symlink("/etc", home + "/Kalumo");
    }
    BoxWatcher boxes;
    ui::ManageDialog dialog(account);
    QStringList shown;
    for (int i = 0; i < dialog.list()->count(); ++i)
        shown << dialog.list()->item(i)->text();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], "anton – noch nicht gespielt");
    EXPECT_EQ(shown[1], "emil – nicht lesbar");
    EXPECT_TRUE(dialog.list()->item(1)->toolTip().contains("Verknüpfung"))
        << "the reason is told beside the entry";
    EXPECT_EQ(shown[2], "zoe");
    EXPECT_TRUE(boxes.seen.empty());

    struct Button {
        const char* text;
        bool offered;
    } buttons[] = {
        {"Kind &hinzufügen …", false},
        {"&Mehrere hinzufügen …", false},
        {"&Umbenennen …", false},
        {"&Entfernen …", false},
        {"Entfernte en&dgültig löschen …", false},
        {"Einstellungen für a&lle …", true},
        {"Sperre &aufheben …", true},
        {"&Zusatzzeit neu messen", true},
        {"&Passwort ändern …", true},
    };
    for (const auto& b : buttons) {
        QPushButton* found = nullptr;
        for (auto* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QString::fromUtf8(b.text)) found = button;
        ASSERT_NE(found, nullptr) << b.text;
        EXPECT_EQ(found->isVisibleTo(&dialog), b.offered) << b.text;
    }
    bool named = false;
    for (auto* label : dialog.findChildren<QLabel*>())
        named = named || label->text().contains(QString::fromStdString(dir.file("5a")));
    EXPECT_TRUE(named) << "the management names the folder of the homes";
}

} // namespace
} // namespace kalumo
