// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "errors.h"
#include "linefile.h"
#include "tempdir.h"
#include "worklist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalumo {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;

template <typename F> std::string errorOf(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(SplitLinesTest, LineEnds) {
    struct Case {
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\rb\n\r", {"a", "", "b", ""}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"  a  \r\n\tb ", {"  a  ", "\tb "}},
        {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {std::string("\0a", 2), {}},
        {"caf\xE9\r\n", {"caf\xE9"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLines(c.bytes), c.lines) << "bytes: " << testing::PrintToString(c.bytes);
}

TEST(LineFileTest, SaveWritesCrLfAfterEveryLineAndLoadsBack) {
    TempDir dir;
    const Lines lines{"120", "5", "", " 7", "caf\xE9", "true"};
    writeLines(dir.file("x.lrn"), lines);
    EXPECT_EQ(dir.read("x.lrn"), "120\r\n5\r\n\r\n 7\r\ncaf\xE9\r\ntrue\r\n");
    EXPECT_EQ(readLines(dir.file("x.lrn")), lines);

    writeLines(dir.file("x.lrn"), {});
    EXPECT_EQ(dir.read("x.lrn"), "");
    EXPECT_EQ(dir.entries(), Lines{"x.lrn"}) << "no temporary file is left behind";
}

TEST(LineFileTest, LongLinesAreKeptWhole) {
    TempDir dir;
    const Lines lines{std::string(5000, '7'), "1"};
    writeLines(dir.file("x"), lines);
    EXPECT_EQ(readLines(dir.file("x")), lines);
}

TEST(LineFileTest, LoadingWhatIsNoReadableFileIsTheOpenError) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("adir"));
    for (const char* name : {"missing.lrn", "adir"}) {
        const std::string path = dir.file(name);
        EXPECT_EQ(errorOf([&] { readLines(path); }), "Cannot open file " + path);
    }
}

TEST(LineFileTest, ACreateFailureLeavesNothingBehind) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("basis.lrn"));
    const std::string underDir = dir.file("basis.lrn");
    EXPECT_EQ(errorOf([&] { writeLines(underDir, {"1"}); }), "Cannot create file " + underDir);
    const std::string noDir = dir.file("gone/basis.lrn");
    EXPECT_EQ(errorOf([&] { writeLines(noDir, {"1"}); }), "Cannot create file " + noDir);
    EXPECT_EQ(dir.entries(), Lines{"basis.lrn"});
}

TEST(LineFileTest, AStaleTemporaryFileDoesNotBlockASave) {
    TempDir dir;
    dir.write(".basis.lrn.XXXXXX", "junk");
    dir.write(".basis.lrn.tmp", "junk");
    writeLines(dir.file("basis.lrn"), {"3"});
    EXPECT_EQ(dir.read("basis.lrn"), "3\r\n");
}

