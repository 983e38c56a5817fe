// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "classsettings.h"
#include "driver.h"
#include "errors.h"
#include "linefile.h"
#include "settingssummary.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace kalumo::profiles {
namespace {

using test::TempDir;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

class ClassSettingsTest : public testing::Test {
protected:
    TempDir dir;
    Children children{dir.file("klasse"), Children::Store::Class};
    std::string starting = dir.file("start");

    void SetUp() override {
        fs::create_directories(dir.file("klasse"));
        fs::create_directories(starting);
        dir.write("start/einstellungen.lrn",
                  test::crlf({"120", "5", "2", "2", "true", "true", "true", "true", "true", "true",
                              "true", "true", "true", "true"}));
        dir.write("start/basis.lrn", test::crlf(Lines(100, "0")));
        dir.write("start/resultate.txt", "");
    }
};

TEST_F(ClassSettingsTest, EveryChildGetsTheFourteenLinesTheSettingsPanelWrites) {
    const auto added = addChildren(children, "Anna\nBen\nCem\n", starting);
    ASSERT_EQ(added.added.size(), 3u);
    Settings settings;
    settings.gameLength = 60;
    settings.answerTime = 8;
    settings.feedbackTime = 1;
    settings.correctionTime = 3;
    settings.rowEnabled.set(3, true);
    settings.rowEnabled.set(10, true);

    // One child's folder cannot be written; the others still get it.
    const std::string ben = added.added[1].folder;
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(dir.file("klasse").c_str(), 0777);
    ::chmod(children.childrenFolder().c_str(), 0777);
    for (const auto& child : added.added) {
        ::chmod(child.folder.c_str(), 0777);
        ::chmod((child.folder + "/einstellungen.lrn").c_str(), 0666);
    }
    ::chmod(ben.c_str(), 0555);
    ::chmod((ben + "/einstellungen.lrn").c_str(), 0444);
    const int result = test::asOrdinaryUser([&] {
        const auto outcomes = applySettings(added.added, settings);
        if (outcomes.size() != 3) return 1;
        if (!outcomes[0].problem.empty() || !outcomes[2].problem.empty()) return 2;
        return outcomes[1].problem.rfind("Die Einstellungen können nicht gespeichert werden", 0) ==
                       0
                   ? 0
                   : 3;
    });
    ::chmod(ben.c_str(), 0777);
    EXPECT_EQ(result, 0);

    const std::string written = test::crlf({"60", "8", "1", "3", "false", "false", "true", "false",
                                            "false", "false", "false", "false", "false", "true"});
    EXPECT_EQ(dir.read("klasse/kinder/anna/einstellungen.lrn"), written);
    EXPECT_EQ(dir.read("klasse/kinder/cem/einstellungen.lrn"), written);
    EXPECT_EQ(dir.read("klasse/kinder/ben/einstellungen.lrn"), dir.read("start/einstellungen.lrn"))
        << "the refused child's file is as it was";

    // Read back as the dialog starts from it.
    const Settings back = settingsIn(added.added[0].folder);
    EXPECT_EQ(settingsLines(back), settingsLines(settings));
}

// A child who plays right now gets the new settings at the next game's start.
TEST_F(ClassSettingsTest, APlayingChildsNextGameUsesTheNewSettings) {
    test::GameDriver g(test::settingsLines(120, 5, 2, 2, {1}));
    ASSERT_EQ(g.start(), "");
    Settings settings = settingsIn(g.dir.path());
    settings.gameLength = 30;
    settings.rowEnabled.set(7, true);
    ASSERT_TRUE(applySettings({{"Anna", g.dir.path()}}, settings)[0].problem.empty());
    EXPECT_EQ(g.game.state.gameLength, 120) << "the running game keeps its settings";
    g.tick(120);
    ASSERT_FALSE(g.window.timerOn());
    ASSERT_EQ(g.start(), "");
    EXPECT_EQ(g.game.state.gameLength, 30);
    EXPECT_TRUE(g.game.state.rowEnabled[7]);
}

TEST_F(ClassSettingsTest, APastedClassListAddsWhatTheRulesAllow) {
    children.add("Anna");
    const auto result = addChildren(children,
                                    "Ben\r\n\r\n  Cem  \nanna\nBen\n\tTab\xE2\x80\x8B\n"
                                    "Dilara Öztürk\n   \n",
                                    starting);
    Lines added;
    for (const auto& c : result.added)
        added.push_back(c.name);
    EXPECT_EQ(added, (Lines{"Ben", "Cem", "Dilara Öztürk"}));
    ASSERT_EQ(result.refused.size(), 3u);
    EXPECT_EQ(result.refused[0].name, "anna");
    EXPECT_EQ(result.refused[0].reason, "Es gibt schon ein Kind mit dem Namen „Anna“.");
    EXPECT_EQ(result.refused[1].reason, "Es gibt schon ein Kind mit dem Namen „Ben“.")
        << "a name twice in the list";
    EXPECT_EQ(result.refused[2].reason, "Der Name darf keine Steuerzeichen enthalten.");
    EXPECT_TRUE(fs::exists(dir.file("klasse/kinder/dilara-oeztuerk/basis.lrn")))
        << "seeded like a single new child";
}

// Each choice of the extra time from each file a child may have: a child
// measured keeps the measurement, "keine" leaves no file, a fixed time is
// written only where it changes; measuring again keeps the time until then.
TEST_F(ClassSettingsTest, TheExtraTimeChosenForAClassMeetsEachChildsFile) {
    using Kind = PaceChoice::Kind;
    const long long today = daysFromCivil(2026, 12, 15);
    const std::string measured = "1800\r\n2026-12-14\r\nmessen\r\n";
    const std::string fixed = "2500\r\n2026-12-01\r\nfest\r\n";
    const struct {
        const char* name;
        std::string before; // "": no file
        PaceChoice choice;
        std::string after; // "": no file
        std::string again; // after measureAgain
    } cases[] = {
        {"none stays none", "", {Kind::None}, "", "0\r\n\r\nmessen\r\n"},
        {"a measured child switched off", measured, {Kind::None}, "", "0\r\n\r\nmessen\r\n"},
        {"measuring is switched on",
         "",
         {Kind::Measure},
         "0\r\n\r\nmessen\r\n",
         "0\r\n\r\nmessen\r\n"},
        {"a measured child keeps it",
         measured,
         {Kind::Measure},
         measured,
         "1800\r\n\r\nmessen\r\n"},
        {"a fixed child is measured",
         fixed,
         {Kind::Measure},
         "0\r\n\r\nmessen\r\n",
         "0\r\n\r\nmessen\r\n"},
        {"the same fixed time keeps its day",
         fixed,
         {Kind::Fixed, 2500, today},
         fixed,
         "0\r\n\r\nmessen\r\n"},
        {"another fixed time",
         measured,
         {Kind::Fixed, 3000, today},
         "3000\r\n2026-12-15\r\nfest\r\n",
         "0\r\n\r\nmessen\r\n"},
        {"a damaged file is replaced",
         "99999\r\n",
         {Kind::Fixed, 0, today},
         "0\r\n2026-12-15\r\nfest\r\n",
         "0\r\n\r\nmessen\r\n"},
    };
    const auto added = addChildren(children, "Anna\n", starting);
    ASSERT_EQ(added.added.size(), 1u);
    const std::string folder = added.added[0].folder;
    const std::string file = folder + "/zusatzzeit.txt";
    Settings settings;
    settings.rowEnabled.set(3, true);
    for (const auto& c : cases) {
        fs::remove(file);
        fs::remove(folder + "/.zusatzzeit.txt.gut");
        if (!c.before.empty()) writeBytes(file, c.before);
        const auto outcomes = applySettings(added.added, settings, false, c.choice);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].problem, "") << c.name;
        EXPECT_EQ(fs::exists(file) ? readBytes(file) : "", c.after) << c.name;
        EXPECT_EQ(paceIn(folder).kind, c.after.empty()                   ? Kind::None
                                       : c.after.ends_with("messen\r\n") ? Kind::Measure
                                                                         : Kind::Fixed)
            << c.name;
        measureAgain(folder);
        EXPECT_EQ(readBytes(file), c.again) << c.name;
    }
}

