// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "classconfig.h"
#include "classhomes.h"
#include "errorof.h"
#include "errors.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <sys/stat.h>

namespace kalumo::profiles {
namespace {

using test::errorOf;
using test::TempDir;
using namespace std::chrono_literals;

TEST(ClassConfigTest, KeyValueLinesWithComments) {
    const auto v =
        parseConfig("\xEF\xBB\xBF# Klasse 3a\r\n\n  klassenordner = /srv/klassen/3a/kalumo  \n"
                    "klasse=3a\n",
                    "kalumo.conf");
    EXPECT_EQ(v.klassenordner, "/srv/klassen/3a/kalumo");
    EXPECT_EQ(v.klasse, "3a");

    struct Case {
        std::string text, error;
    } cases[] = {
        {"klassenordner /srv/3a\n", "Zeile 1 hat nicht die Form schlüssel=wert."},
        {"# gut\nklassenordner=srv/3a\n",
         "Zeile 2: der Klassenordner muss ein absoluter Pfad sein."},
        {"ordner=/srv/3a\n", "Zeile 1: unbekannter Schlüssel „ordner“ (bekannt sind klassenordner, "
                             "klasse, eigener-ordner, "
                             "schueler-gruppe und klassen-homes)."},
        {"klasse=3\xE4\n", "sie ist nicht in UTF-8 geschrieben."},
        // An empty value would mean "not set": a classroom computer would
        // keep its scores locally without a word.
        {"klassenordner=\n",
         "Zeile 1: „klassenordner“ hat keinen Wert. Bitte den Wert eintragen oder die Zeile "
         "löschen."},
        {"klassenordner=/srv/3a\nklasse = \t\n",
         "Zeile 2: „klasse“ hat keinen Wert. Bitte den Wert eintragen oder die Zeile löschen."},
        {"# Homes\nklassen-homes=\n",
         "Zeile 2: „klassen-homes“ hat keinen Wert. Bitte den Wert eintragen oder die Zeile "
         "löschen."},
        {"eigener-ordner=\n",
         "Zeile 1: „eigener-ordner“ hat keinen Wert. Bitte den Wert eintragen oder die Zeile "
         "löschen."},
        {"schueler-gruppe=\n",
         "Zeile 1: „schueler-gruppe“ hat keinen Wert. Bitte den Wert eintragen oder die Zeile "
         "löschen."},
        // A second line would decide silently; the same value twice too.
        {"klassenordner=/srv/3a\n# neu\nklassenordner=/srv/3b\n",
         "Zeile 3: „klassenordner“ steht schon in Zeile 1. Bitte nur eine der beiden Zeilen "
         "stehen lassen."},
        {"klasse=3a\neigener-ordner=Kalumo\n klasse =3a\n",
         "Zeile 3: „klasse“ steht schon in Zeile 1. Bitte nur eine der beiden Zeilen stehen "
         "lassen."},
        {"klassen-homes=/h\n\n\nklassen-homes=/h\n",
         "Zeile 4: „klassen-homes“ steht schon in Zeile 1. Bitte nur eine der beiden Zeilen "
         "stehen lassen."},
        // Quotes are told as such, not as a path that is not absolute.
        {"klassenordner=\"/srv/3a\"\n",
         "Zeile 1: der Wert von „klassenordner“ steht in Anführungszeichen, die Kalumo als Teil "
         "des Werts läse. Bitte ohne Anführungszeichen schreiben: klassenordner=/srv/3a"},
        {"# 3a\nklasse='3a'\n",
         "Zeile 2: der Wert von „klasse“ steht in Anführungszeichen, die Kalumo als Teil des "
         "Werts läse. Bitte ohne Anführungszeichen schreiben: klasse=3a"},
        {"klassen-homes=„/srv/homes/3a“\n",
         "Zeile 1: der Wert von „klassen-homes“ steht in Anführungszeichen, die Kalumo als Teil "
         "des Werts läse. Bitte ohne Anführungszeichen schreiben: klassen-homes=/srv/homes/3a"},
        {"eigener-ordner=\"Kalumo\n",
         "Zeile 1: der Wert von „eigener-ordner“ steht in Anführungszeichen, die Kalumo als Teil "
         "des Werts läse. Bitte ohne Anführungszeichen schreiben: eigener-ordner=Kalumo"},
        {"klassen-homes=srv/homes\n",
         "Zeile 1: der Ordner mit den persönlichen Ordnern der Klasse muss ein absoluter Pfad "
         "sein."},
        // A value pasted by mistake is shown by its ends.
        {"schueler-gruppe=" + std::string(40, 'a') + " " + std::string(4000, 'b') + "\n",
         "Zeile 1: „" + std::string(40, 'a') + " " + std::string(11, 'b') + "…" +
             std::string(27, 'b') + "“ ist kein Gruppenname."},
        {std::string(3000, 'k') + "=1\n",
         "Zeile 1: unbekannter Schlüssel „" + std::string(52, 'k') + "…" + std::string(27, 'k') +
             "“ (bekannt sind klassenordner, klasse, eigener-ordner, schueler-gruppe und "
             "klassen-homes)."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { parseConfig(c.text, "/etc/kalumo/kalumo.conf"); }),
                  "Die Einstellungsdatei „/etc/kalumo/kalumo.conf“ ist fehlerhaft: " + c.error)
            << c.text;
}

// The command line before the administrator's file before the user's.
TEST(ClassConfigTest, WhoNamesTheClassFolder) {
    TempDir dir;
    const ConfigFiles files{dir.file("etc.conf"), dir.file("user.conf")};
    struct Case {
        const char* who;
        std::string commandLine, system, user; // "" for a file that is not there
        std::optional<std::string> folder;
        std::string name;
    } cases[] = {
        {"nobody", "", "", "", std::nullopt, ""},
        {"the user", "", "", "klassenordner=/u\nklasse=privat\n", "/u", "privat"},
        {"the administrator over the user", "", "klassenordner=/s\nklasse=3a\n",
         "klassenordner=/u\n", "/s", "3a"},
        {"an administrator's file without a folder", "", "# leer\n", "klassenordner=/u\n", "/u",
         ""},
        {"the command line over both", "/k", "klassenordner=/s\n", "klassenordner=/u\n", "/k", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        std::filesystem::remove(files.system);
        std::filesystem::remove(files.user);
        if (!c.system.empty()) dir.write("etc.conf", c.system);
        if (!c.user.empty()) dir.write("user.conf", c.user);
        const auto found = findClassFolder(c.commandLine, files);
        ASSERT_EQ(found.has_value(), c.folder.has_value());
        if (!found) continue;
        EXPECT_EQ(found->folder, *c.folder);
        EXPECT_EQ(found->name, c.name);
    }
}

// The teacher's class from homes: the command line first, then the first
// file that names a class at all; a class folder on the command line means
// no homes. The Kalumo folder's place comes from either file.
TEST(ClassConfigTest, WhoNamesTheClassHomes) {
    TempDir dir;
    const ConfigFiles files{dir.file("etc.conf"), dir.file("user.conf")};
    struct Case {
        const char* who;
        std::string commandLine, childrenFolder, system, user;
        std::optional<std::string> folder;
        std::string name, ownFolder;
    } cases[] = {
        {"nobody", "", "", "", "", std::nullopt, "", ""},
        {"the user", "", "", "", "klassen-homes=/h/5a\nklasse=5a\n", "/h/5a", "5a", ""},
        {"the administrator over the user", "", "",
         "klassen-homes=/h/5b\neigener-ordner=Schule/K\n", "klassen-homes=/h/5a\n", "/h/5b", "",
         "Schule/K"},
        {"the administrator's class folder over the user's homes", "", "", "klassenordner=/k\n",
         "klassen-homes=/h/5a\n", std::nullopt, "", ""},
        {"homes beside a class folder in one file", "", "",
         "klassenordner=/k\nklassen-homes=/h/5a\n", "", "/h/5a", "", ""},
        {"the command line over both", "/c/5c", "", "klassen-homes=/h/5b\n",
         "eigener-ordner=~/Kalumo\n", "/c/5c", "", "~/Kalumo"},
        {"a class folder on the command line", "", "/k", "klassen-homes=/h/5b\n", "", std::nullopt,
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        std::filesystem::remove(files.system);
        std::filesystem::remove(files.user);
        if (!c.system.empty()) dir.write("etc.conf", c.system);
        if (!c.user.empty()) dir.write("user.conf", c.user);
        const auto found = findClassHomes(c.commandLine, c.childrenFolder, files);
        ASSERT_EQ(found.has_value(), c.folder.has_value());
        if (!found) continue;
        EXPECT_EQ(found->folder, *c.folder);
        EXPECT_EQ(found->name, c.name);
        EXPECT_EQ(found->ownFolder, c.ownFolder);
    }
    dir.write("etc.conf", "klassen-homes: /h\n");
    EXPECT_NE(errorOf([&] { findClassHomes("/c", "", files); }).find(files.system),
              std::string::npos);
}

// An administrator's file that is there must never be passed over.
TEST(ClassConfigTest, AnUnusableFileIsAnErrorWithItsName) {
    TempDir dir;
    const ConfigFiles files{dir.file("etc/kalumo.conf"), dir.file("user.conf")};
    std::filesystem::create_directories(dir.file("etc"));
    dir.write("user.conf", "klassenordner=/u\n");

    std::filesystem::create_directory(files.system); // a folder where the file belongs
    EXPECT_EQ(errorOf([&] { findClassFolder("", files); }),
              "Kalumo kann die Einstellungsdatei „" + files.system +
                  "“ nicht lesen (das ist ein Ordner).");
    std::filesystem::remove(files.system);
    dir.write("etc/kalumo.conf", "klassenordner: /s\n");
    EXPECT_NE(errorOf([&] { findClassFolder("/k", files); }).find(files.system), std::string::npos)
        << "told even when the command line decides";

    std::filesystem::remove(files.system);
    dir.write("etc/kalumo.conf", "klassenordner=/s\n");
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(dir.file("etc").c_str(), 0700);
    if (::geteuid() == 0) {
        const int result = test::asOrdinaryUser([&] {
            return errorOf([&] {
                       findClassFolder("", files);
                   }).find("nicht lesen (keine Berechtigung)") != std::string::npos
                       ? 0
                       : 1;
        });
        EXPECT_EQ(result, 0) << "a folder only root may search hides nothing";
    }
}

TEST(ClassConfigTest, AClassFolderThatCannotBeUsedIsToldWhatToCheck) {
    TempDir dir;
    dir.write("datei", "");
    struct Case {
        std::string folder;
        std::string says;
    } cases[] = {
        {dir.path(), ""},
        {dir.file("fehlt"), "ist nicht erreichbar"},
        {dir.file("datei"), "ist kein Ordner"},
    };
    for (const auto& c : cases) {
        const std::string problem = classFolderProblem(c.folder, 10s);
        if (c.says.empty())
            EXPECT_EQ(problem, "");
        else
            EXPECT_EQ(problem.rfind("Der Klassenordner „" + c.folder + "“ " + c.says, 0), 0u)
                << problem;
    }
}

// Where the folder was named is said with what to check: the command line
// or the file and its line, never kalumo.conf for a typed folder.
TEST(ClassConfigTest, AProblemNamesWhereTheFolderWasNamed) {
    TempDir dir;
    dir.write("datei", "");
    const ConfigFiles files{dir.file("etc.conf"), dir.file("user.conf")};
    dir.write("user.conf", "# 3a\nklasse=3a\nklassenordner=" + dir.file("fehlt") + "\n");
    struct Case {
        std::string commandLine, told;
    } cases[] = {
        {"", "Der Klassenordner „" + dir.file("fehlt") + "“ (klassenordner in „" +
                 dir.file("user.conf") +
                 "“, Zeile 3) ist nicht erreichbar (die Datei oder der Ordner ist nicht (mehr) "
                 "da). Bitte prüfen, ob das Netzlaufwerk verbunden ist und der Pfad stimmt."},
        {dir.file("datei"), "Der Klassenordner „" + dir.file("datei") +
                                "“ (--children-folder) ist kein Ordner. Bitte den Pfad prüfen."},
        {"/" + std::string(300, 'x'), "Der Klassenordner „/" + std::string(51, 'x') + "…" +
                                          std::string(27, 'x') +
                                          "“ (--children-folder) ist nicht erreichbar ("},
    };
    for (const auto& c : cases) {
        const auto folder = findClassFolder(c.commandLine, files);
        ASSERT_TRUE(folder);
        const std::string told = classFolderProblem(folder->folder, 10s, {}, folder->from);
        EXPECT_EQ(told.substr(0, c.told.size()), c.told);
        EXPECT_EQ(told.find("kalumo.conf"), std::string::npos) << "blamed on no other file";
    }
}

// A hung network mount: the check gives up instead of hanging the start.
TEST(ClassConfigTest, AFolderThatDoesNotAnswerIsGivenUp) {
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    const std::string problem =
        classFolderProblem("/srv/klasse", 50ms, [released](const std::string&) {
            released.wait(); // blocks as a hung mount would
            return std::string();
        });
    release->set_value();
    EXPECT_EQ(problem, "Der Klassenordner „/srv/klasse“ antwortet nicht. Bitte prüfen, ob der "
                       "Computer mit dem Schulserver verbunden ist, und Kalumo dann neu starten.");
}

} // namespace
} // namespace kalumo::profiles
