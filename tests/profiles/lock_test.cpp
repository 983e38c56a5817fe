// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "lock.h"

#include "driver.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalumo::profiles {
namespace {

using test::TempDir;
namespace fs = std::filesystem;
using Outcome = FolderLock::Outcome;
using namespace std::chrono_literals;

// A process that takes the folder's lock and holds it until it is killed.
class Holder {
public:
    // The child reports its outcome through the pipe and the parent waits for that byte, so the
    // lock's state is settled once the constructor returns.
    explicit Holder(const std::string& folder) {
        int ready[2];
        // Without a pipe no process is started: pid_ stays -1 and taken_ false, which the tests
        // catch by asserting taken().
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            FolderLock lock(folder);
            // Only the kernel-backed outcome counts; TakenByFile or Unlocked would be reported as
            // 'n'.
            const char taken = lock.take() == Outcome::Taken ? 'y' : 'n';
            (void)!::write(ready[1], &taken, 1);
            ::pause();
            ::_exit(0);
        }
        char taken = 0;
        taken_ = pid_ > 0 && ::read(ready[0], &taken, 1) == 1 && taken == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    // Ends the child also when an assertion leaves the test early.
    ~Holder() { kill(); }
    bool taken() const { return taken_; }
    // SIGKILL lets no destructor run in the child, so its lock file stays behind. Waiting for the
    // process makes sure that its kernel lock is gone before the caller goes on.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // A test may call kill() itself and the destructor calls it again; -1 turns the second
        // call into a no-op, so that no reused process id is hit.
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool taken_ = false;
};

// Backdates access and modification time alike, in whole seconds. The age is counted from the
// local clock, which for a temporary folder stands in for the file server's.
void setAge(const std::string& path, std::chrono::seconds age) {
    const auto then = std::chrono::system_clock::now() - age;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::chrono::system_clock::to_time_t(then);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

TEST(FolderLockTest, ASecondWindowOnTheSameFolderIsRefusedUntilTheFirstCloses) {
    TempDir dir;
    // Held by pointer so that reset() can end this lock in mid-test while the second one lives on.
    auto first = std::make_unique<FolderLock>(dir.path());
    ASSERT_EQ(first->take(), Outcome::Taken);
    EXPECT_TRUE(dir.exists(FolderLock::kFile));
    FolderLock second(dir.path());
    // Both locks belong to one process, where classic fcntl record locks do not conflict with each
    // other. The refusal must hold there too.
    EXPECT_EQ(second.take(), Outcome::Busy);
    first.reset(); // the window closes
    EXPECT_FALSE(dir.exists(FolderLock::kFile));
    // A refused FolderLock can be asked again; it needs no new object.
    EXPECT_EQ(second.take(), Outcome::Taken);
    // Exactly the lock file is there: the refused try and the successful one leave no helper
    // files.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{std::string(FolderLock::kFile)});
    // rfind with position 0 tests for a prefix. The time after "seit" varies and is left open.
    EXPECT_EQ(FolderLock::holderOf(dir.path()).rfind(LockHolder::thisProcess().host + ", seit ", 0),
              0u);
}

// The kernel drops the lock of a process however it ends: no clock, host
// name or process id is judged, so the lock is free at once.
TEST(FolderLockTest, AKilledHoldersLockIsFreeAtOnce) {
    TempDir dir;
    Holder holder(dir.path());
    ASSERT_TRUE(holder.taken());
    FolderLock mine(dir.path());
    EXPECT_EQ(mine.take(), Outcome::Busy) << "the holder still runs";
    holder.kill();
    // The file alone must not count as a lock while kernel locks work, or each crash would shut
    // the child out.
    EXPECT_TRUE(dir.exists(FolderLock::kFile)) << "a killed holder leaves its file";
    EXPECT_EQ(mine.take(), Outcome::Taken);
}

// A second classroom computer: a process with a host name of its own. The
// file server's lock decides, whatever the host names and boot ids say.
TEST(FolderLockTest, ALiveLockHoldsForAProcessWithAnotherHostName) {
    TempDir dir;
    FolderLock mine(dir.path());
    ASSERT_EQ(mine.take(), Outcome::Taken);
    // The child's exit code carries its verdict: 0 for busy, 1 for another outcome, 2 if the new
    // host name was not seen, 77 if no namespace could be made. 100 stands for a child ended by a
    // signal.
    const int result = [&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // A UTS namespace of its own keeps the new host name inside the child; without unshare
            // the whole machine would be renamed.
            if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname("pc-2", 4) != 0) ::_exit(77);
            // The parent has already used its lock, so this also shows that the child does not go
            // on with the parent's host name.
            if (LockHolder::thisProcess().host != "pc-2") ::_exit(2);
            FolderLock other(dir.path());
            ::_exit(other.take() == Outcome::Busy ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }();
    if (result == 77) GTEST_SKIP() << "no UTS namespace here (needs root)";
    EXPECT_EQ(result, 0);
}

// Where byte-range locks do not reach other computers, the file is the
// lock. A holder is judged by its process only when host and boot id both
// match (cloned computers share host names); otherwise by the age of the
// file by the file server's clock, never by the local one.
TEST(FolderLockTest, TheFileRuleJudgesOnlyWhatItCanKnow) {
    const LockHolder self = LockHolder::thisProcess();
    // Host and boot id match this process, so the running callback decides for this holder and the
    // file's age does not.
    const std::string sameRun = self.host + "\n" + self.boot + "\n4711\n99\n";
    struct Case {
        const char* holder;
        std::string contents;
        std::chrono::seconds age;
        bool processRuns;
        std::chrono::minutes localClockAhead;
        Outcome expected;
    };
    // The age limit lies between 10 and 180 seconds. The process outranks it both ways: alive at
    // 600 s is busy, gone at 10 s is free. With the clock 10 minutes ahead, a file 10 s old would
    // look 610 s old by local time and be taken; Busy shows that this clock is not used.
    // Unreadable contents are judged by age alone.
    const Case cases[] = {
        {"another computer, touched just now", "pc-12\nboot\n4711\n99\n", 10s, false, 0min,
         Outcome::Busy},
        {"another computer, silent for 3 minutes", "pc-12\nboot\n4711\n99\n", 180s, false, 0min,
         Outcome::TakenByFile},
        {"a cloned computer: same host name, another boot", self.host + "\nklon\n1\n1\n", 10s,
         false, 0min, Outcome::Busy},
        {"this computer's run, its process alive", sameRun, 600s, true, 0min, Outcome::Busy},
        {"this computer's run, its process gone", sameRun, 10s, false, 0min, Outcome::TakenByFile},
        {"another computer, and this clock 10 minutes ahead", "pc-12\nboot\n4711\n99\n", 10s, false,
         10min, Outcome::Busy},
        {"unreadable, touched just now", "kaputt", 10s, false, 0min, Outcome::Busy},
        {"unreadable, old", "kaputt", 600s, false, 0min, Outcome::TakenByFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder);
        TempDir dir;
        dir.write(FolderLock::kFile, c.contents);
        setAge(dir.file(FolderLock::kFile), c.age);
        LockWorld world;
        // Turning kernel locks off forces the file rule, whatever file system the temporary folder
        // lies on.
        world.kernelLocks = false;
        // Answers for whichever holder is asked about, so no real process with the number in the
        // file can sway the result.
        world.running = [&](const LockHolder&) { return c.processRuns; };
        world.now = [&] { return std::chrono::system_clock::now() + c.localClockAhead; };
        FolderLock lock(dir.path(), world);
        EXPECT_EQ(lock.take(), c.expected);
        // Released before counting: a lock that was taken removes its file and leaves 0 entries,
        // while after Busy the foreign file must survive as the 1 entry.
        lock.release();
        EXPECT_EQ(dir.entries().size(), c.expected == Outcome::Busy ? 1u : 0u)
            << "no probe or set-aside file stays";
    }
}

TEST(FolderLockTest, ClosingRemovesOnlyItsOwnLock) {
    TempDir dir;
    LockWorld world;
    world.kernelLocks = false;
    {
        FolderLock lock(dir.path(), world);
        // Without kernel locks the outcome is TakenByFile even in an empty folder with nobody to
        // take over from.
        ASSERT_EQ(lock.take(), Outcome::TakenByFile);
        // Taken over by another computer after a long pause of this one.
        dir.write(FolderLock::kFile, "pc-12\nboot\n4711\n99\n");
    }
    // The lock's destructor has run by now. It must find that the file no longer names this holder
    // and leave it, or the other computer would lose its lock.
    EXPECT_EQ(dir.read(FolderLock::kFile), "pc-12\nboot\n4711\n99\n");
}

// Mounts whose locks stay on one computer fall back to the file rule.
TEST(FolderLockTest, MountsWhoseLocksStayLocalAreRecognised) {
    struct Case {
        std::string line;
        bool between;
        bool brief;
    };
    // Builds a line as in Linux's mountinfo: the mount point is the fifth field, and file system
    // type, source and its options follow the lone dash.
    const auto mount = [](const std::string& type, const std::string& options) {
        return "40 1 0:50 / /srv/klasse rw,relatime shared:1 - " + type + " server:/k " + options;
    };
    // What counts is whether byte-range locks reach the server. NFS with nolock, local_lock=posix
    // or local_lock=all keeps them local, while local_lock=flock concerns only flock() and changes
    // nothing. For CIFS nobrl does the same as nolock, yet the brief flag stays set for both CIFS
    // lines. The FUSE mounts are not relied on.
    const Case cases[] = {
        {mount("ext4", "rw"), true, false},
        {mount("nfs4", "rw,vers=4.2,local_lock=none,addr=10.0.0.1"), true, false},
        {mount("nfs", "rw,vers=3,nolock,addr=10.0.0.1"), false, false},
        {mount("nfs", "rw,vers=3,local_lock=posix"), false, false},
        {mount("nfs4", "rw,local_lock=all"), false, false},
        {mount("nfs4", "rw,local_lock=flock"), true, false},
        {mount("cifs", "rw,vers=3.1.1,cache=strict"), true, true},
        {mount("cifs", "rw,vers=3.1.1,nobrl"), false, true},
        {mount("fuse.sshfs", "rw,user_id=1000"), false, false},
        {mount("fuse.gvfsd-fuse", "rw"), false, false},
    };
    // The root mount covers every path too, so the more specific mount has to win; otherwise each
    // case would be judged as ext4.
    const std::string root = "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const MountLocks m = mountLocksIn(root + c.line + "\n", "/srv/klasse/kinder/anna");
        EXPECT_EQ(m.betweenComputers, c.between);
        EXPECT_EQ(m.briefTests, c.brief);
        // "/srv/klasse" is a prefix of "/srv/klasse2" as text but not as a path. The folder
        // belongs to the ext4 root, so the answer is true even in the rows that expect false for
        // the mount itself.
        EXPECT_TRUE(mountLocksIn(root + c.line + "\n", "/srv/klasse2/anna").betweenComputers)
            << "a neighbour's name is not under the mount";
    }
    // The kernel writes a blank as the octal escape \040. Undecoded, the mount would not match,
    // the path would fall to the ext4 root and the result would be true.
    EXPECT_FALSE(mountLocksIn(root + "41 1 0:51 / /mnt/mit\\040blank rw - fuse.sshfs x rw\n",
                              "/mnt/mit blank/anna")
                     .betweenComputers)
        << "blanks in mount points are escaped";
}

TEST(FolderLockTest, AFolderThatTakesNoNewFileStillSeesALiveLock) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0555);
    // Root ignores permission bits, so the attempt has to run as an ordinary user for mode 0555 to
    // refuse the new file.
    int result = test::asOrdinaryUser([&] {
        FolderLock lock(dir.path());
        return lock.take() == Outcome::Unlocked ? 0 : 1;
    });
    EXPECT_EQ(result, 0) << "no lock can be made, and there is none";
    EXPECT_TRUE(dir.entries().empty());

    ::chmod(dir.path().c_str(), 0755);
    // The folder is writable again at this point so that the holder can create its lock file; only
    // then is it closed once more.
    Holder holder(dir.path());
    ASSERT_TRUE(holder.taken());
    ::chmod(dir.path().c_str(), 0555);
    // This time the file exists. Although this user cannot create one, the holder's lock on it
    // must be noticed and give Busy rather than Unlocked.
    result = test::asOrdinaryUser([&] {
        FolderLock lock(dir.path());
        return lock.take() == Outcome::Busy ? 0 : 1;
    });
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(result, 0) << "the live lock makes the child busy";
    // Unlocked lets the game go on without protection, so the notice has to say that a second
    // window is not kept out.
    EXPECT_NE(lockNotice(Outcome::Unlocked, dir.path()).find("nicht gegen ein zweites Fenster"),
              std::string::npos);
}

