// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The files of the kinds a teacher chooses in a child's folder: the choice
// and the two score files beside basis.lrn, saved in a game's one step,
// completed after a kill, mended when damaged, and left alone while their
// kind is not chosen.

#include "childsave.h"
#include "errors.h"
#include "kindsfile.h"
#include "savepoint.h"
#include "tempdir.h"
#include "testpassword.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace kalumo {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

std::tm morning() {
    return test::calendar(2026, 12, 15, 9, 0, 0);
}

void seedChild(const TempDir& dir) {
    dir.write(kSettingsFile, crlf({"60", "5", "2", "2", "true", "false", "false", "false", "false",
                                   "false", "false", "false", "false", "false"}));
    dir.write(kScoreFile, crlf(Lines(100, "10")));
    dir.write(kResultsFile, "");
}

KindsChosen allKinds() {
    KindsChosen kinds;
    kinds.division = kinds.zero = true;
    return kinds;
}

// Steps in each kind's file, interleaved as a mixed game plays them.
GameEnd aMixedGame() {
    GameEnd game;
    game.steps = {{kScoreFile, 5, +1},         {kDivisionScoreFile, 41, +1},
                  {kZeroScoreFile, 30, +1},    {kDivisionScoreFile, 41, +1},
                  {kDivisionScoreFile, 0, -1}, {kScoreFile, 7, -1}};
    game.resultsLine = childResultsLine(morning(), 60, 5, 1, 0);
    return game;
}

void expectTheMixedGameOnce(const TempDir& dir) {
    Lines times(100, "10");
    times[5] = "11";
    times[7] = "9";
    Lines division(100, "0");
    division[41] = "2"; // a step down from 0 stays 0
    Lines zero(31, "0");
    zero[30] = "1";
    EXPECT_EQ(dir.read(kScoreFile), crlf(times));
    EXPECT_EQ(dir.read(kDivisionScoreFile), crlf(division));
    EXPECT_EQ(dir.read(kZeroScoreFile), crlf(zero));
    EXPECT_EQ(dir.read("." + std::string(kDivisionScoreFile) + ".gut"), crlf(division));
    EXPECT_EQ(dir.read(kResultsFile), aMixedGame().resultsLine + "\r\n");
    EXPECT_FALSE(dir.exists(kJournalFile));
}

bool killedAt(SavePoint point, std::string file, const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        setSaveHook([&](SavePoint p, std::string_view f) {
            if (p == point && f == file) ::kill(::getpid(), SIGKILL);
        });
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class KindFilesTest : public ::testing::Test {
protected:
    void SetUp() override { seedChild(dir); }
    TempDir dir;
    ChildFolder folder{dir.path(), test::kStartingFiles};
    std::vector<std::string> damaged(std::string_view name) const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with(std::string(name) + ".beschaedigt-"))
                found.push_back(e.path().filename().string());
        return found;
    }
    std::string notes() const {
        return dir.exists("hinweise.txt") ? dir.read("hinweise.txt") : std::string();
    }
};

// Choosing a kind makes its score file at 0 for every fact; a game's end
// then saves basis.lrn, geteilt.lrn and null.lrn in that order, in one step.
TEST_F(KindFilesTest, AMixedGameSavesEachKindsScoresInTheirOrder) {
    saveKinds(folder, allKinds());
    EXPECT_EQ(dir.read(kKindsFile), "mal\r\ngeteilt\r\nnull\r\n");
    EXPECT_EQ(dir.read(".aufgaben.txt.gut"), "mal\r\ngeteilt\r\nnull\r\n");
    EXPECT_EQ(dir.read(kDivisionScoreFile), crlf(Lines(100, "0")));
    EXPECT_EQ(dir.read(kZeroScoreFile), crlf(Lines(31, "0")));
    // Choosing again keeps the scores a kind has earned.
    dir.write(kZeroScoreFile, crlf(Lines(31, "4")));
    saveKinds(folder, allKinds());
    EXPECT_EQ(dir.read(kZeroScoreFile), crlf(Lines(31, "4")));
    dir.write(kZeroScoreFile, crlf(Lines(31, "0")));

    std::vector<std::string> saved;
    setSaveHook([&](SavePoint p, std::string_view file) {
        if (p == SavePoint::ScoresSaved) saved.emplace_back(file);
    });
    const SaveOutcome out = saveGameEnd(folder, aMixedGame(), morning());
    setSaveHook(nullptr);
    EXPECT_EQ(out.problem, "");
    EXPECT_TRUE(out.verified);
    EXPECT_EQ(saved, (Lines{"basis.lrn", "geteilt.lrn", "null.lrn"}));
    expectTheMixedGameOnce(dir);
}

