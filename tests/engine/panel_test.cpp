// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "driver.h"
#include "errorof.h"
#include "errors.h"
#include "linefile.h"
#include "panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace kalumo {
namespace {

using test::crlf;
using test::panelGame;
using test::settingsLines;
using test::TempDir;
using test::writeSettings;
using Lines = std::vector<std::string>;

const std::string kWelcome =
    "Dieses Lernspiel wurde von Quendel entwickelt und steht allen Interessiertern gratis zur "
    "Verfügung. Rückmeldungen an lehrer@example.org. Die Einstellungen können jetzt verändert "
    "werden.";

// Keeps, for each message, whether the panel was already showing.
class PanelWindow : public test::FakeWindow {
public:
    std::vector<bool> panelShownAtMessage;

protected:
    void messageShown(std::string_view text) override {
        panelShownAtMessage.push_back(Button5.visible);
        FakeWindow::messageShown(text);
    }
};

class PanelTest : public testing::Test {
protected:
    TempDir dir;
    PanelWindow window;
    SettingsPanel panel{window,
                        {[](std::string_view typed) { return typed == "geheim"; },
                         "lehrer@example.org", [this] { return dir.path(); }, nullptr}};

    // Asks for the password and types it; returns the error raised, or "".
    std::string enter(const std::string& password) {
        panel.Button4Click();
        window.Edit2.text = password;
        try {
            panel.Edit2KeyDown(kEnter);
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }
    std::string save() {
        try {
            panel.Button5Click();
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }
    bool mainButtons() const {
        return window.Button1.enabled && window.Button2.enabled && window.Button4.enabled;
    }
    bool passwordFieldClosed() const {
        return !window.Edit2.visible && !window.Label13.visible && window.Edit2.text.empty();
    }
    bool panelShown() const {
        return window.Button5.visible && window.Button6.visible && window.SpinEdit1.visible &&
               window.CheckBox10.visible && window.Label17.visible;
    }
    Lines saved() const { return readLines(dir.file(kSettingsFile)); }
};

TEST_F(PanelTest, AskingForThePasswordDisablesTheMainButtons) {
    panel.Button4Click();
    EXPECT_FALSE(window.Button1.enabled || window.Button2.enabled || window.Button4.enabled);
    EXPECT_TRUE(window.Edit2.visible && window.Label13.visible);
    EXPECT_EQ(window.focused(), Focus::Edit2);
}

TEST_F(PanelTest, AWrongPasswordGivesBackTheMainButtonsAndNothingElse) {
    writeSettings(dir, panelGame({1}));
    for (const char* wrong : {"", "Geheim", "geheim ", " geheim", "gehei", "geheimX"}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(enter(wrong), "");
        EXPECT_TRUE(mainButtons());
        EXPECT_TRUE(passwordFieldClosed());
        EXPECT_FALSE(panelShown());
        EXPECT_TRUE(window.messages.empty());
        EXPECT_EQ(window.ListBox1.count(), 0);
    }
}

TEST_F(PanelTest, EscapeLeavesThePasswordFieldEvenWithTheRightPassword) {
    panel.Button4Click();
    window.Edit2.text = "geheim";
    panel.Edit2KeyDown(kEscape);
    EXPECT_TRUE(mainButtons());
    EXPECT_TRUE(passwordFieldClosed());
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(PanelTest, OtherKeysDoNothing) {
    panel.Button4Click();
    window.Edit2.text = "geheim";
    panel.Edit2KeyDown('A');
    EXPECT_TRUE(window.Edit2.visible);
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(PanelTest, TheRightPasswordShowsTheMessageThenTheStoredSettings) {
    writeSettings(dir, {"900", "0", "$3", " 7", "true", "TRUE", "true", "false", "", "true ",
                        "false", "false", "false", "true"});
    window.CheckBox2.checked = true; // "TRUE" leaves a checked box checked
    EXPECT_EQ(enter("geheim"), "");
    EXPECT_EQ(window.messages, Lines{kWelcome});
    EXPECT_EQ(window.panelShownAtMessage, std::vector<bool>{false});
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(passwordFieldClosed());
    EXPECT_FALSE(mainButtons());
    EXPECT_EQ(window.SpinEdit1.text, "600");
    EXPECT_EQ(window.SpinEdit2.text, "1");
    EXPECT_EQ(window.SpinEdit3.text, "3");
    EXPECT_EQ(window.SpinEdit4.text, "7");
    const bool expected[] = {true, true, true, false, false, false, false, false, false, true};
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(window.rowBox(row).checked, expected[row - 1]) << "row " << row;

    // Saving at once writes the file back normalised.
    EXPECT_EQ(save(), "");
    EXPECT_EQ(dir.read(kSettingsFile), crlf({"600", "1", "3", "7", "true", "true", "true", "false",
                                             "false", "false", "false", "false", "false", "true"}));
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(mainButtons());
}

TEST_F(PanelTest, LeavingKeepsTheBoxesAsTheTeacherLeftThem) {
    writeSettings(dir, panelGame({3}));
    ASSERT_EQ(enter("geheim"), "");
    window.CheckBox3.checked = false;
    window.CheckBox5.checked = true;
    panel.Button6Click();
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(mainButtons());
    EXPECT_EQ(saved(), panelGame({3})) << "the file is not touched";

    ASSERT_EQ(enter("geheim"), "");
    EXPECT_TRUE(window.CheckBox3.checked) << "checked again from the file";
    EXPECT_TRUE(window.CheckBox5.checked) << "a \"false\" line does not uncheck";
    ASSERT_EQ(save(), "");
    EXPECT_EQ(saved(), panelGame({3, 5}));
}

TEST_F(PanelTest, SpinEditsAlwaysSaveAValueInTheirRange) {
    writeSettings(dir, panelGame({1}));
    ASSERT_EQ(enter("geheim"), "");
    window.SpinEdit1.text = "900";
    window.SpinEdit2.text = "abc";
    window.SpinEdit3.text = "-4";
    window.SpinEdit4.text = "";
    ASSERT_EQ(save(), "");
    EXPECT_EQ(saved(), settingsLines(600, 1, 1, 2, {1}));
}

TEST_F(PanelTest, NoRowCheckedIsRefused) {
    writeSettings(dir, panelGame({4}));
    ASSERT_EQ(enter("geheim"), "");
    window.CheckBox4.checked = false;
    EXPECT_EQ(save(), "");
    EXPECT_EQ(window.messages.back(),
              "Bitte mindestens eine Reihe ankreuzen. Ohne Reihe kann kein Spiel beginnen.");
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(mainButtons());
    EXPECT_EQ(saved(), panelGame({4}));
}

TEST_F(PanelTest, AMissingSettingsFileIsReportedAndSavingCreatesIt) {
    EXPECT_EQ(enter("geheim"), "Cannot open file " + dir.file(kSettingsFile));
    EXPECT_TRUE(passwordFieldClosed());
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(mainButtons());
    window.CheckBox2.checked = true;
    ASSERT_EQ(save(), "");
    EXPECT_EQ(saved(), panelGame({2}));
}

TEST_F(PanelTest, ABadLineStopsFillingThereButClosesThePasswordField) {
    struct Case {
        Lines file;
        std::string error;
        Lines spins; // SpinEdit1..4 afterwards
        bool row1;
    };
    const Case cases[] = {
        {{"300", "zwei", "3", "4"},
         "'zwei' is not a valid integer value",
         {"300", "5", "2", "2"},
         false},
        {{"300", "7", "3", "4", "true"},
         "List index out of bounds (5)",
         {"300", "7", "3", "4"},
         true},
    };
    for (const auto& c : cases) {
        PanelWindow fresh;
        SettingsPanel p{fresh,
                        {[](std::string_view t) { return t == "geheim"; }, "x",
                         [this] { return dir.path(); }, nullptr}};
        writeSettings(dir, c.file);
        p.Button4Click();
        fresh.Edit2.text = "geheim";
        try {
            p.Edit2KeyDown(kEnter);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        EXPECT_EQ((Lines{fresh.SpinEdit1.text, fresh.SpinEdit2.text, fresh.SpinEdit3.text,
                         fresh.SpinEdit4.text}),
                  c.spins);
        EXPECT_EQ(fresh.CheckBox1.checked, c.row1);
        EXPECT_FALSE(fresh.Edit2.visible || fresh.Label13.visible);
        EXPECT_TRUE(fresh.Button5.visible);
    }
}

TEST_F(PanelTest, ASettingsFileThatCannotBeWrittenKeepsThePanelOpen) {
    writeSettings(dir, panelGame({1}));
    ASSERT_EQ(enter("geheim"), "");
    std::filesystem::remove(dir.file(kSettingsFile));
    std::filesystem::create_directory(dir.file(kSettingsFile));
    EXPECT_EQ(save(), "Cannot create file " + dir.file(kSettingsFile));
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(mainButtons());
    panel.Button6Click();
    EXPECT_TRUE(mainButtons());
}

} // namespace
} // namespace kalumo

namespace kalumo {
namespace {

// The folder program's panel shows nothing of a child's, and reads its
// rows by its own rule whatever a child's folder would hold.
TEST_F(PanelTest, TheFolderProgramsPanelShowsNoChildsControls) {
    writeSettings(dir, panelGame({3}));
    dir.write("aufgaben.txt", "null\r\n");
    dir.write("ruhig-ueben.txt", "ja\n");
    ASSERT_EQ(enter("geheim"), "");
    EXPECT_FALSE(window.ChildPanel.Calm.visible || window.ChildPanel.DivisionFollows.visible);
    for (const CheckBox& kind : window.ChildPanel.Kind)
        EXPECT_FALSE(kind.visible || kind.checked);
    EXPECT_FALSE(window.ChildPanel.Calm.checked);
    ASSERT_EQ(save(), "");
    EXPECT_EQ(dir.read("aufgaben.txt"), "null\r\n");
    EXPECT_EQ(dir.read("ruhig-ueben.txt"), "ja\n");
}

class ChildPanelTest : public testing::Test {
protected:
    TempDir dir;
    PanelWindow window;
    std::shared_ptr<ChildFolder> child;
    std::unique_ptr<SettingsPanel> panel;
    void open(const std::string& kinds, bool calm) {
        writeSettings(dir, panelGame({3, 7}));
        if (!kinds.empty()) dir.write("aufgaben.txt", kinds);
        if (calm) dir.write("ruhig-ueben.txt", "ja\n");
        child = std::make_shared<ChildFolder>(dir.path());
        panel = std::make_unique<SettingsPanel>(
            window, SettingsPanel::Config{[](std::string_view t) { return t == "geheim"; }, "x",
                                          [this] { return dir.path(); }, child});
        panel->Button4Click();
        window.Edit2.text = "geheim";
        panel->Edit2KeyDown(kEnter);
    }
    ino_t inode(const std::string& name) const {
        struct stat st {};
        ::lstat(dir.file(name).c_str(), &st);
        return st.st_ino;
    }
};

// A child's panel reads the child's rows by the same rule as the folder's,
// and shows its kinds, division's own rows and calm mode; what it did not
// change it leaves as it is on disk.
TEST_F(ChildPanelTest, ItShowsTheChildsKindsAndWritesOnlyWhatChanged) {
    window.CheckBox1.checked = true; // left checked by a "false" line
    open("mal\r\ngeteilt 7\r\n", true);
    const auto& p = window.ChildPanel;
    EXPECT_TRUE(window.CheckBox1.checked && window.CheckBox3.checked && window.CheckBox7.checked);
    EXPECT_TRUE(p.Kind[0].checked && p.Kind[1].checked && !p.Kind[2].checked);
    EXPECT_FALSE(p.DivisionFollows.checked);
    EXPECT_TRUE(p.DivisionRow[6].checked && !p.DivisionRow[2].checked);
    EXPECT_TRUE(p.DivisionRow[0].visible) << "own rows show";
    EXPECT_TRUE(p.Calm.checked && p.Calm.visible);

    const ino_t kinds = inode("aufgaben.txt"), calm = inode("ruhig-ueben.txt"),
                settings = inode(std::string(kSettingsFile));
    ASSERT_EQ(test::errorOf([&] { panel->Button5Click(); }), "");
    EXPECT_EQ(inode("aufgaben.txt"), kinds) << "not changed, not written";
    EXPECT_EQ(inode("ruhig-ueben.txt"), calm);
    EXPECT_NE(inode(std::string(kSettingsFile)), settings) << "written as the panel always does";
    EXPECT_EQ(readLines(dir.file(kSettingsFile)), panelGame({1, 3, 7}));
    EXPECT_FALSE(p.Calm.visible || p.DivisionRow[0].visible);

    panel->Button4Click();
    window.Edit2.text = "geheim";
    panel->Edit2KeyDown(kEnter);
    window.ChildPanel.DivisionFollows.checked = true;
    panel->DivisionFollowsClick();
    EXPECT_FALSE(p.DivisionRow[0].visible);
    window.ChildPanel.Calm.checked = false;
    ASSERT_EQ(test::errorOf([&] { panel->Button5Click(); }), "");
    EXPECT_EQ(dir.read("aufgaben.txt"), "mal\r\ngeteilt\r\n");
    EXPECT_EQ(dir.read("ruhig-ueben.txt"), "nein\n");
}

// Unticking "Wie die Malaufgaben" starts division's rows as the rows above
// are at that moment; a choice the child could not play is refused.
TEST_F(ChildPanelTest, LeavingTheMalaufgabensRowsStartsFromThemAndNothingUnplayableIsSaved) {
    open("mal\r\ngeteilt\r\n", false);
    auto& p = window.ChildPanel;
    EXPECT_TRUE(p.DivisionFollows.checked);
    EXPECT_FALSE(p.DivisionRow[2].visible);
    window.CheckBox5.checked = true;
    p.DivisionFollows.checked = false;
    panel->DivisionFollowsClick();
    EXPECT_TRUE(p.DivisionRow[2].visible);
    EXPECT_TRUE(p.DivisionRow[2].checked && p.DivisionRow[4].checked && p.DivisionRow[6].checked);
    EXPECT_FALSE(p.DivisionRow[0].checked);
    for (CheckBox& row : p.DivisionRow)
        row.checked = false;
    ASSERT_EQ(test::errorOf([&] { panel->Button5Click(); }), "");
    EXPECT_EQ(window.messages.back(),
              "Bitte für die Geteiltaufgaben mindestens eine Reihe ankreuzen.");
    EXPECT_TRUE(p.Calm.visible) << "the panel stays open";
    EXPECT_EQ(readLines(dir.file(kSettingsFile)), panelGame({3, 7}));
    EXPECT_EQ(dir.read("aufgaben.txt"), "mal\r\ngeteilt\r\n");

    p.DivisionRow[8].checked = true;
    ASSERT_EQ(test::errorOf([&] { panel->Button5Click(); }), "");
    EXPECT_EQ(dir.read("aufgaben.txt"), "mal\r\ngeteilt 9\r\n");
}

} // namespace
} // namespace kalumo