// The kinds chosen for a class go into each child's aufgaben.txt, their
// score files made at 0 and kept when chosen again; the Malaufgaben alone
// leave a folder as it was; a choice without a kind or rows writes nothing.
TEST_F(ClassSettingsTest, TheKindsChosenForAClassMeetEachChildsFiles) {
    const auto added = addChildren(children, "Anna\nBen\n", starting);
    ASSERT_EQ(added.added.size(), 2u);
    Settings settings = settingsIn(starting);
    KindsChosen mixed;
    mixed.division = mixed.zero = true;
    RowFlags own;
    own.set(2, true);
    own.set(5, true);
    mixed.divisionRows = own;
    for (const auto& o : applySettings(added.added, settings, false, {}, mixed))
        EXPECT_EQ(o.problem, "") << o.child.name;
    for (const auto& child : added.added) {
        EXPECT_EQ(readBytes(child.folder + "/aufgaben.txt"), "mal\r\ngeteilt 2 5\r\nnull\r\n");
        EXPECT_EQ(readBytes(child.folder + "/geteilt.lrn"), test::crlf(Lines(100, "0")));
        EXPECT_EQ(readBytes(child.folder + "/null.lrn"), test::crlf(Lines(31, "0")));
        const KindsChosen read = kindsIn(child.folder);
        EXPECT_TRUE(read.times && read.division && read.zero);
        ASSERT_TRUE(read.divisionRows);
        for (int row = 1; row <= 10; ++row)
            EXPECT_EQ((*read.divisionRows)[row], row == 2 || row == 5) << row;
    }
    const std::string anna = added.added[0].folder;
    dir.write(fs::relative(anna + "/geteilt.lrn", dir.path()).string(),
              test::crlf(Lines(100, "4")));

    // Nothing to ask: refused, nothing written.
    KindsChosen none;
    none.times = false;
    EXPECT_THROW(applySettings(added.added, settings, false, {}, none), Error);
    Settings noRows = settings;
    noRows.rowEnabled = RowFlags{};
    KindsChosen division;
    division.times = false;
    division.division = true;
    EXPECT_THROW(applySettings(added.added, noRows, false, {}, division), Error)
        << "division by the multiplication rows, and there are none";
    KindsChosen zero;
    zero.times = false;
    zero.zero = true;
    for (const auto& o : applySettings(added.added, noRows, false, {}, zero))
        EXPECT_EQ(o.problem, "") << "the facts with 0 need no row";
    EXPECT_EQ(readBytes(anna + "/aufgaben.txt"), "null\r\n");
    EXPECT_EQ(readBytes(anna + "/geteilt.lrn"), test::crlf(Lines(100, "4")))
        << "a kind no longer chosen keeps its scores";

    for (const auto& o : applySettings(added.added, settings, false, {}, KindsChosen{}))
        EXPECT_EQ(o.problem, "");
    EXPECT_FALSE(fs::exists(anna + "/aufgaben.txt"));
    EXPECT_FALSE(fs::exists(anna + "/.aufgaben.txt.gut"));
    EXPECT_TRUE(kindsIn(anna).times && !kindsIn(anna).zero);
}