TEST(LineFileTest, ANewFileGetsTheUmaskModeAndAReplacedOneKeepsItsOwn) {
    TempDir dir;
    const mode_t before = ::umask(027);
    writeLines(dir.file("neu.txt"), {"1"});
    dir.write("basis.lrn", "1\r\n");
    ::chmod(dir.file("basis.lrn").c_str(), 0604);
    writeLines(dir.file("basis.lrn"), {"2"});
    ::umask(before);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("neu.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_EQ(::stat(dir.file("basis.lrn").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
}

// A folder owned by someone else, files the user may or may not write: as an
// ordinary user, who cannot create the temporary file beside them.
TEST(LineFileTest, PermissionsOfTheFileDecideWhenTheFolderTakesNoNewFile) {
    TempDir dir;
    dir.write("basis.lrn", "1\r\n2\r\n3\r\n");
    dir.write("einstellungen.lrn", "alt\r\n");
    ::chmod(dir.file("basis.lrn").c_str(), 0666);
    ::chmod(dir.file("einstellungen.lrn").c_str(), 0444);
    ::chmod(dir.path().c_str(), 0555);

    const int result = test::asOrdinaryUser([&] {
        writeLines(dir.file("basis.lrn"), {"7"}); // shorter: the rest must go
        return errorOf([&] { writeLines(dir.file("einstellungen.lrn"), {"neu"}); }) ==
                       "Cannot create file " + dir.file("einstellungen.lrn")
                   ? 0
                   : 1;
    });
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(result, 0) << "1: the read-only file was not refused as expected";
    EXPECT_EQ(dir.read("basis.lrn"), "7\r\n");
    EXPECT_EQ(dir.read("einstellungen.lrn"), "alt\r\n");
    EXPECT_EQ(dir.entries(), (Lines{"basis.lrn", "einstellungen.lrn"}));
}

// A folder its user may write or search but not list (-wx), or only search
// with writable files in it (--x): the program started in a folder saves
// there as it always did, by a new file or by rewriting the file in place.
// Run as an id of its own, which owns the folder.
TEST(LineFileTest, TheProgramInAFolderSavesWhereItMayNotListTheFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "ids of their own need root";
    for (const mode_t mode : {mode_t{0300}, mode_t{0100}}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        ::chmod(dir.path().c_str(), 0755);
        const std::string folder = dir.file("ordner");
        std::filesystem::create_directory(folder);
        const std::string file = folder + "/basis.lrn";
        writeLines(file, {"1", "2", "3"});
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        ASSERT_EQ(::chown(file.c_str(), 4242, 4242), 0);
        ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        const int result = test::asId(4242, 4242, [&] {
            return errorOf([&] { writeLines(file, {"7"}); }) == "(no error)" ? 0 : 1;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(readBytes(file), "7\r\n");
        EXPECT_EQ(TempDir::entriesOf(folder), Lines{"basis.lrn"});
    }
}

TEST(LineFileTest, AReadOnlyFileInAWritableFolderIsNotReplaced) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    dir.write("basis.lrn", "1\r\n");
    ::chmod(dir.file("basis.lrn").c_str(), 0444);
    const int result = test::asOrdinaryUser([&] {
        return errorOf([&] { writeLines(dir.file("basis.lrn"), {"2"}); }) ==
                       "Cannot create file " + dir.file("basis.lrn")
                   ? 0
                   : 1;
    });
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dir.read("basis.lrn"), "1\r\n");
    EXPECT_EQ(dir.entries(), Lines{"basis.lrn"});
}

// A pupil can plant any number of entries that look like a save's
// leftovers; a save looks at a bounded number of them, never at all. On a
// file system of the test's own, which goes with its process.
TEST(LineFileTest, TheScanForLeftoversIsBoundedWhateverWasPlanted) {
    TempDir dir;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=64m,nr_inodes=400000") != 0)
            ::_exit(77);
        const Fd folder(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
        const std::string name = "basis.lrn";
        for (int i = 0; i < 300000; ++i) {
            char letters[9];
            std::snprintf(letters, sizeof letters, "%08d", i);
            const std::string planted = "." + name + "." + letters;
            if (::mknodat(folder.get(), planted.c_str(), S_IFREG | 0600, 0) != 0) ::_exit(3);
        }
        if (removeStaleTemporaries(folder.get(), name, ::time(nullptr)) != kStaleScanEntries)
            ::_exit(1);
        SaveIn how;
        how.removeStale = true;
        ::_exit(!saveIn(folder.get(), name, "1\r\n", how) && readBytes(dir.file(name)) == "1\r\n"
                    ? 0
                    : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace here (needs root)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not the bounded count; 2: the save failed";
}

TEST(LineFileTest, ASaveThroughASymbolicLinkUpdatesItsTarget) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("geteilt/klasse"));
    dir.write("geteilt/klasse/basis.lrn", "1\r\n");
    // A relative link to a link to the file.
    std::filesystem::create_symlink("geteilt/klasse/basis.lrn", dir.file("mitte.lrn"));
    std::filesystem::create_symlink("mitte.lrn", dir.file("basis.lrn"));
    writeLines(dir.file("basis.lrn"), {"2"});
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("basis.lrn")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("mitte.lrn")));
    EXPECT_EQ(dir.read("geteilt/klasse/basis.lrn"), "2\r\n");
    EXPECT_EQ(dir.entries(), (Lines{"basis.lrn", "geteilt", "mitte.lrn"}));

    // A dangling link gets its target created.
    std::filesystem::create_symlink("geteilt/neu.lrn", dir.file("neu.lrn"));
    writeLines(dir.file("neu.lrn"), {"3"});
    EXPECT_EQ(dir.read("geteilt/neu.lrn"), "3\r\n");
}

// Runs `body` in a child whose files may grow to `limit` bytes at most, as on a
// full disk, and returns what it reports through its exit code.
template <typename F> int underFileSizeLimit(rlim_t limit, F&& body) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(LineFileTest, AWriteThatFailsPartWayKeepsTheOldContents) {
    TempDir dir;
    const std::string old = crlf({"1", "2", "3"});
    dir.write("basis.lrn", old);
    const Lines big(100, std::string(100, '9'));

    const int result = underFileSizeLimit(4096, [&] {
        try {
            writeLines(dir.file("basis.lrn"), big);
        } catch (const Error& e) {
            return std::string(e.what()) == "Stream write error" ? 0 : 1;
        }
        return 2; // reported success
    });

    EXPECT_EQ(result, 0) << "1: another error, 2: no error, -1: no child";
    EXPECT_EQ(dir.read("basis.lrn"), old);
    EXPECT_EQ(dir.entries(), Lines{"basis.lrn"});
}

