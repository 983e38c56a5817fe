// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "errorof.h"
#include "errors.h"
#include "ownfolder.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo::profiles {
namespace {

using test::errorOf;
using test::TempDir;

constexpr gid_t kPupils = 4100;
constexpr gid_t kTeachers = 4200;

Groups groupsOf(std::vector<gid_t> member) {
    return {std::move(member), [](const std::string& name) -> std::optional<gid_t> {
                if (name == "schueler") return kPupils;
                if (name == "lehrer") return kTeachers;
                return std::nullopt;
            }};
}

const Self kLena{"/home/3a/lena", "lena", "/tmp/work"};

// Who decides between a class folder, an own folder and neither.
TEST(OwnFolderTest, WhoNamesTheFolder) {
    TempDir dir;
    const ConfigFiles files{dir.file("etc.conf"), dir.file("user.conf")};
    enum Kind { None, Class, Own };
    struct Case {
        const char* who;
        Named named;
        std::string system, user; // "" for a file that is not there
        std::vector<gid_t> groups;
        Kind kind;
        std::string folder, file;
        bool administrators;
    } cases[] = {
        {"nobody", {}, "", "", {}, None, "", "", false},
        {"the user",
         {},
         "",
         "eigener-ordner=Kalumo\n",
         {},
         Own,
         "/home/3a/lena/Kalumo",
         files.user,
         false},
        {"the administrator, the server's home apart",
         {},
         "eigener-ordner=/media/%u/home/Kalumo\n",
         "",
         {},
         Own,
         "/media/lena/home/Kalumo",
         files.system,
         true},
        {"the administrator, for a pupil",
         {},
         "eigener-ordner=~/K\nschueler-gruppe=schueler\n",
         "",
         {kTeachers, kPupils},
         Own,
         "/home/3a/lena/K",
         files.system,
         true},
        {"not for a teacher",
         {},
         "eigener-ordner=~/K\nschueler-gruppe=schueler\n",
         "",
         {kTeachers},
         None,
         "",
         "",
         false},
        {"a teacher's own class folder",
         {},
         "eigener-ordner=K\nschueler-gruppe=schueler\n",
         "klassenordner=/srv/3a\n",
         {kTeachers},
         Class,
         "/srv/3a",
         "",
         false},
        {"a teacher's own folder",
         {},
         "eigener-ordner=K\nschueler-gruppe=schueler\n",
         "eigener-ordner=Meins\n",
         {kTeachers},
         Own,
         "/home/3a/lena/Meins",
         files.user,
         false},
        {"the administrator's class folder over the user's own",
         {},
         "klassenordner=/srv/3a\n",
         "eigener-ordner=Kalumo\n",
         {},
         Class,
         "/srv/3a",
         "",
         false},
        {"the administrator's own over the user's class folder",
         {},
         "eigener-ordner=Kalumo\n",
         "klassenordner=/srv/3a\n",
         {},
         Own,
         "/home/3a/lena/Kalumo",
         files.system,
         true},
        {"--own-folder relative to the working directory",
         {"", "ich/Kalumo/"},
         "klassenordner=/srv/3a\n",
         "",
         {},
         Own,
         "/tmp/work/ich/Kalumo",
         "",
         false},
        {"--own-folder as given",
         {"", "/x/Kalumo"},
         "eigener-ordner=Kalumo\n",
         "",
         {},
         Own,
         "/x/Kalumo",
         "",
         false},
        {"--children-folder over the administrator's own",
         {"/k", ""},
         "eigener-ordner=Kalumo\n",
         "",
         {},
         Class,
         "/k",
         "",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        std::filesystem::remove(files.system);
        std::filesystem::remove(files.user);
        if (!c.system.empty()) dir.write("etc.conf", c.system);
        if (!c.user.empty()) dir.write("user.conf", c.user);
        const auto found = findPlacement(c.named, files, groupsOf(c.groups), kLena);
        EXPECT_EQ(found.classFolder.has_value(), c.kind == Class);
        EXPECT_EQ(found.ownFolder.has_value(), c.kind == Own);
        if (found.classFolder) {
            EXPECT_EQ(found.classFolder->folder, c.folder);
        }
        if (!found.ownFolder) continue;
        EXPECT_EQ(found.ownFolder->folder, c.folder);
        EXPECT_EQ(found.ownFolder->file, c.file);
        EXPECT_EQ(found.ownFolder->administrators, c.administrators);
    }
}

// Each mistake names the file to mend, and none is passed over because
// something else decides.
TEST(OwnFolderTest, MistakesNameTheirFile) {
    TempDir dir;
    const ConfigFiles files{dir.file("etc.conf"), dir.file("user.conf")};
    const std::string sys = "„" + files.system + "“", usr = "„" + files.user + "“";
    struct Case {
        Named named;
        std::string system, user;
        Self self;
        std::vector<std::string> told;
    } cases[] = {
        {{},
         "klassenordner=/srv/3a\neigener-ordner=Kalumo\n",
         "",
         kLena,
         {sys, "klassenordner", "eigener-ordner"}},
        {{"/k", ""}, "", "eigener-ordner=Kalumo\nklassenordner=/srv/3a\n", kLena, {usr}},
        {{}, "", "schueler-gruppe=schueler\n", kLena, {usr, sys, "schueler-gruppe"}},
        {{"", "/x"},
         "eigener-ordner=K\nschueler-gruppe=klasse9z\n",
         "",
         kLena,
         {"„klasse9z“", sys}},
        {{"/k", "/x"}, "", "", kLena, {"--children-folder", "--own-folder"}},
        {{}, "eigener-ordner=/media/%u/Kalumo\n", "", {"/home/x", "", "/"}, {"%u"}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(files.system);
        std::filesystem::remove(files.user);
        if (!c.system.empty()) dir.write("etc.conf", c.system);
        if (!c.user.empty()) dir.write("user.conf", c.user);
        const auto told = errorOf([&] { findPlacement(c.named, files, groupsOf({}), c.self); });
        SCOPED_TRACE(c.system + c.user);
        ASSERT_NE(told, "");
        for (const auto& part : c.told)
            EXPECT_NE(told.find(part), std::string::npos) << told << " lacks " << part;
    }
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Only the last folder is made, and never on a local disk for the
// administrator's key; the user's and the command line's may be local.
TEST(OwnFolderTest, OnlyTheLastFolderIsMade) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("home/lena"));
    const auto network = [](bool answer) {
        return [answer](const std::string&) { return answer; };
    };
    struct Case {
        std::string folder;
        bool administrators, onNetwork;
        std::string told; // "" when it is made
    } cases[] = {
        {"home/lena/Kalumo", false, false, ""},
        {"home/lena/Schule", true, true, ""},
        {"home/lena/Lokal", true, false, "zurückgesetzt"},
        // A family's or a typed folder is simply not there: no school's server.
        {"home/mia/Kalumo", false, true,
         "“ (eigener-ordner in „/etc/kalumo/kalumo.conf“, Zeile 2) kann nicht angelegt werden: "
         "der Ordner „" +
             dir.file("home/mia") +
             "“ fehlt (die Datei oder der Ordner ist nicht "
             "(mehr) da). Kalumo legt keine fehlenden Ordner darüber an; bitte den Pfad prüfen."},
        {"home/mia/Kalumo", true, true,
         "Der persönliche Ordner auf dem Schulserver ist nicht erreichbar: „" +
             dir.file("home/mia") + "“ fehlt"},
        {"home/lena/Kalumo/a/b", false, true, "kann nicht angelegt werden: der Ordner „"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const OwnFolder own{dir.file(c.folder), "/etc/kalumo/kalumo.conf", c.administrators,
                            "eigener-ordner in „/etc/kalumo/kalumo.conf“, Zeile 2"};
        const auto told = errorOf([&] { makeOwnFolder(own, network(c.onNetwork)); });
        if (c.told.empty()) {
            EXPECT_EQ(told, "");
            EXPECT_TRUE(std::filesystem::is_directory(own.folder));
            EXPECT_EQ(errorOf([&] { makeOwnFolder(own, network(c.onNetwork)); }), "");
            continue;
        }
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        EXPECT_FALSE(std::filesystem::exists(own.folder));
        if (c.administrators && !c.onNetwork) {
            EXPECT_NE(told.find("Die Schul-IT sollte eigener-ordner in „/etc/kalumo/kalumo.conf“, "
                                "Zeile 2 prüfen."),
                      std::string::npos)
                << told;
        }
        if (!c.administrators) {
            EXPECT_EQ(told.find("Schulserver"), std::string::npos) << told;
            EXPECT_EQ(told.find("Netzlaufwerk"), std::string::npos) << told;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("home/mia")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("home/lena/Kalumo/a")));
    dir.write("home/lena/datei", "x");
    EXPECT_NE(errorOf([&] {
                  makeOwnFolder({dir.file("home/lena/datei"), "", false}, network(true));
              }),
              "");
}

// The owner's bits and the home's group bits, whatever the umask; never any
// for others.
TEST(OwnFolderTest, TheFolderTakesTheHomesGroupBits) {
    TempDir dir;
    const mode_t umask = ::umask(077);
    struct Case {
        mode_t home, folder;
    } cases[] = {{0700, 0700}, {0750, 0750}, {0770, 0770}, {0777, 0770}, {02770, 0770}};
    for (const auto& c : cases) {
        const std::string home = dir.file("h" + std::to_string(c.home));
        std::filesystem::create_directory(home);
        ::chmod(home.c_str(), c.home);
        makeOwnFolder({home + "/Kalumo", "", false}, [](const std::string&) { return false; });
        EXPECT_EQ(modeOf(home + "/Kalumo") & 0777, c.folder) << std::oct << c.home;
    }
    ::umask(umask);
}

TEST(OwnFolderTest, AFolderThatDoesNotAnswerIsGivenUp) {
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    TempDir dir;
    const OwnFolder own{dir.file("Kalumo"), "/etc/kalumo/kalumo.conf", true};
    const auto told = errorOf([&] {
        makeOwnFolderWithin(own, std::chrono::milliseconds(50), [released](const std::string&) {
            released.wait(); // blocks as a hung mount would
            return false;
        });
    });
    EXPECT_EQ(told, "Der eigene Ordner „" + own.folder +
                        "“ antwortet nicht. Bitte prüfen, ob der Computer mit dem Schulserver "
                        "verbunden ist, und Kalumo dann neu starten.");
    // Released, the worker finds a local disk and makes nothing in the
    // folder about to be removed.
    release->set_value();
}

// The process's own groups, and a name the group database does not know.
TEST(OwnFolderTest, TheProcessGroupsAreAsked) {
    const Groups groups = processGroups();
    EXPECT_NE(std::find(groups.member.begin(), groups.member.end(), ::getegid()),
              groups.member.end());
    EXPECT_EQ(groups.named("root"), std::optional<gid_t>(0));
    EXPECT_EQ(groups.named("kalumo-keine-gruppe"), std::nullopt);
}

// The local disk is told from a server's share; /proc is never one.
TEST(OwnFolderTest, ALocalFileSystemIsNoServer) {
    EXPECT_FALSE(onNetworkFileSystem("/proc"));
    EXPECT_FALSE(onNetworkFileSystem("/no/such/folder"));
}

} // namespace
} // namespace kalumo::profiles