// The box names who was left out, and by number where the list would not fit;
// the reasons stand whole in its details, one child a line.
TEST(SettingsToldTest, WhoWasLeftOut) {
    const auto outcomes = [](int saved, int failed) {
        std::vector<ChildOutcome> o;
        for (int i = 0; i < saved; ++i)
            o.push_back({{"Kind " + std::to_string(i), "/k/" + std::to_string(i)}, ""});
        for (int i = 0; i < failed; ++i)
            o.push_back(
                {{"Lea " + std::to_string(i), "/h/lea" + std::to_string(i)}, "keine Berechtigung"});
        return o;
    };
    struct Case {
        int saved, failed;
        std::string summary;
    } cases[] = {
        {1, 0, "Die Einstellungen gelten jetzt für 1 Kind."},
        {3, 0, "Die Einstellungen gelten jetzt für 3 Kinder."},
        {2, 1, "Die Einstellungen gelten jetzt für 2 Kinder. Nicht gespeichert für „Lea 0“."},
        {0, 2,
         "Die Einstellungen gelten jetzt für 0 Kinder. Nicht gespeichert für „Lea 0“ und "
         "„Lea 1“."},
        {1, 5,
         "Die Einstellungen gelten jetzt für 1 Kind. Nicht gespeichert für „Lea 0“, „Lea 1“, "
         "„Lea 2“, „Lea 3“ und „Lea 4“."},
        {0, 30, "Die Einstellungen gelten jetzt für 0 Kinder. Nicht gespeichert für 30 Kinder."},
    };
    for (const auto& c : cases) {
        const auto told = settingsTold(outcomes(c.saved, c.failed));
        EXPECT_EQ(told.summary, c.summary);
        const auto lines =
            c.failed == 0 ? 0 : std::count(told.details.begin(), told.details.end(), '\n') + 1;
        EXPECT_EQ(lines, c.failed) << told.details;
        if (c.failed > 0) {
            EXPECT_EQ(told.details.substr(told.details.rfind('\n') + 1),
                      "„Lea " + std::to_string(c.failed - 1) + "“ (/h/lea" +
                          std::to_string(c.failed - 1) + "): keine Berechtigung");
        }
    }
}

// What the dialog for many children says of its controls, heard: the
// timings in words where the label shows "(s):", a value that differs as
// "verschieden", a ticked child as ticked.
TEST(SettingNamesTest, TheControlsAreHeardInWords) {
    struct Case {
        std::string heard, expected;
    } const cases[] = {
        {timingFieldSpoken(0), "Zeit pro Durchgang in Sekunden"},
        {timingFieldSpoken(1), "Zeit pro Aufgabe in Sekunden"},
        {timingFieldSpoken(2), "Bewertung anzeigen in Sekunden"},
        {timingFieldSpoken(3), "Korrektur anzeigen in Sekunden"},
        {paceLabelSpoken("keine"), "Zusatzzeit keine"},
        {paceLabelSpoken("verschieden"), "Zusatzzeit verschieden"},
        {differingDescription("", false), ""},
        {differingDescription("", true), "verschieden"},
        {differingDescription("Jede Aufgabe wartet.", false), "Jede Aufgabe wartet."},
        {differingDescription("Jede Aufgabe wartet.", true), "verschieden. Jede Aufgabe wartet."},
        {differingName("Ruhig üben", false), "Ruhig üben"},
        {differingName("Ruhig üben", true), "Ruhig üben verschieden"},
        {tickedName("Anna", true), "Anna angekreuzt"},
        {tickedName("Anna", false), "Anna nicht angekreuzt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.heard, c.expected);
        for (const char sign : {':', '/', '(', ')', ';', '-'})
            EXPECT_EQ(c.heard.find(sign), std::string::npos) << c.heard;
    }
}

} // namespace
} // namespace kalumo::profiles
