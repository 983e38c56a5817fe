// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A child's extra time in its folder: the file's three lines, its mending
// when a pupil planted something, and the answer log's column of it.

#include "answerlog.h"
#include "childfolder.h"
#include "childsave.h"
#include "childsettings.h"
#include "pace.h"
#include "tempdir.h"
#include "testpassword.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace kalumo {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

TEST(PaceFileTest, ItsThreeLinesAreReadOnlyAsWritten) {
    const long long dec15 = daysFromCivil(2026, 12, 15);
    struct Case {
        const char* bytes;
        std::optional<int> ms; // nothing: damage
        std::optional<long long> day = std::nullopt;
        Pace::Mode mode = Pace::Mode::Measure;
    };
    const Case cases[] = {
        {"1800\r\n2026-12-15\r\nmessen\r\n", 1800, dec15},
        {"0\r\n2026-12-15\r\nfest\r\n", 0, dec15, Pace::Mode::Fixed},
        {"10000\r\n2026-12-15\r\nfest", 10000, dec15, Pace::Mode::Fixed},
        {"0\r\n\r\nmessen\r\n", 0}, // waiting for its first warm-up
        {"2000\n2024-02-29\nmessen\n", 2000, daysFromCivil(2024, 2, 29)},
        {"1800\r\n2026-12-15\r\nmessen\r\nmore\r\n", 1800, dec15},
        {"10001\r\n2026-12-15\r\nfest\r\n", std::nullopt}, // no child needs more
        {"99999999999\r\n2026-12-15\r\nfest\r\n", std::nullopt},
        {"-5\r\n2026-12-15\r\nfest\r\n", std::nullopt},
        {"\r\n2026-12-15\r\nfest\r\n", std::nullopt},
        {" 800\r\n2026-12-15\r\nfest\r\n", std::nullopt},
        {"800\r\n2026-02-29\r\nmessen\r\n", std::nullopt}, // no leap year
        {"800\r\n2026-13-01\r\nmessen\r\n", std::nullopt},
        {"800\r\n15.12.2026\r\nmessen\r\n", std::nullopt},
        {"800\r\n2026-12-15\r\nMessen\r\n", std::nullopt},
        {"800\r\n2026-12-15\r\n", std::nullopt},
        {"", std::nullopt},
        {"800\r\n2026-12-15\0\r\nmessen\r\n", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto pace = parsePace(c.bytes);
        ASSERT_EQ(pace.has_value(), c.ms.has_value()) << c.bytes;
        if (!pace) continue;
        EXPECT_EQ(pace->extraMs, *c.ms) << c.bytes;
        EXPECT_EQ(pace->day, c.day) << c.bytes;
        EXPECT_EQ(pace->mode, c.mode) << c.bytes;
    }
}

TEST(PaceFileTest, WrittenInCrLfAndReadBackTheSame) {
    Pace pace{1850, daysFromCivil(2027, 1, 3), Pace::Mode::Measure};
    EXPECT_EQ(paceText(pace), "1850\r\n2027-01-03\r\nmessen\r\n");
    EXPECT_EQ(paceText({0, std::nullopt, Pace::Mode::Fixed}), "0\r\n\r\nfest\r\n");
    for (long long day :
         {daysFromCivil(2000, 2, 29), daysFromCivil(2026, 12, 31), daysFromCivil(2100, 3, 1)}) {
        pace.day = day;
        EXPECT_EQ(parsePace(paceText(pace))->day, day);
    }
}

// The clock ticks in seconds: less than the child needs would be no help.
TEST(PaceFileTest, TheExtraTimeCountsInWholeSecondsRoundedUp) {
    const std::pair<int, int> cases[] = {{0, 0},      {1, 1},    {999, 1},   {1000, 1},
                                         {1001, 2},   {1200, 2}, {2000, 2},  {9999, 10},
                                         {10000, 10}, {-300, 0}, {99999, 10}};
    for (const auto& [ms, seconds] : cases)
        EXPECT_EQ(extraSeconds(ms), seconds) << ms;
}

// An older log keeps its lines: without the column an answer had no extra
// time; with it, each answer keeps the extra time it was given.
TEST(PaceFileTest, AnswerLinesKeepTheirOwnExtraTime) {
    const std::string old = "2026-12-14T09:14:03+01:00;3;4;12;richtig;nein;400;4000";
    const struct {
        std::string line;
        std::optional<long long> extra; // nothing: damage
        long long atTheFact = 0;
    } cases[] = {
        {old, 0, 4000},
        {old + ";2000", 2000, 2000},
        {old + ";0", 0, 4000},
        {old + ";5000", 5000, 0}, // never below 0
        {old + ";10000", 10000, 0},
        {old + ";10001", std::nullopt},
        {old + ";", std::nullopt},
        {old + ";-1", std::nullopt},
        {old + ";2000;1", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto r = parseAnswerLine(c.line);
        ASSERT_EQ(r.has_value(), c.extra.has_value()) << c.line;
        if (!r) continue;
        EXPECT_EQ(r->extraMs, *c.extra) << c.line;
        EXPECT_EQ(factMs(*r), c.atTheFact) << c.line;
        EXPECT_EQ(parseAnswerLine(answerLine(*r))->extraMs, *c.extra) << "written as read";
    }
}

class PaceFolderTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string folderPath() const { return dir.path(); }
    void SetUp() override {
        // A child's playable folder: its files from the starting files.
        for (auto name : {kSettingsFile, kScoreFile})
            fs::copy_file(dataPath(test::kStartingFiles, name), dir.file(name));
    }
    std::vector<std::string> mend() {
        ChildFolder folder(dir.path(), test::kStartingFiles);
        return mendBeforePlay(folder, test::calendar(2026, 12, 15, 9, 0, 0));
    }
    std::vector<std::string> damaged() const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("zusatzzeit.txt.beschaedigt-"))
                found.push_back(e.path().filename().string());
        return found;
    }
};

