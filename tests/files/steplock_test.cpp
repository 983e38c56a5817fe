// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The step lock of a child's folder against what a pupil can plant at its
// name: each is set aside and the lock made anew, and nothing outside the
// folder is touched.

#include "steplock.h"

#include "linefile.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalumo {
namespace {

using test::TempDir;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view kName = ".kalumo-schritt";

// A process that holds the lock on whatever file is at the name until it is
// killed, as a pupil's `flock` or a hung computer would.
class Holder {
public:
    explicit Holder(const std::string& file) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(file.c_str(), O_RDWR | O_CREAT, 0666);
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = off_t{1} << 30;
            fl.l_len = 1;
            const char held = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &held, 1);
            ::pause();
            ::_exit(0);
        }
        char held = 0;
        held_ = pid_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~Holder() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

TEST(StepLockTest, WhatIsPlantedAtItsNameIsSetAsideAndTheLockMadeAnew) {
    struct Case {
        const char* what;
        std::function<void(const TempDir& dir, const TempDir& elsewhere)> plant;
        bool folderStays; // a folder with a pupil's file in it stays aside, hidden
    };
    const Case cases[] = {
        {"nothing", [](const TempDir&, const TempDir&) {}, false},
        {"an empty folder",
         [](const TempDir& d, const TempDir&) { fs::create_directory(d.file(kName)); }, false},
        {"a folder with a file in it",
         [](const TempDir& d, const TempDir&) {
             fs::create_directory(d.file(kName));
             d.write(std::string(kName) + "/zettel", "von Ben");
         },
         true},
        {"a link to a file elsewhere",
         [](const TempDir& d, const TempDir& e) {
             fs::create_symlink(e.file("ziel"), d.file(kName));
         },
         false},
        {"a named pipe",
         [](const TempDir& d, const TempDir&) { ::mkfifo(d.file(kName).c_str(), 0666); }, false},
        {"a hard link to a file elsewhere",
         [](const TempDir& d, const TempDir& e) {
             fs::create_hard_link(e.file("ziel"), d.file(kName));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        TempDir elsewhere;
        elsewhere.write("ziel", "unberührt");
        c.plant(dir, elsewhere);
        const Fd folder(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
        {
            const StepLock step(folder.get(), kName, 1s);
            EXPECT_TRUE(step.held());
            struct stat st {};
            ASSERT_EQ(::lstat(dir.file(kName).c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_nlink, 1u);
        }
        EXPECT_EQ(elsewhere.read("ziel"), "unberührt");
        EXPECT_EQ(fs::hard_link_count(elsewhere.file("ziel")), 1u);
        const auto entries = dir.entries();
        ASSERT_EQ(entries.size(), c.folderStays ? 1u : 0u) << "the lock's file goes with the step";
        if (c.folderStays) {
            EXPECT_TRUE(entries[0].starts_with(std::string(kName) + ".beiseite-")) << entries[0];
            EXPECT_EQ(dir.read(entries[0] + "/zettel"), "von Ben");
        }
    }
}

// A lock held longer than any step takes is held by no step: its file is
// set aside once and a new one locked.
TEST(StepLockTest, ALockHeldPastThePatienceIsMadeAnew) {
    TempDir dir;
    Holder holder(dir.file(kName));
    ASSERT_TRUE(holder.held());
    const Fd folder(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
    {
        const StepLock step(folder.get(), kName, 50ms);
        EXPECT_TRUE(step.held());
        // A next step waits its own patience for this one, then does the same:
        // no step is stopped for longer than twice its patience.
        const StepLock other(folder.get(), kName, 20ms);
        EXPECT_TRUE(other.held());
    }
    EXPECT_TRUE(dir.entries().empty());
}

// A lock file another pupil made and this one may not open for writing.
TEST(StepLockTest, AFileThatMayNotBeOpenedIsReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "ids of their own need root";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string folder = dir.file("mia");
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), 0, 4200), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
    const std::string planted = folder + "/" + std::string(kName);
    const int fd = ::open(planted.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const int result = test::asId(4242, 4200, [&] {
        const Fd handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
        const StepLock step(handle.get(), kName, 1s);
        struct stat st {};
        return step.held() && ::stat(planted.c_str(), &st) == 0 && st.st_uid == 4242 &&
                       (st.st_mode & 0777) == 0660
                   ? 0
                   : 1;
    });
    EXPECT_EQ(result, 0) << "held, in a file of this pupil's with the class's bits";
}

} // namespace
} // namespace kalumo
