// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "children.h"
#include "commands.h"
#include "options.h"
#include "password.h"
#include "tempdir.h"
#include "testpassword.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sstream>

namespace kalumo::app {
namespace {

using Command = Options::Command;
using Args = std::vector<std::string>;

TEST(OptionsTest, CommandsAndTheirArguments) {
    struct Case {
        Args args;
        Command command;
        Args folders;
        std::string output;
    } cases[] = {
        {{}, Command::Folder, {}, "kalumo-bericht.html"},
        {{"-platform", "offscreen"}, Command::Folder, {}, "kalumo-bericht.html"},
        {{"--starting-files", "/usr/share/kalumo", "--children"},
         Command::Children,
         {},
         "kalumo-bericht.html"},
        {{"--from-launcher", "-style", "fusion"}, Command::Children, {}, "kalumo-bericht.html"},
        {{"--from-launcher", "--report"}, Command::Report, {}, "kalumo-bericht.html"},
        {{"--report"}, Command::Report, {}, "kalumo-bericht.html"},
        {{"--from-launcher", "--children-folder", "/srv/3a"},
         Command::Children,
         {},
         "kalumo-bericht.html"},
        {{"--from-launcher", "--own-folder", "Kalumo"},
         Command::Children,
         {},
         "kalumo-bericht.html"},
        {{"--manage", "--own-folder=/home/lena/Kalumo"},
         Command::Manage,
         {},
         "kalumo-bericht.html"},
        {{"--starting-files", "data", "--seed", "play"},
         Command::Seed,
         {"play"},
         "kalumo-bericht.html"},
        {{"--seed", "s1", "s2", "--seed", "s3"}, Command::Seed, {"s1", "s2", "s3"},
         "kalumo-bericht.html"},
        {{"--report", "klasse/anna", "klasse/ben", "--output", "b.html"},
         Command::Report,
         {"klasse/anna", "klasse/ben"},
         "b.html"},
        {{"--output=x.html", "--report", "--", "--seltsamer-ordner"},
         Command::Report,
         {"--seltsamer-ordner"},
         "x.html"},
        {{"--set-password", "--system"}, Command::SetPassword, {}, "kalumo-bericht.html"},
        {{"--manage"}, Command::Manage, {}, "kalumo-bericht.html"},
        {{"--show-report"}, Command::ShowReport, {}, "kalumo-bericht.html"},
        {{"--version"}, Command::Version, {}, "kalumo-bericht.html"},
        {{"-h"}, Command::Help, {}, "kalumo-bericht.html"},
        {{"--report", "--csv", "t.csv"}, Command::Report, {}, ""},
        {{"--report", "--csv=t.csv", "--output", "b.html"}, Command::Report, {}, "b.html"},
        {{"--move-class", "/srv/3a", "--pupils", "l.csv"},
         Command::MoveClass,
         {},
         "kalumo-bericht.html"},
        {{"--manage", "--class-homes", "/srv/5a"}, Command::Manage, {}, "kalumo-bericht.html"},
        {{"--class-homes=/srv/5a", "--show-report"},
         Command::ShowReport,
         {},
         "kalumo-bericht.html"},
    };
    for (const auto& c : cases) {
        const Options o = parseOptions(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(o.error, "");
        EXPECT_EQ(o.command, c.command);
        EXPECT_EQ(o.folders, c.folders);
        EXPECT_EQ(o.output, c.output);
    }
    EXPECT_TRUE(parseOptions({"--set-password", "--system"}).system);
    EXPECT_EQ(parseOptions({"--report", "--children-folder=/srv/3a"}).childrenFolder, "/srv/3a");
    EXPECT_EQ(parseOptions({"--report", "--csv", "t.csv"}).csv, "t.csv");
    // Used as given: a relative folder is not turned into one below $HOME here.
    EXPECT_EQ(parseOptions({"--children", "--own-folder", "ich/Kalumo"}).ownFolder, "ich/Kalumo");
    EXPECT_EQ(parseOptions({"--own-folder=/h/Kalumo", "--children"}).ownFolder, "/h/Kalumo");
    const Options move =
        parseOptions({"--pupils", "l.csv", "--move-class", "/srv/3a", "--class-homes", "/h"});
    EXPECT_EQ(std::vector<std::string>({move.moveClass, move.pupils, move.classHomes}),
              std::vector<std::string>({"/srv/3a", "l.csv", "/h"}));
    EXPECT_EQ(parseOptions({"--report", "--class-homes", "/srv/5a"}).classHomes, "/srv/5a");
    EXPECT_EQ(parseOptions({"--report", "--class-homes=/srv/5a"}).classHomes, "/srv/5a");
}

TEST(OptionsTest, MistakesAreToldInGerman) {
    struct Case {
        Args args;
        std::string error;
    } cases[] = {
        {{"--bunt"}, "Unbekannte Option „--bunt“."},
        {{"--report", "--output"}, "Nach „--output“ fehlt ein Wert."},
        {{"--report", "--manage"},
         "„--manage“ kann nicht zusammen mit einem anderen Befehl stehen."},
        {{"ordner"}, "Ordner werden nur mit --report angegeben."},
        {{"--output", "x.html"}, "--output gehört zu --report."},
        {{"--report", "--output", ""}, "--output braucht einen Dateinamen."},
        {{"--csv", "t.csv"}, "--csv gehört zu --report."},
        {{"--report", "--csv="}, "--csv braucht einen Dateinamen."},
        {{"--system"}, "--system gehört zu --set-password."},
        {{"--seed"}, "Nach „--seed“ fehlt ein Wert."},
        {{"--children-folder", "/srv/3a", "--set-password"},
         "--children-folder gehört zu --children, --manage, --report und --show-report."},
        {{"--own-folder", "Kalumo"},
         "--own-folder gehört zu --children, --manage, --report und --show-report."},
        {{"--seed", "x", "--own-folder", "Kalumo"},
         "--own-folder gehört zu --children, --manage, --report und --show-report."},
        {{"--children", "--own-folder"}, "Nach „--own-folder“ fehlt ein Wert."},
        {{"--children", "--own-folder", "K", "--children-folder", "/srv/3a"},
         "--children-folder und --own-folder können nicht zusammen stehen."},
        {{"--move-class"}, "Nach „--move-class“ fehlt ein Wert."},
        {{"--move-class", "/srv/3a"},
         "--move-class braucht --pupils LISTE (eine Zeile „Anmeldename;Name“ je Kind)."},
        {{"--move-class", "", "--pupils", "l.csv"}, "--move-class braucht den Klassenordner."},
        {{"--report", "--pupils", "l.csv"}, "--pupils gehört zu --move-class."},
        {{"--class-homes", "/h"},
         "--class-homes gehört zu --manage, --report, --show-report und --move-class."},
        {{"--move-class", "/srv/3a", "--pupils", "l.csv", "--manage"},
         "„--manage“ kann nicht zusammen mit einem anderen Befehl stehen."},
        {{"--children", "--class-homes", "/srv/5a"},
         "--class-homes gehört zu --manage, --report, --show-report und --move-class."},
        {{"--class-homes", "/srv/5a"},
         "--class-homes gehört zu --manage, --report, --show-report und --move-class."},
        {{"--report", "--class-homes", "/srv/5a", "--children-folder", "/srv/3a"},
         "--class-homes und --children-folder schließen einander aus."},
        // A relative folder counts from the working directory, as for every option.
        {{"--report", "--class-homes", "5a"}, ""},
        // Quotes a shell left in place would be read as part of the path.
        {{"--report", "--children-folder", "\"/srv/3a\""},
         "Der Wert von --children-folder („\"/srv/3a\"“) steht in Anführungszeichen, die Kalumo "
         "als Teil des Pfads läse. Bitte ohne Anführungszeichen angeben."},
        {{"--children", "--own-folder='Kalumo'"},
         "Der Wert von --own-folder („'Kalumo'“) steht in Anführungszeichen, die Kalumo als "
         "Teil des Pfads läse. Bitte ohne Anführungszeichen angeben."},
        {{"--manage", "--class-homes=„/srv/5a“"},
         "Der Wert von --class-homes („„/srv/5a““) steht in Anführungszeichen, die Kalumo als "
         "Teil des Pfads läse. Bitte ohne Anführungszeichen angeben."},
        {{"--report", "--csv", "t.csv\""},
         "Der Wert von --csv („t.csv\"“) steht in Anführungszeichen, die Kalumo als Teil des "
         "Pfads läse. Bitte ohne Anführungszeichen angeben."},
        {{"--report", "\"anna\""},
         "Der Ordner „\"anna\"“ steht in Anführungszeichen, die Kalumo als Teil des Pfads "
         "läse. Bitte ohne Anführungszeichen angeben."},
        {{"--report", "--children-folder", "/srv/Peter's"},
         ""}, // inside a name, a quote is a letter
        // A value pasted by mistake is shown by its ends.
        {{"--" + std::string(200, 'x')},
         "Unbekannte Option „--" + std::string(50, 'x') + "…" + std::string(27, 'x') + "“."},
        {{"--report", "--class-homes", "/srv/5a", "anna"},
         "--class-homes und Ordner für --report schließen einander aus."},
        {{"--manage", "--class-homes"}, "Nach „--class-homes“ fehlt ein Wert."},
        // An empty value (an unset shell variable) would fall back to
        // kalumo.conf or to this computer without a word.
        {{"--children", "--children-folder", ""},
         "Nach „--children-folder“ steht ein leerer Wert. Bitte --children-folder weglassen "
         "oder einen Wert angeben."},
        {{"--children", "--own-folder="},
         "Nach „--own-folder“ steht ein leerer Wert. Bitte --own-folder weglassen oder einen "
         "Wert angeben."},
        {{"--manage", "--class-homes="},
         "Nach „--class-homes“ steht ein leerer Wert. Bitte --class-homes weglassen oder einen "
         "Wert angeben."},
        {{"--starting-files", "", "--seed", "play"},
         "Nach „--starting-files“ steht ein leerer Wert. Bitte --starting-files weglassen oder "
         "einen Wert angeben."},
        {{"--seed", ""},
         "Nach „--seed“ steht ein leerer Wert. Bitte --seed weglassen oder einen Wert angeben."},
        {{"--seed", "s1", ""}, "Unter den Ordnern steht ein leerer Name."},
        {{"--report", "anna", ""}, "Unter den Ordnern steht ein leerer Name."},
        {{"--move-class", "/srv/3a", "--pupils", ""},
         "Nach „--pupils“ steht ein leerer Wert. Bitte --pupils weglassen oder einen Wert "
         "angeben."},
        {{"--report", "--output", "b.html", "--csv=b.html"},
         "--output und --csv nennen dieselbe Datei; die Tabelle überschriebe den Bericht."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseOptions(c.args).error, c.error) << testing::PrintToString(c.args);
}

// The commands read this account's folders from the environment.
class CommandTest : public testing::Test {
protected:
    test::TempDir home;
    void SetUp() override {
        ::setenv("HOME", home.path().c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
    }
};

TEST_F(CommandTest, ReportExitStatusTellsWhetherEverythingCouldBeRead) {
    std::filesystem::create_directories(home.file("anna"));
    home.write("anna/basis.lrn", test::crlf(std::vector<std::string>(100, "0")));
    home.write("anna/einstellungen.lrn",
               test::crlf({"120", "5", "2", "2", "true", "false", "false", "false", "false",
                           "false", "false", "false", "false", "false"}));
    home.write("anna/resultate.txt", "");
    std::ostringstream out, err;
    Options o = parseOptions({"--report", home.file("anna"), "--output", home.file("b.html")});
    EXPECT_EQ(reportCommand(o, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "Lernbericht geschrieben: " + home.file("b.html") + "\n");

    std::filesystem::remove(home.file("anna/resultate.txt"));
    EXPECT_EQ(reportCommand(o, out, err), 1);
    EXPECT_NE(home.read("b.html").find("Spielprotokoll"), std::string::npos);

    // A stray file among the folders is named, skipped, and makes the status 1.
    home.write("anna/resultate.txt", "");
    home.write("notizen.txt", "");
    o = parseOptions(
        {"--report", home.file("anna"), home.file("notizen.txt"), "--csv", home.file("t.csv")});
    err.str("");
    out.str("");
    EXPECT_EQ(reportCommand(o, out, err), 1);
    EXPECT_EQ(out.str(), "Tabelle geschrieben: " + home.file("t.csv") + "\n");
    EXPECT_EQ(err.str(), "kalumo: „" + home.file("notizen.txt") +
                             "“ ist kein Ordner und wurde übersprungen.\n");
    EXPECT_EQ(home.read("t.csv").substr(0, 8), "\xEF\xBB\xBFName;");

    // A table alone: what could not be read is said here, as no page says it.
    std::filesystem::remove(home.file("anna/resultate.txt"));
    o = parseOptions({"--report", home.file("anna"), "--csv", home.file("t.csv")});
    err.str("");
    EXPECT_EQ(reportCommand(o, out, err), 1);
    EXPECT_EQ(err.str(), "kalumo: anna: Das Spielprotokoll „resultate.txt“ fehlt oder kann nicht "
                         "gelesen werden.\n");
    home.write("anna/resultate.txt", "");

    o = parseOptions({"--report", home.file("anna"), "--output", home.file("anna/basis.lrn")});
    EXPECT_EQ(reportCommand(o, out, err), 2);
    o = parseOptions({"--report"}); // this account has no children yet
    EXPECT_EQ(reportCommand(o, out, err), 2);
    EXPECT_NE(err.str().find("noch keine Kinder"), std::string::npos);
}

// A pupil's own folder is the report's one child, named from the account;
// the report never makes the folder.
TEST_F(CommandTest, ReportOfAnOwnFolder) {
    std::ostringstream out, err;
    const Options o = parseOptions(
        {"--report", "--own-folder", home.file("Kalumo"), "--csv", home.file("t.csv")});
    EXPECT_EQ(reportCommand(o, out, err), 2);
    EXPECT_EQ(err.str(), "kalumo: Der eigene Ordner „" + home.file("Kalumo") +
                             "“ (--own-folder) ist noch nicht angelegt: darin wurde noch nicht "
                             "gespielt, es gibt nichts zu berichten.\n");
    EXPECT_FALSE(std::filesystem::exists(home.file("Kalumo")));

    std::filesystem::create_directories(home.file("Kalumo"));
    home.write("Kalumo/basis.lrn", test::crlf(std::vector<std::string>(100, "0")));
    home.write("Kalumo/einstellungen.lrn",
               test::crlf({"120", "5", "2", "2", "true", "false", "false", "false", "false",
                           "false", "false", "false", "false", "false"}));
    home.write("Kalumo/resultate.txt", "");
    home.write("Kalumo/antworten.csv",
               "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort\n"
               "2004-06-24T10:15:07+02:00;3;4;12;richtig;nein;400;1200\n");
    home.write("Kalumo/name.txt", "Jemand anderes\n"); // the pupil's edit renames no one
    err.str("");
    EXPECT_EQ(reportCommand(o, out, err), 0) << err.str();
    const std::string table = home.read("t.csv");
    EXPECT_EQ(table.find("Jemand"), std::string::npos);
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    std::string name = std::string(pw->pw_gecos).substr(0, std::string(pw->pw_gecos).find(','));
    if (name.empty()) name = pw->pw_name;
    EXPECT_NE(table.find("\r\n" + name + ";Malaufgabe;"), std::string::npos)
        << table.substr(0, 200);
}

// A NUL a classmate appended to each log hides nothing after it; the lines
// left out are named and the status says that not everything was read.
TEST_F(CommandTest, ANulInALogIsToldAndTheStatusIsOne) {
    std::filesystem::create_directories(home.file("anna"));
    home.write("anna/basis.lrn", test::crlf(std::vector<std::string>(100, "0")));
    home.write("anna/einstellungen.lrn",
               test::crlf({"120", "5", "2", "2", "true", "false", "false", "false", "false",
                           "false", "false", "false", "false", "false"}));
    const std::string game =
        "24.06.2004 10:15:07 Uhr: Zeit: 60  //  Richtig: 5  //   Falsch: 1 // zu langsam: 0\r\n";
    const std::string nul(1, '\0');
    home.write("anna/resultate.txt", game + nul + "\r\n" + game + game);
    home.write("anna/antworten.csv",
               "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort\n" + nul +
                   "\n2004-06-24T10:15:07+02:00;3;4;12;richtig;nein;400;1200\n");
    std::ostringstream out, err;
    const Options o = parseOptions({"--report", home.file("anna"), "--csv", home.file("t.csv")});
    EXPECT_EQ(reportCommand(o, out, err), 1);
    EXPECT_EQ(err.str(),
              "kalumo: anna: Eine Zeile im Spielprotokoll „resultate.txt“ hat nicht das erwartete "
              "Format und fehlt im Bericht (Zeile 2).\n"
              "kalumo: anna: Eine Zeile in den Antwortzeiten „antworten.csv“ ist beschädigt und "
              "fehlt im Bericht.\n");
    EXPECT_NE(home.read("t.csv").find(";Malaufgabe;3 · 4;3;4;12;0;1;1;1200;nein\r\n"),
              std::string::npos)
        << "the answer after the NUL";

    const Options page =
        parseOptions({"--report", home.file("anna"), "--output", home.file("b.html")});
    EXPECT_EQ(reportCommand(page, out, err), 1);
    const std::string html = home.read("b.html");
    EXPECT_NE(html.find("(Zeile 2)"), std::string::npos);
    EXPECT_NE(html.find("<dt>Spiele</dt><dd>3</dd>"), std::string::npos) << "three games";
}

// What the terminal says while the installation's first password holds:
// the published one by name, a build's own never.
std::string firstPasswordHint() {
    return std::string_view(test::kBuildPassword) == profiles::kPublishedPassword
               ? "Noch gilt das erste Passwort der Installation: „Kreide“. Bitte jetzt ein "
                 "eigenes setzen.\n"
               : "Noch gilt das erste Passwort der Installation (beim Bau festgelegt). Bitte "
                 "jetzt ein eigenes setzen.\n";
}

// The hint only while the first password holds; a new password too short is
// refused before it is asked for again.
TEST_F(CommandTest, SetPasswordNamesTheFirstPasswordWhileItHolds) {
    const std::string first = test::kBuildPassword;
    const std::string asked = "Bisheriges Lehrerpasswort: Neues Lehrerpasswort: ";
    struct Case {
        std::string what, typed;
        int status;
        std::string out, err;
    } cases[] = {
        {"too short", first + "\nTafel\n", 1, firstPasswordHint() + asked,
         "kalumo: Das neue Passwort muss mindestens 6 Zeichen lang sein.\n"},
        {"empty", first + "\n\n", 1, firstPasswordHint() + asked,
         "kalumo: Das neue Passwort darf nicht leer sein.\n"},
        {"wrong", "Tafel 7\n", 1, firstPasswordHint() + "Bisheriges Lehrerpasswort: ",
         "kalumo: Das bisherige Passwort stimmt nicht.\n"},
        {"changed", first + "\nTafel 7\nTafel 7\n", 0,
         firstPasswordHint() + asked +
             "Neues Lehrerpasswort noch einmal: Das Lehrerpasswort ist "
             "geändert (" +
             home.file(".config/kalumo/lehrer-passwort") + ").\n",
         ""},
        {"its own now", "Tafel 7\nkurz\n", 1, asked,
         "kalumo: Das neue Passwort muss mindestens 6 Zeichen lang sein.\n"},
        {"set back to the first", "Tafel 7\n" + first + "\n" + first + "\n", 0,
         asked + "Neues Lehrerpasswort noch einmal: Das Lehrerpasswort ist geändert (" +
             home.file(".config/kalumo/lehrer-passwort") + ").\n",
         ""},
        {"the first again", "falsch\n", 1,
         (first == profiles::kPublishedPassword ? firstPasswordHint() : std::string()) +
             "Bisheriges Lehrerpasswort: ",
         "kalumo: Das bisherige Passwort stimmt nicht.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.typed);
        std::ostringstream out, err;
        EXPECT_EQ(setPasswordCommand(parseOptions({"--set-password"}), in, out, err), c.status);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
}

TEST_F(CommandTest, SetPasswordReadsThreeLinesAndStoresOnlyTheHash) {
    const std::string file = home.file(".config/kalumo/lehrer-passwort");
    std::istringstream wrong("falsch\nneu\nneu\n");
    std::ostringstream out, err;
    EXPECT_EQ(setPasswordCommand(parseOptions({"--set-password"}), wrong, out, err), 1);
    EXPECT_EQ(err.str(), "kalumo: Das bisherige Passwort stimmt nicht.\n");
    EXPECT_EQ(out.str(), firstPasswordHint() + "Bisheriges Lehrerpasswort: ")
        << "told before the new one is asked for";
    EXPECT_FALSE(std::filesystem::exists(file));
    out.str("");

    std::istringstream right(std::string(test::kBuildPassword) + "\r\nTafel 7\nTafel 7\n");
    EXPECT_EQ(setPasswordCommand(parseOptions({"--set-password"}), right, out, err), 0);
    EXPECT_NE(out.str().find("Das Lehrerpasswort ist geändert (" + file + ")."), std::string::npos);
    EXPECT_EQ(out.str().find("Tafel 7"), std::string::npos) << "never echoed";
    EXPECT_EQ(home.read(".config/kalumo/lehrer-passwort").find("Tafel"), std::string::npos);
}

// The command takes the homes and the folder in each home from kalumo.conf
// when the command line does not name them, and tells a list it cannot use.
TEST_F(CommandTest, MoveClassReadsTheListAndTheConfiguration) {
    const std::string classFolder = home.file("klasse");
    std::filesystem::create_directories(classFolder);
    std::filesystem::create_directories(home.file("homes/mia.w/Schule"));
    const auto child = profiles::Children(classFolder, profiles::Children::Store::Class).add("Mia");
    profiles::seed(child.folder, test::kStartingFiles);
    struct Case {
        std::string list;
        std::string config;
        int status;
        std::string told; // the beginning of what the teacher reads
    } cases[] = {
        {"mia.w;Mia\nben Ben\n", "", 2,
         "kalumo: In der Schülerliste „" + home.file("liste.csv") +
             "“, Zeile 2: es fehlt das „;“ zwischen Anmeldename und Name"},
        {"# noch niemand\n", "klassen-homes=/h\n", 2,
         "kalumo: In der Schülerliste „" + home.file("liste.csv") + "“ steht niemand."},
        {"mia.w;Mia\n", "", 2, "kalumo: Wo liegen die persönlichen Ordner der Klasse?"},
        {"mia.w;Mia\n", "klassen-homes=" + home.file("homes") + "\n", 1,
         "Die Übertragung ist angehalten: Der persönliche Ordner „" + home.file("homes/mia.w") +
             "“ von „Mia“ (Zeile 1 der Schülerliste) lässt sich nicht öffnen"},
        {"mia.w;Mia\n",
         "klassen-homes=" + home.file("homes") + "\neigener-ordner=~/Schule/Kalumo\n", 0,
         "Übertragen und geprüft:\n  Mia → " + home.file("homes/mia.w/Schule/Kalumo") + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list + c.config);
        home.write("liste.csv", c.list);
        std::filesystem::create_directories(home.file(".config/kalumo"));
        home.write(".config/kalumo/kalumo.conf", c.config);
        // Where no home is found, one stands in its place that is no folder.
        if (c.status == 1) {
            std::filesystem::remove_all(home.file("homes/mia.w"));
            home.write("homes/mia.w", "");
        }
        std::ostringstream out, err;
        const int status = moveClassCommand(
            parseOptions({"--move-class", classFolder, "--pupils", home.file("liste.csv")}), out,
            err);
        if (c.status == 0 && status == 1 && err.str().find("kennt keine ACLs") != std::string::npos)
            GTEST_SKIP() << "the temporary folder's file system keeps no ACLs";
        EXPECT_EQ(status, c.status) << out.str() << err.str();
        EXPECT_EQ((c.status == 0 ? out : err).str().substr(0, c.told.size()), c.told)
            << out.str() << err.str();
        if (c.status == 1) {
            std::filesystem::remove(home.file("homes/mia.w"));
            std::filesystem::create_directories(home.file("homes/mia.w/Schule"));
        }
    }
    EXPECT_EQ(home.read("homes/mia.w/Schule/Kalumo/basis.lrn"),
              home.read("klasse/entfernt/" +
                        test::TempDir::entriesOf(home.file("klasse/entfernt")).front() +
                        "/basis.lrn"));
}

} // namespace
} // namespace kalumo::app
