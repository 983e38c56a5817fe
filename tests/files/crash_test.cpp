// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childfolder.h"
#include "linefile.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kalumo {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;

// A process saving the score file over and over is killed at random points;
// the file must always hold one save's whole contents.
// Forked savers each draw their own temporary names: a name a killed save
// left behind never collides with the next save's.
void killSavesAtRandom(const std::function<void(const TempDir&, const Lines&)>& save) {
    TempDir dir;
    const Lines a(4000, "1111111111");
    const Lines b(1500, "22");
    const std::string aBytes = crlf(a);
    const std::string bBytes = crlf(b);
    // How long a save takes on this machine now, fsync included: the kills
    // below must land anywhere in one, however busy the disk is.
    auto span = std::chrono::microseconds(0);
    for (int i = 0; i < 4; ++i) {
        const auto began = std::chrono::steady_clock::now();
        save(dir, i % 2 ? b : a);
        span = std::max(span, std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now() - began));
    }
    auto window = std::max<long long>(4000, 3 * span.count());

    std::mt19937 random(20261215);
    int sawA = 0;
    int sawB = 0;
    // A busy machine may start the saver later than measured: until kills
    // have found both contents, the window widens every 50 rounds.
    for (int round = 0; round < 150 || ((sawA == 0 || sawB == 0) && round < 600); ++round) {
        if (round % 50 == 49 && (sawA == 0 || sawB == 0)) window *= 2;
        // The saver says when its first save is done: a slow start (a busy
        // machine, a sanitizer's fork) then never eats the whole window.
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(started[0]);
            for (unsigned i = 0;; ++i) {
                try {
                    save(dir, i % 2 ? a : b);
                } catch (...) {
                    ::_exit(1);
                }
                if (i == 0) {
                    (void)::write(started[1], "x", 1);
                    ::close(started[1]);
                }
            }
        }
        ::close(started[1]);
        char done = 0;
        ASSERT_EQ(::read(started[0], &done, 1), 1)
            << "the saving process ended before its first save";
        ::close(started[0]);
        // Within the next few saves, so the kill lands at any of their steps.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % window));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process failed by itself";

        const std::string now = dir.read("basis.lrn");
        ASSERT_TRUE(now == aBytes || now == bBytes)
            << "round " << round << ": a torn file of " << now.size() << " bytes";
        (now == aBytes ? sawA : sawB)++;
    }
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
    // Whatever temporary files the kills left behind, saving still works.
    save(dir, {"3"});
    EXPECT_EQ(dir.read("basis.lrn"), "3\r\n");
}

TEST(CrashSafetyTest, AKilledSaveLeavesTheWholeOldOrTheWholeNewFile) {
    killSavesAtRandom(
        [](const TempDir& dir, const Lines& lines) { writeLines(dir.file("basis.lrn"), lines); });
}

TEST(CrashSafetyTest, AKilledSaveInAChildsFolderLeavesTheWholeOldOrTheWholeNewFile) {
    killSavesAtRandom([](const TempDir& dir, const Lines& lines) {
        ChildFolder(dir.path()).save(kScoreFile, joinLines(lines));
    });
}

} // namespace
} // namespace kalumo
