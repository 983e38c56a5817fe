// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The window's lock and the step lock against what a pupil can plant at
// their names: both share one rule, so each plant ends the same for both.

#include "lock.h"
#include "steplock.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo::profiles {
namespace {

using test::TempDir;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr unsigned kClass = 47200;
constexpr unsigned kMia = 47201;
constexpr unsigned kBen = 47202;

enum class Which { Window, Step };

std::string lockName(Which which) {
    return which == Which::Window ? std::string(FolderLock::kFile) : ".kalumo-schritt";
}

// Takes the lock and looks at its name while held: 0 when held on a regular
// file of one link that this process made, 1 when not held, 2 otherwise.
int holdOnce(Which which, const std::string& folder) {
    std::optional<FolderLock> window;
    std::optional<StepLock> step;
    if (which == Which::Window) {
        window.emplace(folder);
        if (window->take() != FolderLock::Outcome::Taken) return 1;
    } else {
        step.emplace(StepLock::inFolder(folder, lockName(which), 1s));
        if (!step->held()) return 1;
    }
    struct stat st {};
    const std::string path = folder + "/" + lockName(which);
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                   st.st_uid == ::geteuid()
               ? 0
               : 2;
}

TEST(BothLocksTest, WhatIsPlantedAtTheLocksNameEndsTheSameForBoth) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        std::function<void(const std::string& at, const TempDir& elsewhere)> plant;
        bool folderStays; // a folder with a pupil's file in it stays aside, hidden
        bool needsRoot;   // another pupil's file needs ids of their own
    };
    const Case cases[] = {
        {"a link to a file elsewhere",
         [](const std::string& at, const TempDir& e) { fs::create_symlink(e.file("ziel"), at); },
         false, false},
        {"a link to nothing",
         [](const std::string& at, const TempDir& e) { fs::create_symlink(e.file("fehlt"), at); },
         false, false},
        {"a named pipe", [](const std::string& at, const TempDir&) { ::mkfifo(at.c_str(), 0666); },
         false, false},
        {"an empty folder",
         [](const std::string& at, const TempDir&) { fs::create_directory(at); }, false, false},
        {"a folder with a pupil's file in it",
         [](const std::string& at, const TempDir&) {
             fs::create_directory(at);
             ::chmod(at.c_str(), 0770);
             const int fd = ::open((at + "/zettel").c_str(), O_CREAT | O_WRONLY, 0660);
             (void)!::write(fd, "von Ben", 7);
             ::close(fd);
         },
         true, false},
        {"a hard link to a file elsewhere",
         [](const std::string& at, const TempDir& e) { fs::create_hard_link(e.file("ziel"), at); },
         false, false},
        {"another pupil's file that no one holds",
         [](const std::string& at, const TempDir&) {
             const int fd = ::open(at.c_str(), O_CREAT | O_WRONLY, 0640);
             (void)!::write(fd, "von Ben", 7);
             ::close(fd);
             ::chown(at.c_str(), kBen, kClass);
             ::chmod(at.c_str(), 0640);
         },
         false, true},
    };
    for (const Which which : {Which::Window, Which::Step}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(which == Which::Window ? "window lock: " : "step lock: ") +
                         c.what);
            if (c.needsRoot && !root) continue;
            TempDir dir;
            TempDir elsewhere;
            elsewhere.write("ziel", "unberührt");
            // As a pupil on a class share where root can switch ids.
            const std::string folder = dir.file("mia");
            fs::create_directory(folder);
            if (root) {
                ::chmod(dir.path().c_str(), 0755);
                ASSERT_EQ(::chown(folder.c_str(), 0, kClass), 0);
                ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
            }
            const std::string at = folder + "/" + lockName(which);
            c.plant(at, elsewhere);
            const int held = root ? test::asId(kMia, kClass, [&] { return holdOnce(which, folder); })
                                  : holdOnce(which, folder);
            EXPECT_EQ(held, 0) << "1: not held, 2: held on what was planted";
            EXPECT_EQ(elsewhere.read("ziel"), "unberührt") << "nothing is written through";
            EXPECT_EQ(fs::hard_link_count(elsewhere.file("ziel")), 1u);
            EXPECT_FALSE(fs::exists(elsewhere.file("fehlt")));
            const auto entries = TempDir::entriesOf(folder);
            EXPECT_EQ(entries.size(), c.folderStays ? 1u : 0u)
                << "the lock's file goes with the lock";
            if (c.folderStays && entries.size() == 1) {
                EXPECT_TRUE(entries[0].starts_with(lockName(which) + ".beiseite-")) << entries[0];
                EXPECT_TRUE(fs::exists(folder + "/" + entries[0] + "/zettel"));
            }
        }
    }
}

} // namespace
} // namespace kalumo::profiles