// Killed between the kinds' files, the next window completes the rest once.
TEST_F(KindFilesTest, AMixedGameKilledBetweenItsFilesIsCompletedOnce) {
    for (const char* file : {"basis.lrn", "geteilt.lrn", "null.lrn"}) {
        SCOPED_TRACE(file);
        seedChild(dir);
        saveKinds(folder, allKinds());
        dir.write(kDivisionScoreFile, crlf(Lines(100, "0")));
        dir.write(kZeroScoreFile, crlf(Lines(31, "0")));
        ASSERT_TRUE(killedAt(SavePoint::ScoresSaved, file, [&] {
            ChildFolder killed(dir.path(), test::kStartingFiles);
            saveGameEnd(killed, aMixedGame(), morning());
        }));
        ChildFolder next(dir.path(), test::kStartingFiles);
        EXPECT_EQ(mendBeforePlay(next, morning()), Lines{});
        expectTheMixedGameOnce(dir);
        EXPECT_EQ(mendBeforePlay(next, morning()), Lines{});
        expectTheMixedGameOnce(dir);
    }
}

// What could not be saved names each kind's scores, in the files' order.
TEST_F(KindFilesTest, TheLossNamesEachKindsScores) {
    saveKinds(folder, allKinds());
    setSaveHook([](SavePoint p, std::string_view file) {
        if (p == SavePoint::ScoresRead && file != kScoreFile) throw Error("Platte voll.");
    });
    const SaveOutcome out = saveGameEnd(folder, aMixedGame(), morning());
    setSaveHook(nullptr);
    EXPECT_EQ(out.problem, "Die Punkte der Geteiltaufgaben und die Punkte der Aufgaben mit 0 "
                           "dieses Spiels konnten nicht gespeichert werden. Platte voll.");
    EXPECT_FALSE(out.verified);
    Lines times(100, "10");
    times[5] = "11";
    times[7] = "9";
    EXPECT_EQ(dir.read(kScoreFile), crlf(times)) << "the rest is saved all the same";
    EXPECT_EQ(dir.read(kDivisionScoreFile), crlf(Lines(100, "0")));
}

// A chosen kind's score file is judged as basis.lrn is: damage is set
// aside and its good version or 0 for every fact put in its place, and the
// window says so. One the teacher wrote by hand starts at 0 unasked.
TEST_F(KindFilesTest, AChosenKindsScoreFileIsMendedAsTheScoresAre) {
    KindsChosen division;
    division.division = true;
    dir.write(kKindsFile, kindsBytes(division));
    EXPECT_EQ(mendBeforePlay(folder, morning()), Lines{});
    EXPECT_EQ(dir.read(kDivisionScoreFile), crlf(Lines(100, "0")));
    EXPECT_FALSE(dir.exists(kZeroScoreFile)) << "a kind not chosen gets no file";

    const struct {
        const char* name;
        std::string bytes;
        const char* told;
    } cases[] = {
        {"a line no number", crlf(Lines(99, "3")) + "drei\r\n",
         "“ Zeile 100 ist keine Zahl. Kalumo hat sie als „geteilt.lrn.beschaedigt-"
         "2026-12-15-090000“ beiseitegelegt und eine frühere Fassung wieder eingesetzt."},
        {"too short", crlf(Lines(40, "3")), "“ hat nur 40 von 100 Zeilen. Kalumo hat sie"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& d : damaged(kDivisionScoreFile))
            fs::remove(dir.file(d));
        dir.write(".geteilt.lrn.gut", crlf(Lines(100, "7")));
        dir.write(kDivisionScoreFile, c.bytes);
        const Lines told = mendBeforePlay(folder, morning());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told[0].starts_with("Die Punktedatei der Geteiltaufgaben „" +
                                        dir.file(kDivisionScoreFile)))
            << told[0];
        EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
        EXPECT_EQ(dir.read(kDivisionScoreFile), crlf(Lines(100, "7")));
        EXPECT_EQ(damaged(kDivisionScoreFile).size(), 1u);
    }

    // Without a good version: 0 for every fact, and the window says so.
    fs::remove(dir.file(".geteilt.lrn.gut"));
    dir.write(kDivisionScoreFile, "x\r\n");
    const Lines told = mendBeforePlay(folder, morning());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].ends_with("Die Punkte der Geteiltaufgaben beginnen wieder bei 0."))
        << told[0];
    EXPECT_EQ(dir.read(kDivisionScoreFile), crlf(Lines(100, "0")));

    // Removed by a pupil: its good version comes back, and choosing again
    // keeps the scores earned.
    saveKinds(folder, division);
    EXPECT_EQ(dir.read(kDivisionScoreFile), crlf(Lines(100, "0")));
    fs::remove(dir.file(kDivisionScoreFile));
    const Lines back = mendBeforePlay(folder, morning());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NE(back[0].find("“ fehlt. Kalumo hat eine frühere Fassung wieder eingesetzt."),
              std::string::npos)
        << back[0];
    EXPECT_EQ(dir.read(kDivisionScoreFile), crlf(Lines(100, "0")));
}

