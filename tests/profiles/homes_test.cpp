// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "classconfig.h"
#include "errorof.h"
#include "errors.h"
#include "homes.h"

#include <gtest/gtest.h>
#include <map>

using namespace kalumo;
using namespace kalumo::profiles;
using kalumo::test::errorOf;

namespace {} // namespace

// Where a pupil's folder lies, and where a teacher finds it in each home.
TEST(HomesTest, OwnFolderForms) {
    // Each value passes through the check, the path for the pupil lena, and the part a teacher
    // looks for inside each home. With "/media/%u/home/Kalumo" the %u becomes lena in the pupil's
    // path, while the teacher's part is what follows the %u component: home/Kalumo. Doubled and
    // trailing slashes drop out of both.
    struct Case {
        std::string value, path, inHome;
    } cases[] = {
        {"Kalumo", "/home/3a/lena/Kalumo", "Kalumo"},
        {"Schule/Kalumo/", "/home/3a/lena/Schule/Kalumo", "Schule/Kalumo"},
        {"~/Kalumo", "/home/3a/lena/Kalumo", "Kalumo"},
        {"/media/%u/home/Kalumo", "/media/lena/home/Kalumo", "home/Kalumo"},
        {"/srv//%u/Kalumo", "/srv/lena/Kalumo", "Kalumo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ownFolderProblem(c.value), "") << c.value;
        EXPECT_EQ(ownFolderPath(c.value, "/home/3a/lena", "lena"), c.path) << c.value;
        EXPECT_EQ(folderInHome(c.value), c.inHome) << c.value;
    }
    // An empty value, which ownFolderProblem refuses as a setting, still yields a folder name
    // here.
    EXPECT_EQ(folderInHome(""), "Kalumo");
    // The %u is only part of a component here, so no component marks where the home ends, and the
    // call must throw.
    EXPECT_NE(errorOf([] { folderInHome("/media/home-%u/Kalumo"); }), "");
}

// Nothing a key says may lead out of the home or be one folder for all.
TEST(HomesTest, RefusedOwnFolders) {
    // "~/" and "/" name no folder, "/srv/kalumo" lacks %u and would be the same for each pupil,
    // and the rest contain a dot component.
    for (const char* value : {"", "~/", "/", "/srv/kalumo", "../lena/Kalumo", "Kalumo/..",
                              "~/./Kalumo", "/media/%u/../x"})
        EXPECT_NE(ownFolderProblem(value), "") << value;
    // The login replaces %u, so one that is empty, climbs, adds a level or is a placeholder itself
    // would change the path's shape.
    for (const char* login : {"", "..", "a/b", "%u"})
        EXPECT_NE(errorOf([&] { ownFolderPath("/media/%u/Kalumo", "/home/x", login); }), "")
            << login;
    // Without %u the login does not matter.
    EXPECT_EQ(ownFolderPath("Kalumo", "/home/x", ""), "/home/x/Kalumo");
}

TEST(HomesTest, ConfigKeys) {
    // Blanks around the equals sign are dropped, and "~" is kept as written: ownFolderPath expands
    // it later.
    const auto v = parseConfig("eigener-ordner = ~/Kalumo\nschueler-gruppe=schueler\n"
                               "klassen-homes=/srv/homes/3a\n",
                               "kalumo.conf");
    EXPECT_EQ(v.eigenerOrdner, "~/Kalumo");
    EXPECT_EQ(v.schuelerGruppe, "schueler");
    EXPECT_EQ(v.klassenHomes, "/srv/homes/3a");
    // The parser itself refuses these values: own folders by the rules above, a group that is
    // empty or contains a blank, and class homes without a leading slash.
    for (const char* text :
         {"eigener-ordner=../x\n", "eigener-ordner=/srv/kalumo\n", "schueler-gruppe=\n",
          "schueler-gruppe=a b\n", "klassen-homes=homes/3a\n"})
        EXPECT_NE(errorOf([&] { parseConfig(text, "kalumo.conf"); }), "") << text;
}

// The full name up to its first comma, else the login, else the home's name.
TEST(HomesTest, PupilNames) {
    // Account 1003 has nothing before its first comma, so its login counts. 1004 has no login and
    // only a control character as its name, so the folder's name counts.
    const std::map<uid_t, AccountEntry> accounts{
        {1001, {"lena", "Lena Schmidt,Raum 3,,"}},
        {1002, {"ben", ""}},
        {1003, {"tom", ",,,"}},
        {1004, {"", "\x01"}},
    };
    const AccountLookup lookup = [&](uid_t uid) -> std::optional<AccountEntry> {
        const auto it = accounts.find(uid);
        if (it == accounts.end()) return std::nullopt;
        return it->second;
    };
    // Uid 2000 has no account. With a folder name that name is shown, and without one the last
    // resort is "Kind".
    struct Case {
        uid_t uid;
        std::string folder, name;
    } cases[] = {
        {1001, "lena", "Lena Schmidt"}, {1002, "b", "ben"},   {1003, "t", "tom"},
        {1004, "jonas", "jonas"},       {2000, "mia", "mia"}, {2000, "", "Kind"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pupilName(c.uid, c.folder, lookup), c.name) << c.uid;
    EXPECT_EQ(pupilName(0, "x", systemAccounts()), "root");
}