// In a child's folder, which other pupils may write on a class share, a
// planted link or pipe can neither redirect a save nor hang a read.
TEST(LineFileTest, OwnFilesOnlyReplacesLinksAndReadsOnlyRegularFiles) {
    TempDir dir;
    dir.write("bashrc", "unberuehrt");
    std::filesystem::create_symlink(dir.file("bashrc"), dir.file("basis.lrn"));
    ASSERT_EQ(::mkfifo(dir.file("resultate.txt").c_str(), 0666), 0);
    const SaveOptions own{Reach::OwnFilesOnly, std::nullopt};

    for (const char* name : {"basis.lrn", "resultate.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf([&] { readBytes(dir.file(name), Reach::OwnFilesOnly); }),
                  "Cannot open file " + dir.file(name));
        EXPECT_NE(tryReadBytes(dir.file(name), Reach::OwnFilesOnly).error, 0);
    }
    WorkList list;
    list.setReach(Reach::OwnFilesOnly);
    list.append("7");
    list.save(dir.file("basis.lrn"));
    writeBytes(dir.file("resultate.txt"), "x\r\n", own);
    EXPECT_EQ(dir.read("bashrc"), "unberuehrt");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("basis.lrn")));
    EXPECT_EQ(dir.read("basis.lrn"), "7\r\n");
    EXPECT_EQ(dir.read("resultate.txt"), "x\r\n");

    // The program started in a folder follows links as it always did.
    std::filesystem::remove(dir.file("basis.lrn"));
    std::filesystem::create_symlink(dir.file("bashrc"), dir.file("basis.lrn"));
    writeBytes(dir.file("basis.lrn"), "ziel");
    EXPECT_EQ(dir.read("bashrc"), "ziel");
}

// A full disk or an exhausted quota is no reason to overwrite a file in
// place: the save fails and the old file stays whole.
TEST(LineFileTest, AFullDiskLeavesTheOldFileWhole) {
    TempDir dir;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A tiny file system of our own, in a mount namespace of our own.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=64k,nr_inodes=4") != 0)
            ::_exit(77);
        const std::string log = dir.file("resultate.txt");
        writeBytes(log, "alt\r\n");
        // Fill the inodes and the blocks.
        for (int i = 0; i < 8; ++i) {
            const int fd = ::open(dir.file("voll" + std::to_string(i)).c_str(),
                                  O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0) break;
            const std::string block(4096, 'x');
            while (::write(fd, block.data(), block.size()) > 0) {
            }
            ::close(fd);
        }
        const std::string grown = "alt\r\n" + std::string(8192, 'n') + "\r\n";
        try {
            writeBytes(log, grown);
            ::_exit(1);
        } catch (const Error&) {
        }
        ::_exit(readBytes(log) == "alt\r\n" ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace here (needs root)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error; 2: the old file was overwritten";
}

// A class share's files belong to the class's group; a save keeps it.
TEST(LineFileTest, ASaveKeepsTheGroupAndAnExactModeWhenAsked) {
    TempDir dir;
    dir.write("basis.lrn", "alt");
    const gid_t other = ::getegid() == 0 ? 100 : ::getegid(); // "users" where root can give it
    ASSERT_EQ(::chown(dir.file("basis.lrn").c_str(), static_cast<uid_t>(-1), other), 0);
    ASSERT_EQ(::chmod(dir.file("basis.lrn").c_str(), 0660), 0);
    writeBytes(dir.file("basis.lrn"), "neu");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("basis.lrn").c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, other);
    EXPECT_EQ(st.st_mode & 07777, 0660u);

    const mode_t saved = ::umask(077);
    writeBytes(dir.file("fuer-alle"), "x", {Reach::FollowLinks, 0644u});
    ::umask(saved);
    ASSERT_EQ(::stat(dir.file("fuer-alle").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(WorkListTest, LineAccessAndItsErrors) {
    WorkList list;
    list.append("a");
    list.append("b");
    list.setLine(1, "c");
    EXPECT_EQ(list.lines(), (Lines{"a", "c"}));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(errorOf([&] { list.line(2); }), "List index out of bounds (2)");
    EXPECT_EQ(errorOf([&] { list.line(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(errorOf([&] { list.setLine(2, "x"); }), "Unable to insert a line");
    EXPECT_EQ(list.lines(), (Lines{"a", "c"}));
    list.clear();
    EXPECT_EQ(list.count(), 0);
}

TEST(WorkListTest, AFailedLoadLeavesTheListAsItWas) {
    TempDir dir;
    WorkList list;
    list.append("kept");
    EXPECT_THROW(list.load(dir.file("missing")), Error);
    EXPECT_EQ(list.lines(), Lines{"kept"});
    dir.write("f", "x\ny");
    list.load(dir.file("f"));
    EXPECT_EQ(list.lines(), (Lines{"x", "y"}));
}

} // namespace
} // namespace kalumo
