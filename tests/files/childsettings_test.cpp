// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childfolder.h"
#include "childsettings.h"
#include "errors.h"
#include "linefile.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace kalumo {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;

const Lines kGood = {"120",   "5",     "2",     "2",    "false", "true",  "false",
                     "false", "false", "false", "true", "false", "false", "false"};

Lines with(Lines lines, std::size_t at, std::string line) {
    lines.at(at) = std::move(line);
    return lines;
}

std::string errorOf(const ChildFolder& folder) {
    try {
        ChildSettings::read(folder);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// Every file of a folder with its inode and modification time.
std::map<std::string, std::pair<ino_t, long long>> stamps(const std::string& folder) {
    std::map<std::string, std::pair<ino_t, long long>> seen;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        seen[entry.path().filename()] = {st.st_ino,
                                         st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }
    return seen;
}

// How a game and the settings panel take a row's line, and where a bad line
// stops them: the panel checks a box only by "true" and unchecks none.
TEST(SettingsFileTest, EachRowLineIsTakenAsAGameOrThePanelTakesIt) {
    struct Case {
        std::string line;
        bool game;         // the row after a game's reading
        bool panelFromOff; // the panel's box, unchecked before
        bool panelFromOn;  // the panel's box, checked before
    };
    const Case cases[] = {
        {"true", true, true, true},    {"false", false, false, true}, {"TRUE", false, false, true},
        {"true ", false, false, true}, {" true", false, false, true}, {"", false, false, true},
        {"ja", false, false, true},
    };
    for (const auto& c : cases) {
        WorkList list;
        list.assign(with(kGood, 4, c.line));
        Settings game;
        game.rowEnabled.set(1, true);
        readSettings(list, game);
        EXPECT_EQ(game.rowEnabled[1], c.game) << "'" << c.line << "'";
        for (bool before : {false, true}) {
            Settings panel;
            panel.rowEnabled.set(1, before);
            readSettings(list, panel, RowReading::Panel);
            EXPECT_EQ(panel.rowEnabled[1], before ? c.panelFromOn : c.panelFromOff)
                << "'" << c.line << "' from " << before;
            EXPECT_TRUE(panel.rowEnabled[7]) << "a later true line still checks";
        }
    }
}

TEST(SettingsFileTest, ABadLineStopsTheReadingWithWhatCameBeforeItTaken) {
    struct Case {
        Lines file;
        std::string error;
        int taken; // lines handed on before the error
    };
    const Case cases[] = {
        {with(kGood, 0, "zwei"), "'zwei' is not a valid integer value", 0},
        {with(kGood, 3, "2 "), "'2 ' is not a valid integer value", 3},
        {Lines(kGood.begin(), kGood.begin() + 5), "List index out of bounds (5)", 5},
        {Lines(kGood.begin(), kGood.begin() + 13), "List index out of bounds (13)", 13},
    };
    for (const auto& c : cases) {
        WorkList list;
        list.assign(c.file);
        Settings into;
        int taken = 0;
        try {
            readSettings(list, into, RowReading::Panel, [&](int index) {
                EXPECT_EQ(index, taken);
                ++taken;
            });
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        EXPECT_EQ(taken, c.taken) << c.error;
    }
    WorkList longer;
    Lines more = kGood;
    more.push_back("kaputt");
    longer.assign(more);
    Settings into;
    int taken = 0;
    readSettings(longer, into, RowReading::Game, [&](int) { ++taken; });
    EXPECT_EQ(taken, 14) << "lines after the 14th are not read";
}

TEST(SettingsFileTest, OneClampForEveryReader) {
    Settings s{900, 0, -3, 11, {}};
    clampTimings(s);
    EXPECT_EQ(s, (Settings{600, 1, 1, 10, {}}));
    Settings low{29, 21, 6, 1, {}};
    clampTimings(low);
    EXPECT_EQ(low, (Settings{30, 20, 5, 2, {}}));
}

// The four files' good and bad forms as a teacher's change reads them: a
// file that cannot be read names itself; a missing optional one is its
// default.
TEST(ChildSettingsTest, EachFileIsReadInItsGoodFormsAndNamedInItsBadOnes) {
    struct Case {
        std::string name;
        std::string file;
        std::optional<std::string> bytes; // none: no such file
        std::string error;                // "" when it reads
    };
    const std::string settings(kSettingsFile);
    const Case cases[] = {
        {"settings", settings, crlf(kGood), ""},
        {"settings missing", settings, std::nullopt, "Die Einstellungsdatei"},
        {"settings 13 lines", settings, crlf(Lines(kGood.begin(), kGood.end() - 1)),
         "Die Einstellungsdatei"},
        {"settings no number", settings, crlf(with(kGood, 1, "fünf")), "Die Einstellungsdatei"},
        {"settings TRUE", settings, crlf(with(kGood, 5, "TRUE")), "Die Einstellungsdatei"},
        {"kinds", "aufgaben.txt", "mal\r\ngeteilt 3 7\r\nnull\r\n", ""},
        {"kinds twice", "aufgaben.txt", "mal\r\nmal\r\n", "Die Aufgabendatei"},
        {"kinds empty", "aufgaben.txt", "", "Die Aufgabendatei"},
        {"calm ja", "ruhig-ueben.txt", "ja\n", ""},
        {"calm JA", "ruhig-ueben.txt", "JA\n", ""},
        {"pace", "zusatzzeit.txt", "1800\r\n2026-12-14\r\nmessen\r\n", ""},
        {"pace damaged", "zusatzzeit.txt", "99999\r\n", "Die Datei der Zusatzzeit"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        if (c.file != settings) dir.write(settings, crlf(kGood));
        if (c.bytes) dir.write(c.file, *c.bytes);
        const ChildFolder folder(dir.path());
        const std::string error = errorOf(folder);
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.name << ": " << error;
        if (c.error.empty()) {
            EXPECT_EQ(error, "") << c.name;
        }
    }
    TempDir dir;
    dir.write(settings, crlf(with(kGood, 0, "900")));
    dir.write("aufgaben.txt", "mal\r\ngeteilt 3 7\r\nnull\r\n");
    dir.write("ruhig-ueben.txt", "JA\n");
    dir.write("zusatzzeit.txt", "1800\r\n2026-12-14\r\nmessen\r\n");
    const ChildSettings read = ChildSettings::read(ChildFolder(dir.path()));
    EXPECT_EQ(read.settings.gameLength, 600) << "clamped as a game plays it";
    EXPECT_TRUE(read.settings.rowEnabled[2] && read.settings.rowEnabled[7]);
    EXPECT_TRUE(read.kinds.times && read.kinds.division && read.kinds.zero);
    ASSERT_TRUE(read.kinds.divisionRows);
    EXPECT_TRUE((*read.kinds.divisionRows)[3] && !(*read.kinds.divisionRows)[2]);
    EXPECT_FALSE(read.calm) << "only the exact \"ja\"";
    ASSERT_TRUE(read.pace);
    EXPECT_EQ(read.pace->extraMs, 1800);
}

// A game plays on whatever a pupil planted: a damaged choice is the
// Malaufgaben alone, a damaged extra time none.
TEST(ChildSettingsTest, AGameTakesWhatCannotBeReadAsMissing) {
    TempDir dir;
    dir.write("aufgaben.txt", "mal\r\nmal\r\n");
    dir.write("zusatzzeit.txt", "kaputt\r\n");
    dir.write("ruhig-ueben.txt", "ja\r\n");
    const ChildSettings played = ChildSettings::played(ChildFolder(dir.path()));
    EXPECT_TRUE(played.kinds.times && !played.kinds.division && !played.kinds.zero);
    EXPECT_FALSE(played.pace);
    EXPECT_TRUE(played.calm);
}

// What is read and written again is the same, byte for byte, in the forms
// the previous version wrote and reads.
TEST(ChildSettingsTest, ReadAndWrittenAgainTheFilesStayByteForByte) {
    const std::map<std::string, std::string> folders[] = {
        {{"einstellungen.lrn", crlf(kGood)}},
        {{"einstellungen.lrn", crlf(kGood)},
         {"aufgaben.txt", "mal\r\ngeteilt\r\n"},
         {"ruhig-ueben.txt", "ja\n"}},
        {{"einstellungen.lrn", crlf(kGood)},
         {"aufgaben.txt", "geteilt 1 10\r\nnull\r\n"},
         {"zusatzzeit.txt", "2500\r\n2026-12-15\r\nfest\r\n"}},
        {{"einstellungen.lrn", crlf(kGood)},
         {"aufgaben.txt", "null\r\n"},
         {"ruhig-ueben.txt", "nein\n"},
         {"zusatzzeit.txt", "0\r\n\r\nmessen\r\n"}},
    };
    for (const auto& files : folders) {
        TempDir from, to;
        for (const auto& [name, bytes] : files)
            from.write(name, bytes);
        const ChildSettings read = ChildSettings::read(ChildFolder(from.path()));
        ChildSettings nothing;
        nothing.settings.gameLength = -1; // no settings file there yet
        ChildFolder target(to.path());
        writeChildSettings(target, target.step(), nothing, read);
        for (const auto& [name, bytes] : files) {
            if (name == "ruhig-ueben.txt" && bytes == "nein\n") {
                EXPECT_FALSE(to.exists(name)) << "no means no file, as before";
                continue;
            }
            EXPECT_EQ(to.read(name), bytes) << name;
        }
        EXPECT_EQ(ChildSettings::read(target).kinds.divisionRows.has_value(),
                  read.kinds.divisionRows.has_value());
        const auto before = stamps(from.path());
        saveSettingsChange(ChildFolder(from.path()), {});
        EXPECT_EQ(stamps(from.path()), before) << "no change, no file touched";
    }
}

// What a change makes of one child's settings.
TEST(ChildSettingsTest, AChangeSetsOnlyWhatItSays) {
    ChildSettings anna;
    anna.settings = {120, 5, 2, 2, {}};
    anna.settings.rowEnabled.set(3, true);
    anna.kinds.division = true; // following row 3
    anna.pace = Pace{1800, 20436, Pace::Mode::Measure};

    SettingsChange length;
    length.timings[0] = 900;
    ChildSettings after = changedBy(anna, length);
    EXPECT_EQ(after.settings.gameLength, 600) << "clamped";
    EXPECT_EQ(after.settings.answerTime, 5);
    EXPECT_FALSE(after.kinds.divisionRows);
    EXPECT_EQ(after.pace->extraMs, 1800);

    SettingsChange leave;
    leave.rows[6] = true;
    leave.divisionFollows = false;
    leave.divisionRows[2] = false;
    leave.divisionRows[8] = true;
    after = changedBy(anna, leave);
    ASSERT_TRUE(after.kinds.divisionRows);
    RowFlags own;
    own.set(7, true); // the Malaufgaben's rows 3 and 7, without 3, with 9
    own.set(9, true);
    EXPECT_EQ(*after.kinds.divisionRows, own);

    SettingsChange follow;
    follow.divisionFollows = true;
    EXPECT_FALSE(changedBy(after, follow).kinds.divisionRows);
    SettingsChange noDivision;
    noDivision.kinds[1] = false;
    EXPECT_FALSE(changedBy(after, noDivision).kinds.divisionRows) << "no rows kept unasked for";

    SettingsChange measure;
    measure.pace = PaceChoice{PaceChoice::Kind::Measure, 0, 0};
    EXPECT_EQ(changedBy(anna, measure).pace->extraMs, 1800) << "the measured time stays";
    SettingsChange fixed;
    fixed.pace = PaceChoice{PaceChoice::Kind::Fixed, 2500, 20450};
    after = changedBy(anna, fixed);
    EXPECT_EQ(after.pace->mode, Pace::Mode::Fixed);
    EXPECT_EQ(after.pace->day, 20450);
    fixed.pace->today = 20460;
    EXPECT_EQ(changedBy(after, fixed).pace->day, 20450) << "the same fixed time keeps its day";

    EXPECT_TRUE(SettingsChange{}.empty());
    EXPECT_FALSE(measure.empty());
}

// A change that leaves a child unable to play writes nothing; one that sets
// a file whole replaces it even when it was damaged.
TEST(ChildSettingsTest, ASaveIsRefusedWholeOrReplacesWhatItSetsWhole) {
    TempDir dir;
    dir.write(std::string(kSettingsFile), crlf(kGood));
    const ChildFolder folder(dir.path());
    const auto before = stamps(dir.path());
    SettingsChange noRows;
    noRows.rows[1] = false;
    noRows.rows[6] = false;
    noRows.calm = true;
    EXPECT_THROW(saveSettingsChange(folder, noRows), Error);
    EXPECT_EQ(stamps(dir.path()), before);

    dir.write("zusatzzeit.txt", "99999\r\n");
    SettingsChange length;
    length.timings[0] = 180;
    EXPECT_THROW(saveSettingsChange(folder, length), Error) << "the damaged file must be read";
    SettingsChange none;
    none.pace = PaceChoice{};
    const SettingsSaved saved = saveSettingsChange(folder, none);
    EXPECT_FALSE(saved.after.pace);
    EXPECT_FALSE(dir.exists("zusatzzeit.txt"));
    EXPECT_EQ(dir.read(std::string(kSettingsFile)), crlf(kGood)) << "not touched";
}

} // namespace
} // namespace kalumo
