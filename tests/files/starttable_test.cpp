// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childsave.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;

std::tm morning() {
    return test::calendar(2026, 12, 15, 9, 0, 0);
}

void setModified(const std::string& path, const struct timespec& when) {
    const struct timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A score file gone during a game: its end puts back the newer of the table
// the game began with and the child's last good copy, then the game's steps,
// even where the installation has no starting files at all.
TEST(StartTableTest, AScoreFileGoneDuringAGameComesBackFromTheNewerOfWhatIsLeft) {
    struct Case {
        const char* what;
        const char* good;   // the good copy's every line; nullptr for none
        long long shift;    // its time of change, from the table's, in seconds
        const char* before; // every line the steps were applied to
    };
    const Case cases[] = {
        {"another window saved since the game began", "5", +10, "5"},
        {"a good copy older than the table", "1", -100, "3"},
        {"no good copy", nullptr, 0, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write(kScoreFile, crlf(Lines(100, "3")));
        dir.write(kResultsFile, "");
        ChildFolder folder(dir.path(), dir.file("keine-startdateien"));
        GameEnd game;
        game.start = readStartTables(folder);
        ASSERT_EQ(game.start.size(), 1u) << "the kinds' files are not there";
        game.steps = {{kScoreFile, 5, +1}, {kScoreFile, 7, -1}};
        game.resultsLine = childResultsLine(morning(), 60, 1, 1, 0);
        ::unlink(dir.file(kScoreFile).c_str());
        ::unlink(dir.file(goodCopyOf(kScoreFile)).c_str());
        if (c.good != nullptr) {
            dir.write(goodCopyOf(kScoreFile), crlf(Lines(100, c.good)));
            struct timespec when = game.start.front().modified;
            when.tv_sec += c.shift;
            setModified(dir.file(goodCopyOf(kScoreFile)), when);
        }
        const SaveOutcome saved = saveGameEnd(folder, game, morning());
        Lines expected(100, c.before);
        expected[5] = std::to_string(std::stoi(c.before) + 1);
        expected[7] = std::to_string(std::stoi(c.before) - 1);
        EXPECT_EQ(dir.read(kScoreFile), crlf(expected));
        EXPECT_EQ(dir.read(goodCopyOf(kScoreFile)), crlf(expected));
        EXPECT_EQ(dir.read(kResultsFile), game.resultsLine + "\r\n") << "nothing lost";
        EXPECT_NE(saved.problem.find(std::string(c.before) == "3"
                                         ? "mit denen dieses Spiel begonnen hat"
                                         : "eine frühere Fassung wieder eingesetzt"),
                  std::string::npos)
            << saved.problem;
    }
}

// A good copy with a second name could hold anything a classmate writes
// there; one that is a link is never followed. Neither is used: the table
// the game began with is.
TEST(StartTableTest, ALinkedGoodCopyIsNeverUsed) {
    TempDir dir;
    dir.write(kScoreFile, crlf(Lines(100, "3")));
    dir.write(kResultsFile, "");
    dir.write(".bens", crlf(Lines(100, "9")));
    ChildFolder folder(dir.path(), dir.file("keine-startdateien"));
    for (const bool hard : {true, false}) {
        SCOPED_TRACE(hard ? "a hard link" : "a link");
        GameEnd game;
        game.start = readStartTables(folder);
        game.resultsLine = childResultsLine(morning(), 60, 0, 0, 0);
        ::unlink(dir.file(kScoreFile).c_str());
        ::unlink(dir.file(goodCopyOf(kScoreFile)).c_str());
        ASSERT_EQ(hard ? ::link(dir.file(".bens").c_str(), dir.file(goodCopyOf(kScoreFile)).c_str())
                       : ::symlink(".bens", dir.file(goodCopyOf(kScoreFile)).c_str()),
                  0);
        saveGameEnd(folder, game, morning());
        EXPECT_EQ(dir.read(kScoreFile), crlf(Lines(100, "3")));
        EXPECT_EQ(dir.read(".bens"), crlf(Lines(100, "9"))) << "never written through";
    }
}

} // namespace
} // namespace kalumo
