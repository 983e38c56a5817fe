// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "boxwatcher.h"
#include "children.h"
#include "driver.h"
#include "settingsall.h"
#include "tempdir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace kalumo {
namespace {

using test::BoxWatcher;
using test::crlf;
using test::TempDir;

// Two children who differ in nearly everything, and a third whose folder
// cannot be read: what a class that was set up child by child looks like.
class SettingsForAllTest : public testing::Test {
protected:
    TempDir dir;
    std::vector<profiles::Child> children;
    Settings starting{120, 5, 2, 2, {}};

    void SetUp() override {
        child("Anna", {120, 5, 2, 2, {3}}, "", "");
        child("Ben", {300, 9, 2, 4, {7}}, "mal\r\nnull\r\n", "ja\n");
        children.push_back({"Cem", dir.file("cem")}); // no folder at all
    }
    struct Timings {
        int length, answer, feedback, correction;
        std::vector<int> rows;
    };
    void child(const std::string& name, const Timings& t, const std::string& kinds,
               const std::string& calm) {
        const std::string folder = name == "Anna" ? "anna" : "ben";
        std::filesystem::create_directories(dir.file(folder));
        dir.write(folder + "/einstellungen.lrn",
                  crlf(test::settingsLines(t.length, t.answer, t.feedback, t.correction, t.rows)));
        dir.write(folder + "/basis.lrn", crlf(std::vector<std::string>(100, "0")));
        if (!kinds.empty()) dir.write(folder + "/aufgaben.txt", kinds);
        if (!calm.empty()) dir.write(folder + "/ruhig-ueben.txt", calm);
        children.push_back({name, dir.file(folder)});
    }
    // Every file of the two readable folders with its inode and change time.
    std::map<std::string, std::pair<ino_t, long long>> stamps() const {
        std::map<std::string, std::pair<ino_t, long long>> seen;
        for (const char* folder : {"anna", "ben"})
            for (const auto& entry : std::filesystem::directory_iterator(dir.file(folder))) {
                struct stat st {};
                ::lstat(entry.path().c_str(), &st);
                seen[entry.path()] = {st.st_ino,
                                      st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
            }
        return seen;
    }
    static std::string summary(const ui::SettingsForAllDialog& d) {
        return d.summary()->text().toStdString();
    }
};

TEST_F(SettingsForAllTest, WhatTheChildrenShareShowsAndWhatDiffersSaysSo) {
    ui::SettingsForAllDialog dialog(children, starting);
    const auto& t = dialog.timings();
    EXPECT_EQ(t[0]->text(), QStringLiteral("verschieden")) << "120 and 300";
    EXPECT_EQ(t[0]->accessibleDescription(), QStringLiteral("verschieden"));
    EXPECT_EQ(t[2]->value(), 2) << "both show their verdict 2 s";
    EXPECT_EQ(t[2]->accessibleDescription(), QString());
    EXPECT_EQ(dialog.rows()[2]->checkState(), Qt::PartiallyChecked) << "Anna's row 3";
    EXPECT_EQ(dialog.rows()[6]->checkState(), Qt::PartiallyChecked) << "Ben's row 7";
    EXPECT_EQ(dialog.rows()[6]->accessibleDescription(), QStringLiteral("verschieden"));
    EXPECT_EQ(dialog.rows()[0]->checkState(), Qt::Unchecked) << "neither has row 1";
    EXPECT_EQ(dialog.kinds()[0]->checkState(), Qt::Checked) << "both have the Malaufgaben";
    EXPECT_EQ(dialog.kinds()[1]->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog.kinds()[2]->checkState(), Qt::PartiallyChecked) << "Ben's facts with 0";
    EXPECT_EQ(dialog.calm()->checkState(), Qt::PartiallyChecked) << "Ben plays calmly";
    EXPECT_EQ(dialog.pace()->currentIndex(), 0) << "neither has extra time";
    for (const QWidget* w :
         std::initializer_list<const QWidget*>{t[0], dialog.rows()[6], dialog.calm()})
        EXPECT_FALSE(w->accessibleName().contains(u':') || w->accessibleName().contains(u'('))
            << w->accessibleName().toStdString();
    EXPECT_EQ(summary(dialog), "Kein Kind angekreuzt, das gilt für alle 3 Kinder. Speichern ändert "
                               "nichts. „Cem“ kann nicht gelesen werden und bekommt nichts.");
    EXPECT_EQ(dialog.summary()->accessibleName().toStdString(),
              "Kein Kind angekreuzt, das gilt für alle 3 Kinder. Speichern ändert nichts. Cem kann "
              "nicht gelesen werden und bekommt nichts.");

    // Ticking one child shows that child's own; a value the teacher set stays.
    dialog.children()->item(1)->setCheckState(Qt::Checked); // Ben
    EXPECT_EQ(t[0]->value(), 300);
    EXPECT_EQ(t[0]->accessibleDescription(), QString());
    EXPECT_EQ(dialog.calm()->checkState(), Qt::Checked);
    EXPECT_FALSE(dialog.calm()->isTristate());
    t[1]->setValue(7);
    dialog.children()->item(0)->setCheckState(Qt::Checked); // and Anna
    EXPECT_EQ(t[1]->value(), 7) << "changed by the teacher";
    EXPECT_EQ(t[0]->text(), QStringLiteral("verschieden")) << "not changed, and differs again";
    EXPECT_EQ(summary(dialog), "Für 2 Kinder Zeit pro Aufgabe 7 s.");
    EXPECT_EQ(dialog.summary()->accessibleName().toStdString(),
              "Für 2 Kinder Zeit pro Aufgabe 7 Sekunden.");
}

// The bug this dialog had: a save of one changed value reset all else.
TEST_F(SettingsForAllTest, OnlyTheChangedSettingIsWrittenAndEachChildKeepsTheRest) {
    const std::string annaKinds = dir.file("anna/aufgaben.txt");
    ui::SettingsForAllDialog dialog(children, starting);
    dialog.children()->item(0)->setCheckState(Qt::Checked);
    dialog.children()->item(1)->setCheckState(Qt::Checked);
    dialog.timings()[0]->setValue(180);
    EXPECT_EQ(summary(dialog), "Für 2 Kinder Zeit pro Durchgang 180 s.");
    BoxWatcher boxes;
    ASSERT_TRUE(dialog.save());
    EXPECT_EQ(dir.read("anna/einstellungen.lrn"), crlf(test::settingsLines(180, 5, 2, 2, {3})));
    EXPECT_EQ(dir.read("ben/einstellungen.lrn"), crlf(test::settingsLines(180, 9, 2, 4, {7})));
    EXPECT_EQ(dir.read("ben/aufgaben.txt"), "mal\r\nnull\r\n");
    EXPECT_EQ(dir.read("ben/ruhig-ueben.txt"), "ja\n");
    EXPECT_FALSE(dir.exists("anna/aufgaben.txt"));
    EXPECT_FALSE(dir.exists("anna/ruhig-ueben.txt")) << "no calm file made for a no";
    EXPECT_FALSE(dir.exists("ben/zusatzzeit.txt"));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Die Einstellungen gelten jetzt für 2 Kinder.");
}

TEST_F(SettingsForAllTest, ASaveWithNothingChangedTouchesNoFile) {
    const auto before = stamps();
    ui::SettingsForAllDialog dialog(children, starting);
    dialog.calm()->setCheckState(Qt::Checked);
    dialog.calm()->setCheckState(Qt::PartiallyChecked); // back to as each has it
    dialog.timings()[2]->setValue(3);
    dialog.timings()[2]->setValue(2); // back to what both have
    EXPECT_TRUE(dialog.change().empty());
    BoxWatcher boxes;
    EXPECT_TRUE(dialog.save());
    EXPECT_EQ(stamps(), before);
    EXPECT_FALSE(std::filesystem::exists(dir.file("cem")));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Es ist nichts geändert, also wurde nichts gespeichert.");
}

// A change that leaves one child unable to play is refused for that child
// alone, by name; a child that cannot be read is named and gets nothing.
TEST_F(SettingsForAllTest, AChildThatWouldHaveNothingToPlayIsRefusedByName) {
    ui::SettingsForAllDialog dialog(children, starting);
    dialog.kinds()[0]->setCheckState(Qt::Unchecked); // Anna has nothing else
    dialog.calm()->setCheckState(Qt::Checked);
    EXPECT_EQ(summary(dialog),
              "Kein Kind angekreuzt, das gilt für alle 3 Kinder. Für „Ben“ Malaufgaben aus. "
              "„Anna“ hätte so keine Aufgabenart und bleibt, wie es ist. „Cem“ kann nicht "
              "gelesen werden und bekommt nichts.")
        << "Ben's calm mode is on already";
    BoxWatcher boxes;
    EXPECT_FALSE(dialog.save());
    EXPECT_EQ(dir.read("ben/aufgaben.txt"), "null\r\n");
    EXPECT_FALSE(dir.exists("anna/aufgaben.txt"));
    EXPECT_FALSE(dir.exists("anna/ruhig-ueben.txt")) << "Anna got nothing, not even calm mode";
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text,
              "Die Einstellungen gelten jetzt für 1 Kind. Nicht gespeichert für „Anna“ und „Cem“.");
    EXPECT_EQ(boxes.seen[0].kind, QStringLiteral("errorBox"));

