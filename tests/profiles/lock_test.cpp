// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "lock.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalumo::profiles {
namespace {

using test::TempDir;
using Outcome = FolderLock::Outcome;
using namespace std::chrono_literals;

TEST(FolderLockTest, ASecondWindowOnTheSameFolderIsRefusedUntilTheFirstCloses) {
    TempDir dir;
    auto first = std::make_unique<FolderLock>(dir.path());
    ASSERT_EQ(first->take(), Outcome::Taken);
    EXPECT_TRUE(dir.exists(FolderLock::kFile));
    FolderLock second(dir.path());
    EXPECT_EQ(second.take(), Outcome::Busy);
    first.reset(); // the window closes
    EXPECT_FALSE(dir.exists(FolderLock::kFile));
    EXPECT_EQ(second.take(), Outcome::Taken);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{std::string(FolderLock::kFile)});
}

TEST(FolderLockTest, ALockLeftByAKilledProcessIsTakenOver) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        FolderLock lock(dir.path()); // its own start time and pid
        const char taken = lock.take() == Outcome::Taken ? 'y' : 'n';
        (void)::write(ready[1], &taken, 1);
        ::pause(); // killed while holding it
        ::_exit(0);
    }
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');
    FolderLock mine(dir.path());
    EXPECT_EQ(mine.take(), Outcome::Busy) << "the holder still runs";
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(mine.take(), Outcome::Taken);
}

// Locks of other computers on a shared drive, and of this one before a reboot.
TEST(FolderLockTest, ForeignLocksCountWhileTheirHolderShowsLife) {
    struct Case {
        const char* holder;
        std::string contents;
        std::chrono::seconds age;
        Outcome expected;
    };
    const LockHolder self = LockHolder::thisProcess();
    const Case cases[] = {
        {"another computer, touched just now", "pc-12\nboot\n4711\n99\n", 10s, Outcome::Busy},
        {"another computer, silent for 3 minutes", "pc-12\nboot\n4711\n99\n", 180s, Outcome::Taken},
        {"this computer before its last boot", self.host + "\nalter-start\n1\n1\n", 10s,
         Outcome::Taken},
        {"unreadable, touched just now", "kaputt", 10s, Outcome::Busy},
        {"unreadable, old", "kaputt", 600s, Outcome::Taken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder);
        TempDir dir;
        dir.write(FolderLock::kFile, c.contents);
        const auto touched = std::chrono::system_clock::now();
        LockWorld world;
        world.now = [&] { return touched + c.age; };
        FolderLock lock(dir.path(), world);
        EXPECT_EQ(lock.take(), c.expected);
    }
}

TEST(FolderLockTest, ClosingRemovesOnlyItsOwnLock) {
    TempDir dir;
    {
        FolderLock lock(dir.path());
        ASSERT_EQ(lock.take(), Outcome::Taken);
        // Taken over by another computer after a long pause of this one.
        dir.write(FolderLock::kFile, "pc-12\nboot\n4711\n99\n");
    }
    EXPECT_EQ(dir.read(FolderLock::kFile), "pc-12\nboot\n4711\n99\n");
}

TEST(FolderLockTest, AFolderThatTakesNoNewFilePlaysWithoutALock) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0555);
    const int result = test::asOrdinaryUser([&] {
        FolderLock lock(dir.path());
        return lock.take() == Outcome::Unlocked ? 0 : 1;
    });
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(dir.entries().empty());
}

} // namespace
} // namespace kalumo::profiles