// While its kind is not chosen, a score file is none: not read, not
// mended, not made, whatever stands there.
TEST_F(KindFilesTest, AKindNotChosenLeavesItsFileAlone) {
    dir.write(kDivisionScoreFile, "kaputt\r\n");
    EXPECT_EQ(mendBeforePlay(folder, morning()), Lines{});
    EXPECT_EQ(dir.read(kDivisionScoreFile), "kaputt\r\n");
    EXPECT_FALSE(dir.exists(kZeroScoreFile));
    GameEnd game;
    game.steps = {{kScoreFile, 5, +1}};
    game.resultsLine = "x";
    EXPECT_EQ(saveGameEnd(folder, game, morning()).problem, "");
    EXPECT_EQ(dir.read(kDivisionScoreFile), "kaputt\r\n");
    EXPECT_FALSE(dir.exists(kZeroScoreFile));
    EXPECT_TRUE(damaged(kDivisionScoreFile).empty());
}

// A choice a pupil planted or spoilt is set aside and the teacher told; the
// child is told nothing and plays the Malaufgaben alone, or the teacher's
// last choice where its good version stands.
TEST_F(KindFilesTest, ADamagedChoiceIsSetAsideAndTheTeacherTold) {
    dir.write(kKindsFile, "geteilt 0\r\n");
    EXPECT_EQ(mendBeforePlay(folder, morning()), Lines{});
    EXPECT_FALSE(dir.exists(kKindsFile));
    EXPECT_EQ(damaged(kKindsFile).size(), 1u);
    EXPECT_FALSE(dir.exists(kDivisionScoreFile)) << "no kind of a spoilt choice is in play";
    ASSERT_TRUE(readKinds(folder).kinds);
    EXPECT_FALSE(readKinds(folder).kinds->division);
    EXPECT_NE(notes().find("Die Aufgabendatei „" + dir.file(kKindsFile) +
                           "“ Zeile 1: „0“ ist keine Reihe von 1 bis 10. Kalumo hat sie als"),
              std::string::npos)
        << notes();
    EXPECT_NE(notes().find("übt das Kind die Malaufgaben allein."), std::string::npos);

    KindsChosen zero;
    zero.times = false;
    zero.zero = true;
    saveKinds(folder, zero);
    for (const std::string& planted : {std::string("mal\r\nmal\r\n"), std::string("\0", 1)}) {
        dir.write(kKindsFile, planted);
        EXPECT_EQ(mendBeforePlay(folder, morning()), Lines{});
        EXPECT_EQ(dir.read(kKindsFile), "null\r\n") << "the teacher's last choice is back";
    }
    fs::remove(dir.file(kKindsFile));
    EXPECT_EQ(mendBeforePlay(folder, morning()), Lines{});
    EXPECT_EQ(dir.read(kKindsFile), "null\r\n") << "a removed choice comes back";
    EXPECT_EQ(dir.read(kZeroScoreFile), crlf(Lines(31, "0")));
}

// The report's --output and --csv never overwrite these files.
TEST(KindFilesNamesTest, TheFolderKnowsTheKindsFilesByName) {
    const auto& files = kFiles;
    for (std::string_view name : {kKindsFile, kDivisionScoreFile, kZeroScoreFile})
        EXPECT_NE(std::find(std::begin(files), std::end(files), name), std::end(files)) << name;
}

} // namespace
} // namespace kalumo
