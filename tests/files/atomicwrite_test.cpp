// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// One computer must never replace another's lock or journal entry: a
// create-only write takes a free name or none, whatever stands there and
// however two writers race.

#include "atomicwrite.h"

#include "fd.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace kalumo {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

const char* nameOf(Commit commit) {
    return commit == Commit::CreateOnly ? "create-only by rename" : "create-only by link";
}

AtomicWrite createOnly(Commit commit) {
    AtomicWrite how;
    how.commit = commit;
    how.createMode = 0640;
    how.mode = 0640;
    return how;
}

TEST(AtomicWriteTest, ACreateOnlyWriteNeverReplacesWhatStandsAtTheName) {
    for (const Commit commit : {Commit::CreateOnly, Commit::CreateOnlyByLink}) {
        SCOPED_TRACE(nameOf(commit));
        TempDir dir;
        TempDir elsewhere;
        elsewhere.write("ziel", "unberührt");
        const Fd folder(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));

        ASSERT_FALSE(writeAtomic(folder.get(), "frei", "neu", createOnly(commit)));
        EXPECT_EQ(dir.read("frei"), "neu");
        EXPECT_EQ(fs::status(dir.file("frei")).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

        dir.write("datei", "erster");
        fs::create_symlink(elsewhere.file("ziel"), dir.file("link"));
        fs::create_directory(dir.file("ordner"));
        for (const char* taken : {"datei", "link", "ordner", "frei"}) {
            SCOPED_TRACE(taken);
            const auto failure = writeAtomic(folder.get(), taken, "zweiter", createOnly(commit));
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->error, EEXIST);
        }
        EXPECT_EQ(dir.read("datei"), "erster");
        EXPECT_EQ(dir.read("frei"), "neu");
        EXPECT_TRUE(fs::is_symlink(dir.file("link")));
        EXPECT_EQ(elsewhere.read("ziel"), "unberührt");
        EXPECT_EQ(dir.entries().size(), 4u) << "no temporary file is left behind";
    }
    // The replacing write, for contrast, does replace.
    TempDir dir;
    dir.write("datei", "erster");
    const Fd folder(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_FALSE(writeAtomic(folder.get(), "datei", "zweiter", AtomicWrite{}));
    EXPECT_EQ(dir.read("datei"), "zweiter");
}

// Two processes write the same free name at once, round after round: one
// wins whole, the other is told the name is taken.
TEST(AtomicWriteTest, OfTwoRacingCreateOnlyWritesExactlyOneTakesTheName) {
    for (const Commit commit : {Commit::CreateOnly, Commit::CreateOnlyByLink}) {
        SCOPED_TRACE(nameOf(commit));
        TempDir dir;
        const Fd folder(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
        for (int round = 0; round < 30; ++round) {
            SCOPED_TRACE(round);
            fs::remove(dir.file("sperre"));
            int go[2];
            ASSERT_EQ(::pipe(go), 0);
            pid_t writers[2];
            for (int w = 0; w < 2; ++w) {
                writers[w] = ::fork();
                if (writers[w] == 0) {
                    char c = 0;
                    (void)!::read(go[0], &c, 1);
                    const std::string bytes(100000, static_cast<char>('a' + w));
                    const auto failure =
                        writeAtomic(folder.get(), "sperre", bytes, createOnly(commit));
                    ::_exit(!failure ? 0 : failure->error == EEXIST ? 1 : 2);
                }
            }
            (void)!::write(go[1], "gg", 2);
            int codes[2];
            for (int w = 0; w < 2; ++w) {
                int status = 0;
                ::waitpid(writers[w], &status, 0);
                codes[w] = WIFEXITED(status) ? WEXITSTATUS(status) : 100;
            }
            ::close(go[0]);
            ::close(go[1]);
            ASSERT_TRUE((codes[0] == 0 && codes[1] == 1) || (codes[0] == 1 && codes[1] == 0))
                << codes[0] << " " << codes[1] << " (0 took it, 1 found it taken)";
            const char winner = codes[0] == 0 ? 'a' : 'b';
            EXPECT_EQ(dir.read("sperre"), std::string(100000, winner));
            EXPECT_EQ(dir.entries(), std::vector<std::string>{"sperre"});
        }
    }
}

} // namespace
} // namespace kalumo
