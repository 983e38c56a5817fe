// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "errors.h"
#include "password.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace kalumo::profiles {
namespace {

using test::TempDir;

class PasswordTest : public testing::Test {
protected:
    TempDir dir;
    PasswordFiles files{dir.file("etc/lehrer-passwort"), dir.file("config/kalumo/lehrer-passwort")};
    TeacherPassword password{files, defaultPasswordDigest("Kreide")};

    std::string changeError(std::string_view current, std::string_view next,
                            std::string_view repeated, bool system = false) {
        try {
            password.change(current, next, repeated, system);
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(PasswordTest, WithoutAFileTheBuildDefaultHoldsExactly) {
    EXPECT_TRUE(password.matches("Kreide"));
    for (const char* wrong :
         {"", "kreide", "KREIDE", "Kreide ", " Kreide", "Kreid", "KreideKreide"})
        EXPECT_FALSE(password.matches(wrong)) << wrong;
    EXPECT_EQ(password.activeFile(), "");
    EXPECT_EQ(defaultPasswordDigest("Kreide"), defaultPasswordDigest("Kreide"))
        << "the same source builds the same check";
}

TEST_F(PasswordTest, ChangingChecksTheCurrentAndBothNewOnes) {
    EXPECT_EQ(changeError("kreide", "Tafel 7", "Tafel 7"), "Das bisherige Passwort stimmt nicht.");
    EXPECT_EQ(changeError("Kreide", "", ""), "Das neue Passwort darf nicht leer sein.");
    EXPECT_EQ(changeError("Kreide", "Tafel 7", "Tafel7"),
              "Die beiden neuen Passwörter stimmen nicht überein.");
    EXPECT_FALSE(std::filesystem::exists(files.user)) << "nothing written by a refused change";

    EXPECT_EQ(changeError("Kreide", "Tafel 7", "Tafel 7"), "");
    EXPECT_FALSE(password.matches("Kreide")) << "the old one is refused";
    EXPECT_TRUE(password.matches("Tafel 7"));
    EXPECT_FALSE(password.matches("Tafel"));

    const std::string stored = dir.read("config/kalumo/lehrer-passwort");
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u) << stored;
    EXPECT_EQ(stored.find("Tafel"), std::string::npos) << "no clear text";
    struct stat st {};
    ASSERT_EQ(::stat(files.user.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A second change salts anew: the same password gives another hash.
    EXPECT_EQ(changeError("Tafel 7", "Tafel 7", "Tafel 7"), "");
    EXPECT_NE(dir.read("config/kalumo/lehrer-passwort"), stored);
}

TEST_F(PasswordTest, TheSchoolsFileOverrulesTheUsersOwn) {
    ASSERT_EQ(changeError("Kreide", "privat", "privat"), "");
    ASSERT_EQ(changeError("privat", "Schule", "Schule", true), "");
    EXPECT_EQ(password.activeFile(), files.system);
    EXPECT_TRUE(password.matches("Schule"));
    EXPECT_FALSE(password.matches("privat"));
    EXPECT_EQ(changeError("Schule", "meins", "meins"),
              "Das Passwort legt die Schule für diesen Computer fest (" + files.system +
                  "). Es kann nur dort geändert werden.");
    struct stat st {};
    ASSERT_EQ(::stat(files.system.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // The administrator deletes it: the user's own holds again.
    std::filesystem::remove(files.system);
    EXPECT_TRUE(password.matches("privat"));
}

TEST_F(PasswordTest, ADamagedFileLetsNoPasswordIn) {
    std::filesystem::create_directories(dir.file("config/kalumo"));
    for (const char* junk : {"", "Kreide\r\n", "$argon2id$kaputt\r\n"}) {
        dir.write("config/kalumo/lehrer-passwort", junk);
        EXPECT_FALSE(password.matches("Kreide")) << junk;
        EXPECT_FALSE(password.matches("")) << junk;
    }
}

} // namespace
} // namespace kalumo::profiles