// On a class share every pupil can write every child's folder.
TEST(FolderLockTest, WhatIsPlantedUnderTheLocksNameIsNoLock) {
    TempDir dir;
    dir.write("ziel", "unberuehrt");
    // The link points at an existing file, so following it on writing would change "ziel".
    std::filesystem::create_symlink(dir.file("ziel"), dir.file(FolderLock::kFile));
    {
        FolderLock lock(dir.path());
        EXPECT_EQ(lock.take(), Outcome::Taken);
    }
    EXPECT_EQ(dir.read("ziel"), "unberuehrt") << "a planted link is never written through";

    // The name is free again because the first lock removed its file at the end of the block.
    // Opening a pipe with nobody at its other end normally blocks, which would hang take().
    ASSERT_EQ(::mkfifo(dir.file(FolderLock::kFile).c_str(), 0666), 0);
    FolderLock lock(dir.path());
    EXPECT_EQ(lock.take(), Outcome::Taken) << "a planted pipe neither hangs nor blocks";
}

TEST(FolderLockTest, TheTeacherCanFreeALeftLock) {
    TempDir dir;
    Holder holder(dir.path());
    ASSERT_TRUE(holder.taken());
    // The holder still runs. Its kernel lock belongs to the file that free() removes, so the next
    // take() makes a new file and succeeds beside it. That is how a child can come to be open
    // twice.
    EXPECT_TRUE(FolderLock::free(dir.path()));
    FolderLock lock(dir.path());
    EXPECT_EQ(lock.take(), Outcome::Taken);
    // A folder that does not exist is reported as not freed.
    EXPECT_FALSE(FolderLock::free(dir.path() + "/fehlt"));
}