    // A row taken from a child who has no other is refused the same way.
    dir.write("ben/aufgaben.txt", "mal\r\nnull\r\n");
    ui::SettingsForAllDialog rows(children, starting);
    rows.rows()[6]->setCheckState(Qt::Unchecked);
    rows.rows()[4]->setCheckState(Qt::Checked);
    EXPECT_EQ(summary(rows), "Kein Kind angekreuzt, das gilt für alle 3 Kinder. Für „Anna“ "
                             "Malaufgaben der 5er-Reihe an. Für „Ben“ Malaufgaben der 5er-Reihe an "
                             "und Malaufgaben der 7er-Reihe aus. „Cem“ kann nicht gelesen werden "
                             "und bekommt nichts.");
    rows.rows()[4]->setCheckState(Qt::Unchecked);
    EXPECT_NE(summary(rows).find("„Ben“ hätte so keine Reihe und bleibt, wie es ist."),
              std::string::npos)
        << summary(rows);
    EXPECT_EQ(summary(rows).find("„Anna“"), std::string::npos) << "Anna keeps her row 3";
}

// Division follows the Malaufgaben's rows until its box is unticked; then
// its own rows start as the Malaufgaben's are at that moment, and go into
// aufgaben.txt written out.
TEST_F(SettingsForAllTest, DivisionRowsFollowTheMalaufgabenUntilUnticked) {
    ui::SettingsForAllDialog dialog(children, starting);
    dialog.children()->item(0)->setCheckState(Qt::Checked); // Anna, row 3
    EXPECT_EQ(dialog.divisionFollows()->checkState(), Qt::Checked);
    EXPECT_FALSE(dialog.divisionRows()[2]->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.divisionRows()[6]->accessibleName(),
              QStringLiteral("Geteiltaufgaben der Reihe 7"));
    EXPECT_EQ(dialog.divisionRows()[6]->accessibleDescription(),
              QStringLiteral("7 geteilt durch 7 bis 70 geteilt durch 7"))
        << "heard instead of the tooltip with its colons";
    EXPECT_EQ(dialog.divisionRows()[6]->toolTip(),
              QStringLiteral("Geteiltaufgaben der 7er-Reihe, 7 : 7 bis 70 : 7"));
    EXPECT_EQ(dialog.rows()[6]->accessibleName(), QStringLiteral("Malaufgaben der Reihe 7"));
    EXPECT_EQ(dialog.kinds()[2]->accessibleDescription().left(45),
              QStringLiteral("Alle 31 Aufgaben mit der Zahl 0, also 0 mal 0"));
    for (const QCheckBox* box : dialog.kinds())
        EXPECT_FALSE(box->accessibleDescription().contains(u':'));

    dialog.kinds()[1]->setCheckState(Qt::Checked);
    BoxWatcher boxes;
    ASSERT_TRUE(dialog.save());
    EXPECT_EQ(dir.read("anna/aufgaben.txt"), "mal\r\ngeteilt\r\n") << "follows: no rows written";
    EXPECT_EQ(dir.read("anna/geteilt.lrn"), crlf(std::vector<std::string>(100, "0")));

    ui::SettingsForAllDialog again(children, starting);
    again.children()->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(again.kinds()[1]->checkState(), Qt::Checked);
    again.rows()[4]->setCheckState(Qt::Checked); // row 5 for the Malaufgaben first
    again.divisionFollows()->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(again.divisionRows()[2]->isVisibleTo(&again));
    EXPECT_EQ(again.divisionRows()[2]->checkState(), Qt::Checked);
    EXPECT_EQ(again.divisionRows()[4]->checkState(), Qt::Checked) << "as the Malaufgaben now";
    again.divisionRows()[4]->setCheckState(Qt::Unchecked);
    EXPECT_EQ(summary(again), "Für „Anna“ Malaufgaben der 5er-Reihe an und Geteiltaufgaben mit "
                              "eigenen Reihen.");
    ASSERT_TRUE(again.save());
    EXPECT_EQ(dir.read("anna/aufgaben.txt"), "mal\r\ngeteilt 3\r\n") << "own rows written out";

    // The two children now differ in their division.
    ui::SettingsForAllDialog both(children, starting);
    both.children()->item(0)->setCheckState(Qt::Checked);
    both.children()->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(both.kinds()[1]->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(both.divisionFollows()->checkState(), Qt::Unchecked)
        << "division's rows are those of the children who practise it";
    EXPECT_EQ(both.divisionRows()[2]->checkState(), Qt::Checked);
    EXPECT_EQ(both.divisionRows()[6]->checkState(), Qt::Unchecked) << "not Ben's row 7";
    both.divisionFollows()->setCheckState(Qt::Checked);
    EXPECT_EQ(summary(both), "Für „Anna“ Geteiltaufgaben wie die Malaufgaben.")
        << "Ben has no division to follow with";
}

// Off by default; a measured child keeps the measurement when measuring is
// chosen again, a fixed time is written as seconds chose it, "keine" leaves
// no file; children whose times differ show "verschieden".
TEST_F(SettingsForAllTest, TheExtraTimeIsChosenAndDiffersAsTheChildrenHaveIt) {
    const std::string ben = "ben/zusatzzeit.txt";
    dir.write(ben, "1800\r\n2026-12-14\r\nmessen\r\n");
    BoxWatcher boxes;
    {
        ui::SettingsForAllDialog dialog(children, starting);
        EXPECT_EQ(dialog.pace()->currentText(), QStringLiteral("verschieden"));
        EXPECT_TRUE(
            dialog.pace()->accessibleDescription() == QStringLiteral("verschieden"));
        dialog.pace()->setCurrentIndex(1);
        EXPECT_EQ(summary(dialog).substr(0, summary(dialog).find(" „Cem“")),
                  "Kein Kind angekreuzt, das gilt für alle 3 Kinder. Für „Anna“ Zusatzzeit vor "
                  "dem Spiel messen.");
        EXPECT_FALSE(dialog.save()) << "Cem cannot be read";
        EXPECT_EQ(dir.read(ben), "1800\r\n2026-12-14\r\nmessen\r\n") << "kept as measured";
        EXPECT_EQ(dir.read("anna/zusatzzeit.txt"), "0\r\n\r\nmessen\r\n");
    }
    {
        ui::SettingsForAllDialog dialog(children, starting);
        dialog.children()->item(0)->setCheckState(Qt::Checked); // Anna
        dialog.pace()->setCurrentIndex(2);
        EXPECT_TRUE(dialog.fixedSeconds()->isEnabled());
        dialog.fixedSeconds()->setValue(2.5);
        EXPECT_EQ(dialog.fixedSeconds()->text(), QStringLiteral("2,5 s"));
        EXPECT_EQ(summary(dialog), "Für „Anna“ Zusatzzeit fest 2,5 s.");
        ASSERT_TRUE(dialog.save());
        const auto lines = splitLines(dir.read("anna/zusatzzeit.txt"));
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "2500");
        EXPECT_EQ(lines[2], "fest");
    }
    dir.write(ben, "3000\r\n2026-12-14\r\nfest\r\n");
    {
        ui::SettingsForAllDialog dialog(children, starting);
        dialog.children()->item(0)->setCheckState(Qt::Checked);
        dialog.children()->item(1)->setCheckState(Qt::Checked);
        EXPECT_EQ(dialog.pace()->currentText(), QStringLiteral("fest"));
        EXPECT_EQ(dialog.fixedSeconds()->text(), QStringLiteral("verschieden"));
        dialog.pace()->setCurrentIndex(0);
        ASSERT_TRUE(dialog.save());
        EXPECT_FALSE(dir.exists(ben)) << "no extra time: no file";
        EXPECT_FALSE(dir.exists("ben/.zusatzzeit.txt.gut"));
        EXPECT_FALSE(dir.exists("anna/zusatzzeit.txt"));
    }
}

// The path for a class by rows and back: a child by rows gets lernweg.txt
// only when the path is chosen for it; back to rows keeps what it reached;
// stages that differ show as "verschieden" and stay as each child has them.
TEST_F(SettingsForAllTest, TheLearningPathIsChosenForAClassAndTakenBack) {
    const auto pick = [](ui::SettingsForAllDialog& d) {
        d.children()->item(0)->setCheckState(Qt::Checked);
        d.children()->item(1)->setCheckState(Qt::Checked);
    };
    {
        ui::SettingsForAllDialog dialog(children, starting);
        pick(dialog);
        EXPECT_EQ(dialog.path().choice()->currentIndex(), 1) << "both play by rows";
        EXPECT_EQ(dialog.path().startStage()->value(), 1);
        dialog.path().startStage()->setValue(2);
        EXPECT_EQ(summary(dialog), "Speichern ändert nichts.") << "a child by rows has no stages";
        BoxWatcher boxes;
        ASSERT_TRUE(dialog.save());
        EXPECT_FALSE(dir.exists("anna/lernweg.txt")) << "bounds alone make no path";
    }
    {
        ui::SettingsForAllDialog dialog(children, starting);
        pick(dialog);
        dialog.path().choice()->setCurrentIndex(0);
        dialog.path().startStage()->setValue(2);
        EXPECT_EQ(summary(dialog), "Für 2 Kinder Lernweg an und Lernweg ab Stufe 2.");
        BoxWatcher boxes;
        ASSERT_TRUE(dialog.save());
        EXPECT_EQ(dir.read("anna/lernweg.txt"), "lernweg ja\r\nab 2\r\nbis 5\r\n");
        EXPECT_EQ(dir.read("ben/lernweg.txt"), "lernweg ja\r\nab 2\r\nbis 5\r\n");
    }
    dir.write("ben/lernweg.txt",
              "lernweg ja\r\nab 2\r\nbis 3\r\nstufe 1 2027-01-04\r\nstufe 2 2027-01-04\r\n");
    {
        ui::SettingsForAllDialog dialog(children, starting);
        pick(dialog);
        EXPECT_EQ(dialog.path().choice()->currentIndex(), 0);
        EXPECT_EQ(dialog.path().lastStage()->text(), QStringLiteral("verschieden"));
        EXPECT_EQ(dialog.path().lastStage()->accessibleDescription().left(11),
                  QStringLiteral("verschieden"));
        dialog.path().choice()->setCurrentIndex(1);
        EXPECT_EQ(summary(dialog), "Für 2 Kinder Reihen und Aufgaben selbst wählen.");
        BoxWatcher boxes;
        ASSERT_TRUE(dialog.save());
        EXPECT_EQ(dir.read("ben/lernweg.txt"),
                  "lernweg nein\r\nab 2\r\nbis 3\r\nstufe 1 2027-01-04\r\nstufe 2 2027-01-04\r\n")
            << "the stages reached are kept, the last stage as Ben had it";
        EXPECT_EQ(dir.read("ben/einstellungen.lrn"), crlf(test::settingsLines(300, 9, 2, 4, {7})))
            << "the old rows play again";
    }
}

} // namespace
} // namespace kalumo