// Whatever a pupil plants is damage: set aside and told to the teacher, the
// last good version back in place, never a crash nor a huge extra time.
TEST_F(PaceFolderTest, APlantedFileIsSetAsideAndTheTeacherTold) {
    const struct {
        const char* name;
        std::function<void(const TempDir&)> plant;
    } cases[] = {
        {"a huge time", [](const TempDir& d) { d.write(kPaceFile, "999999\r\n\r\nfest\r\n"); }},
        {"garbage", [](const TempDir& d) { d.write(kPaceFile, "schnell\r\n"); }},
        {"a folder", [](const TempDir& d) { fs::create_directory(d.file(kPaceFile)); }},
        {"a pipe", [](const TempDir& d) { ::mkfifo(d.file(kPaceFile).c_str(), 0600); }},
        {"a link", [](const TempDir& d) { fs::create_symlink("/etc/passwd", d.file(kPaceFile)); }},
        {"a giant",
         [](const TempDir& d) {
             fs::resize_file((d.write(kPaceFile, ""), d.file(kPaceFile)), 1LL << 33);
         }},
    };
    const ChildFolder folder(dir.path(), test::kStartingFiles);
    saveChildPace(folder, Pace{1500, daysFromCivil(2026, 12, 10), Pace::Mode::Fixed});
    const std::string good = dir.read(kPaceFile);
    for (const auto& c : cases) {
        fs::remove(dir.file("hinweise.txt"));
        for (const auto& d : damaged())
            fs::remove_all(dir.file(d));
        fs::remove(dir.file(kPaceFile));
        c.plant(dir);
        EXPECT_FALSE(extraTime(ChildFolder(dir.path())) &&
                     extraTime(ChildFolder(dir.path()))->extraMs > kMaxExtraMs)
            << c.name;
        EXPECT_TRUE(mend().empty()) << c.name << ": the child is told nothing";
        EXPECT_EQ(damaged().size(), 1u) << c.name;
        EXPECT_EQ(dir.read(kPaceFile), good) << c.name << ": the last good version is back";
        const std::string notes = dir.read("hinweise.txt");
        EXPECT_NE(notes.find("Die Datei der Zusatzzeit"), std::string::npos) << c.name << notes;
        EXPECT_NE(notes.find("beiseitegelegt"), std::string::npos) << c.name << notes;
    }
}

// Without a good version (a file planted where none was) none is put in
// place: the child plays as before, without extra time.
TEST_F(PaceFolderTest, WithoutAGoodVersionTheChildHasNone) {
    EXPECT_TRUE(mend().empty());
    EXPECT_FALSE(fs::exists(dir.file(kPaceFile))) << "a missing file is none, not damage";
    EXPECT_FALSE(fs::exists(dir.file("hinweise.txt")));
    dir.write(kPaceFile, "12000\r\n2026-12-15\r\nfest\r\n");
    EXPECT_FALSE(extraTime(ChildFolder(dir.path())));
    EXPECT_TRUE(mend().empty());
    EXPECT_FALSE(fs::exists(dir.file(kPaceFile)));
    EXPECT_EQ(damaged().size(), 1u);
    EXPECT_NE(dir.read("hinweise.txt").find("hat das Kind keine"), std::string::npos);
}

// A pupil who removes the file takes nothing away: its good version comes back.
TEST_F(PaceFolderTest, ARemovedFileComesBackFromItsGoodVersion) {
    const ChildFolder folder(dir.path(), test::kStartingFiles);
    saveChildPace(folder, Pace{2500, daysFromCivil(2026, 12, 10), Pace::Mode::Fixed});
    const std::string chosen = dir.read(kPaceFile);
    fs::remove(dir.file(kPaceFile));
    EXPECT_TRUE(mend().empty());
    EXPECT_EQ(dir.read(kPaceFile), chosen);
    EXPECT_NE(dir.read("hinweise.txt").find("fehlt. Kalumo hat eine frühere Fassung"),
              std::string::npos);
}

TEST_F(PaceFolderTest, AMeasurementIsKeptOnlyWhileTheFileStillAsksForOne) {
    const ChildFolder folder(dir.path());
    const Pace measured{2300, daysFromCivil(2026, 12, 15), Pace::Mode::Measure};
    EXPECT_FALSE(saveMeasuredPace(folder, measured)) << "no file: no warm-up was asked for";
    EXPECT_FALSE(fs::exists(dir.file(kPaceFile)));
    saveChildPace(folder, Pace{0, std::nullopt, Pace::Mode::Measure});
    EXPECT_TRUE(saveMeasuredPace(folder, measured));
    EXPECT_EQ(dir.read(kPaceFile), "2300\r\n2026-12-15\r\nmessen\r\n");
    saveChildPace(folder, Pace{4000, daysFromCivil(2026, 12, 15), Pace::Mode::Fixed});
    EXPECT_FALSE(saveMeasuredPace(folder, measured)) << "the teacher's fixed time holds";
    EXPECT_EQ(extraTime(folder)->extraMs, 4000);
    // Switched off: the file and its good version go, so that nothing brings it back.
    saveChildPace(folder, std::nullopt);
    EXPECT_FALSE(fs::exists(dir.file(kPaceFile)));
    EXPECT_FALSE(fs::exists(dir.file(".zusatzzeit.txt.gut")));
}

} // namespace
} // namespace kalumo