// The teacher reads that both games were saved only when the save said so.
TEST(FolderLockTest, TheNoteOfAChildOpenTwiceSaysWhatWasSaved) {
    const std::tm when = test::calendar(2026, 12, 15, 9, 14);
    // Both notes share this beginning; the flag changes only the last sentence.
    const std::string opened = "Am 15.12.2026 um 09:14 war „Mia“ in zwei Kalumo-Fenstern zugleich "
                               "geöffnet (das andere: pc-12, seit 09:00), weil die Sperre entfernt "
                               "wurde oder verloren ging. ";
    EXPECT_EQ(openTwiceNote("Mia", "pc-12, seit 09:00", when, true),
              opened + "Beide Spiele sind gespeichert.");
    EXPECT_EQ(openTwiceNote("Mia", "pc-12, seit 09:00", when, false),
              opened + "Die Punkte eines der beiden Spiele fehlen vielleicht.");
}

// Two pupils of one class, each with ids of their own and the private umask
// 077, on a class share set up for the class's group.
class PupilsTest : public testing::Test {
protected:
    static constexpr gid_t kClass = 47100;
    static constexpr uid_t kMia = 47101;
    static constexpr uid_t kBen = 47102;

    // A skip in SetUp also keeps the test body from running, so the tests below can rely on being
    // root.
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "ids of their own need root";
        ::chmod(dir.path().c_str(), 0755);
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), 0, kClass), 0);
        // The set-group-ID bit gives new files the class's group. Others get nothing, so the
        // pupils come in through the group alone.
        ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
    }

    // Runs `body` in a process of the pupil `uid`; its exit code.
    static pid_t asPupil(uid_t uid, const std::function<int()>& body) {
        // Returns at once while the child runs on. The caller has to pass the pid to exitCode(),
        // which waits for it, so two pupils can be active together.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::umask(077);
            // The order matters: once the user id is given up, the process may no longer change
            // its groups. Clearing the supplementary groups keeps root's from granting access.
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kClass, kClass, kClass) != 0 ||
                ::setresuid(uid, uid, uid) != 0)
                ::_exit(100);
            ::_exit(body());
        }
        return pid;
    }
    static int exitCode(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
    }

    TempDir dir;
    // Declared after dir because its initialiser uses it; members are initialised in order of
    // declaration.
    std::string folder = dir.file("mia");
};

