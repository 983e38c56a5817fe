// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "acl.h"
#include "fd.h"
#include "tempdir.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/posix_acl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kalumo;
using kalumo::test::TempDir;

namespace {

constexpr uid_t kPupil = 4201;
constexpr uid_t kClassmate = 4202;
constexpr gid_t kTeachers = 4300;

// What open(path, flags) gives a process of `uid` (and no group but
// `gid`): 0 or its errno. Only root can become someone else.
int openAs(uid_t uid, gid_t gid, const std::string& path, int flags) {
    return test::asId(uid, gid, [&] {
        const Fd fd(::open(path.c_str(), flags | O_CLOEXEC, 0600));
        return fd.get() >= 0 ? 0 : errno;
    });
}

bool acls(const std::string& path) {
    const std::string command =
        "setfacl -m g:" + std::to_string(kTeachers) + ":rw '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

class AclTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "only root can act as a pupil";
        ::chmod(dir.path().c_str(), 0711);
        dir.write("basis.lrn", "0\r\n");
        if (!acls(dir.file("basis.lrn"))) GTEST_SKIP() << "no setfacl or no ACLs here";
        ::chmod(dir.file("basis.lrn").c_str(), 0600); // back to no ACL's mask
    }
    TempDir dir;
};

} // namespace

// A teacher's file in a pupil's folder is the pupil's to change, and no one
// else's; the entries the server gave stay as they were.
TEST_F(AclTest, ThePupilAloneGetsIn) {
    const std::string file = dir.file("einstellungen.txt");
    dir.write("einstellungen.txt", "x");
    ::chmod(file.c_str(), 0640);
    ASSERT_EQ(
        std::system(("setfacl -m g:" + std::to_string(kTeachers) + ":r '" + file + "'").c_str()),
        0);
    EXPECT_EQ(openAs(kPupil, kPupil, file, O_RDWR), EACCES);

    const Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(allowUser(fd.get(), kPupil, false), 0);

    EXPECT_EQ(openAs(kPupil, kPupil, file, O_RDWR), 0);
    EXPECT_EQ(openAs(kClassmate, kClassmate, file, O_RDONLY), EACCES);
    EXPECT_EQ(openAs(kClassmate, kTeachers, file, O_RDONLY), 0);
    EXPECT_EQ(openAs(kClassmate, kTeachers, file, O_WRONLY), EACCES); // the mask did not widen it
    const auto acl = aclOf(fd.get());
    EXPECT_NE(std::find(acl.begin(), acl.end(), AclEntry{ACL_USER, 6, kPupil}), acl.end());
    // Giving it twice changes nothing.
    ASSERT_EQ(allowUser(fd.get(), kPupil, false), 0);
    EXPECT_EQ(aclOf(fd.get()), acl);
}

// A file without an ACL of its own: the owning group keeps what it had.
TEST_F(AclTest, AFileWithoutAnAcl) {
    const std::string file = dir.file("zusatzzeit.txt");
    dir.write("zusatzzeit.txt", "x");
    ::chmod(file.c_str(), 0640);
    ::chown(file.c_str(), 0, kTeachers);
    const Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(allowUser(fd.get(), kPupil, false), 0);
    EXPECT_EQ(openAs(kPupil, kPupil, file, O_RDWR), 0);
    EXPECT_EQ(openAs(kClassmate, kTeachers, file, O_RDONLY), 0);
    EXPECT_EQ(openAs(kClassmate, kTeachers, file, O_WRONLY), EACCES);
    EXPECT_EQ(openAs(kClassmate, kClassmate, file, O_RDONLY), EACCES);
}

// What anyone makes later in a folder given to the pupil is the pupil's too.
TEST_F(AclTest, AFolderPassesItOn) {
    const std::string folder = dir.file("Kalumo");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    {
        const Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_EQ(allowUser(fd.get(), kPupil, true), 0);
        EXPECT_FALSE(aclOf(fd.get(), true).empty());
    }
    const std::string later = folder + "/basis.lrn";
    const Fd made(::open(later.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660));
    ASSERT_TRUE(made.get() >= 0);
    EXPECT_EQ(openAs(kPupil, kPupil, later, O_RDWR), 0);
    EXPECT_EQ(openAs(kPupil, kPupil, folder + "/neu.txt", O_WRONLY | O_CREAT), 0);
    EXPECT_EQ(openAs(kClassmate, kClassmate, later, O_RDONLY), EACCES);
}