TEST_F(PupilsTest, AClassmateSeesTheLockWhateverTheUmask) {
    // The first pipe tells the test that Mia has tried the lock, the second tells Mia when she may
    // end.
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t mia = asPupil(kMia, [&] {
        FolderLock lock(folder);
        const char taken = lock.take() == Outcome::Taken ? 'y' : 'n';
        (void)!::write(ready[1], &taken, 1);
        // Blocks with the lock held until the test has finished with Ben.
        char end = 0;
        (void)!::read(done[0], &end, 1);
        return 0;
    });
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');
    // Under umask 077 a plainly created file would end up as 0600 and Ben could not open it to see
    // the lock. The exact 0660 shows that the mode is set regardless of the umask.
    EXPECT_EQ(fs::status(folder + "/.kalumo-sperre").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::group_write);
    const pid_t ben = asPupil(kBen, [&] {
        FolderLock lock(folder);
        const Outcome outcome = lock.take();
        // heldBySomeone() has to agree with take(), as both must see the same lock from another
        // user's account.
        return outcome == Outcome::Busy && FolderLock::heldBySomeone(folder) ? 0
               : outcome == Outcome::Unlocked                                ? 1
                                                                             : 2;
    });
    EXPECT_EQ(exitCode(ben), 0) << "1: taken for free, 2: another outcome";
    (void)!::write(done[1], "x", 1);
    EXPECT_EQ(exitCode(mia), 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
}

// A pupil who makes the lock file unreadable blocks the child, as busy, and
// the message tells the teacher how to free it; it never lets two windows in.
TEST_F(PupilsTest, ALockFileNobodyMayOpenCountsAsBusy) {
    const pid_t ben = asPupil(kBen, [&] {
        const int fd = ::open((folder + "/.kalumo-sperre").c_str(), O_CREAT | O_WRONLY, 0600);
        // Mode 0 shuts out Mia, who is neither the owner nor root. Ben's process ends afterwards,
        // so no lock is held on the file at all.
        return fd >= 0 && ::fchmod(fd, 0) == 0 ? 0 : 1;
    });
    ASSERT_EQ(exitCode(ben), 0);
    const pid_t mia = asPupil(kMia, [&] {
        FolderLock lock(folder);
        // What cannot be opened cannot be tested, and the doubtful case falls to Busy.
        return lock.take() == Outcome::Busy && FolderLock::heldBySomeone(folder) ? 0 : 1;
    });
    EXPECT_EQ(exitCode(mia), 0);
    EXPECT_NE(busyText("Mia", folder).find("mit „Sperre aufheben“ freigeben"), std::string::npos);
    EXPECT_EQ(busyText("", folder).find("Sperre aufheben"), std::string::npos)
        << "the program started in a folder has no management";
}

// Mia open on two classroom computers (two processes with host names and
// ids of their own), her lock removed, and a folder planted where the step
// lock belongs: both games end at once and both keep their steps, results
// and answers.
TEST_F(PupilsTest, TwoComputersEndingGamesAtOnceKeepBothWhateverWasPlantedAtTheStepLock) {
    const std::string step = folder + "/.kalumo-schritt";
    // The folder is made by root with mode 0700 and holds a file, so a pupil can neither look
    // inside nor empty it, and a plain rmdir fails. The link leads to a system file that has to
    // stay untouched.
    const std::function<void()> plants[] = {
        [&] {
            ASSERT_EQ(::mkdir(step.c_str(), 0700), 0);
            const int fd = ::open((step + "/zettel").c_str(), O_CREAT | O_WRONLY, 0600);
            ::close(fd);
        },
        [&] { ASSERT_EQ(::symlink("/etc/passwd", step.c_str()), 0); },
    };
    for (const auto& plant : plants) {
        for (const auto& entry : test::TempDir::entriesOf(folder))
            fs::remove_all(folder + "/" + entry);
        // The mode given to open() is cut by the umask, so chmod sets it again; both pupils have
        // to write these files through their group.
        const auto write = [&](std::string_view name, const std::string& bytes) {
            const std::string path = folder + "/" + std::string(name);
            const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0660);
            (void)!::write(fd, bytes.data(), bytes.size());
            ::close(fd);
            ::chmod(path.c_str(), 0660);
        };
        write(kSettingsFile, test::crlf(test::settingsLines(30, 20, 1, 2, {3, 7})));
        // All 100 facts start at 10, the base from which each game's changes are reckoned below.
        write(kScoreFile, test::crlf(std::vector<std::string>(100, "10")));
        write(kResultsFile, "");
        plant();

        int ready[2];
        int go[2];
        int steps[2][2]; // each game's own score changes, fact by fact
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(steps[0]), 0);
        ASSERT_EQ(::pipe(steps[1]), 0);
        const auto computer = [&](const char* host, uid_t pupil, int out) {
            const pid_t pid = ::fork();
            if (pid != 0) return pid;
            // Needs root, so it comes before the ids are given up.
            if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname(host, std::strlen(host)) != 0)
                ::_exit(77);
            ::umask(077);
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kClass, kClass, kClass) != 0 ||
                ::setresuid(pupil, pupil, pupil) != 0)
                ::_exit(100);
            test::GameDriver game(test::GameDriver::SharedFolder{folder});
            game.clock.time += std::chrono::milliseconds(pupil); // draws of its own
            if (game.start() != "") ::_exit(3);
            for (int i = 0; i < 5; ++i) {
                game.answerRight();
                game.tick(2);
            }
            // Both games report here and wait. The test releases them with one byte each, so that
            // their endings and their saves fall together.
            char c = 'r';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(go[0], &c, 1);
            game.tick(30);
            // Taken from the game's own list in memory, not from the shared file, so the test
            // knows what each game meant to add.
            signed char changes[100];
            for (int i = 0; i < 100; ++i)
                changes[i] = static_cast<signed char>(game.scoreInList(i) - 10);
            (void)!::write(out, changes, sizeof changes);
            // Each code names the first thing that went wrong: 4 for a reported error, 5 for a
            // result that is not shown, 6 for a problem noted on it.
            const auto& r = game.window.Result;
            ::_exit(!game.errors.empty() ? 4 : !r.visible ? 5 : !r.problem.empty() ? 6 : 0);
        };
        const pid_t one = computer("pc-1", kMia, steps[0][1]);
        const pid_t two = computer("pc-2", kBen, steps[1][1]);
        char c = 0;
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(::read(ready[0], &c, 1), 1);
        (void)!::write(go[1], "gg", 2);
        signed char changes[2][100] = {};
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(::read(steps[i][0], changes[i], 100), 100);
        const int first = exitCode(one);
        const int second = exitCode(two);
        for (int fd :
             {ready[0], ready[1], go[0], go[1], steps[0][0], steps[0][1], steps[1][0], steps[1][1]})
            ::close(fd);
        if (first == 77) GTEST_SKIP() << "no UTS namespace here";
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 0);

        const auto results = readLines(folder + "/" + std::string(kResultsFile));
        ASSERT_EQ(results.size(), 2u);
        // Each answer has a line of its own. With 5 answers in one game and 6 in the other, the
        // file must have 1 + 5 + 6 = 12 lines; a lost save would leave fewer.
        std::size_t answers = 1; // the header
        for (const auto& line : results) {
            const auto game = parseResultsLine(line);
            ASSERT_TRUE(game.has_value()) << line;
            answers += static_cast<std::size_t>(game->right + game->wrong + game->slow);
        }
        EXPECT_EQ(readLines(folder + "/antworten.csv").size(), answers);
        const auto scores = readLines(folder + "/" + std::string(kScoreFile));
        ASSERT_EQ(scores.size(), 100u);
        bool changedBy[2] = {false, false};
        for (std::size_t i = 0; i < 100; ++i) {
            // If one game adds 1 to a fact and the other takes 2 away, the file must say 9. If one
            // save overwrote the other, it would say 11 or 8.
            EXPECT_EQ(std::stoi(scores[i]), 10 + changes[0][i] + changes[1][i]) << "fact " << i;
            for (int g = 0; g < 2; ++g)
                changedBy[g] = changedBy[g] || changes[g][i] != 0;
        }
        // Without changes from both games the sums above would hold even if one save were lost.
        EXPECT_TRUE(changedBy[0] && changedBy[1]) << "each game has steps to keep";
        struct stat st {};
        // lstat looks at the link itself, so a leftover link would be found too, whatever it
        // points to.
        EXPECT_NE(::lstat(step.c_str(), &st), 0) << "what was planted went, the step's file too";
        EXPECT_EQ(::access("/etc/passwd", F_OK), 0);
    }
}

} // namespace
} // namespace kalumo::profiles
