// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "errors.h"
#include "password.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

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
    EXPECT_EQ(password.source().file, "");
    // The digest CMake's string(SHA256) writes into every build of this source.
    EXPECT_EQ(defaultPasswordDigest("Kreide"),
              "08eecad8bbce969f4c5a7f19ba4c305b6bb6a0032eb09a481fd85c6b06125610");
}

// The first password holds until a file decides, and again when a file was
// set back to it; only the published one is ever named, never a build's own.
TEST_F(PasswordTest, TheFirstPasswordIsKnownToHoldWithoutStoringIt) {
    const auto hashOf = [&](const std::string& file, std::string_view typed) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        dir.write(std::filesystem::relative(file, dir.path()).string(), hashPassword(typed) + "\n");
    };
    struct Case {
        const char* what;
        const char* build;  // the build's first password
        const char* user;   // the user's file holds its hash; nullptr: no file, "": junk
        const char* system; // the same for the administrator's file
        bool first;
        const char* named;
    } cases[] = {
        {"no file", "Kreide", nullptr, nullptr, true, "Kreide"},
        {"a user's own", "Kreide", "Tafel 7", nullptr, false, "Kreide"},
        {"a user's set back", "Kreide", "Kreide", nullptr, true, "Kreide"},
        {"the school's own", "Kreide", "Kreide", "Schule1", false, "Kreide"},
        {"the school's the first", "Kreide", "Tafel 7", "Kreide", true, "Kreide"},
        {"a damaged file", "Kreide", "", nullptr, false, "Kreide"},
        {"a build's own, no file", "Geheim", nullptr, nullptr, true, ""},
        // Known only by its digest: a file holding it is not told apart.
        {"a build's own, set back", "Geheim", "Geheim", nullptr, false, ""},
        {"a build's own, a file of the published", "Geheim", "Kreide", nullptr, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.file("etc"));
        std::filesystem::remove_all(dir.file("config"));
        for (const auto& [typed, file] :
             {std::pair{c.user, files.user}, {c.system, files.system}}) {
            if (typed == nullptr) continue;
            if (*typed == '\0') {
                std::filesystem::create_directories(std::filesystem::path(file).parent_path());
                dir.write(std::filesystem::relative(file, dir.path()).string(), "kaputt\n");
            } else {
                hashOf(file, typed);
            }
        }
        const TeacherPassword teacher{files, defaultPasswordDigest(c.build)};
        const auto filesNow = [&] {
            std::vector<std::pair<std::string, std::string>> all;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
                if (entry.is_regular_file())
                    all.emplace_back(
                        entry.path().string(),
                        dir.read(std::filesystem::relative(entry.path(), dir.path()).string()));
            return all;
        };
        const auto before = filesNow();
        EXPECT_EQ(teacher.firstInForce(), c.first);
        EXPECT_EQ(teacher.publishedFirstPassword(), c.named);
        EXPECT_EQ(filesNow(), before) << "nothing is stored to tell it";
    }
}

// A new password too short is refused on its own, before it is typed again.
TEST_F(PasswordTest, ANewPasswordIsJudgedAlone) {
    const auto told = [](std::string_view next) {
        try {
            TeacherPassword::checkNew(next);
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(told(""), "Das neue Passwort darf nicht leer sein.");
    EXPECT_EQ(told("Tafel"), "Das neue Passwort muss mindestens 6 Zeichen lang sein.");
    EXPECT_EQ(told("Türen"), "Das neue Passwort muss mindestens 6 Zeichen lang sein.");
    EXPECT_EQ(told("Tafel7"), "");
    EXPECT_EQ(told("Türen1"), "") << "six characters, seven bytes";
}

TEST_F(PasswordTest, ChangingChecksTheCurrentAndBothNewOnes) {
    EXPECT_EQ(changeError("kreide", "Tafel 7", "Tafel 7"), "Das bisherige Passwort stimmt nicht.");
    EXPECT_EQ(changeError("Kreide", "", ""), "Das neue Passwort darf nicht leer sein.");
    // Six characters at least; an umlaut is one.
    EXPECT_EQ(changeError("Kreide", "ab", "ab"),
              "Das neue Passwort muss mindestens 6 Zeichen lang sein.");
    EXPECT_EQ(changeError("Kreide", "Tür 1", "Tür 1"),
              "Das neue Passwort muss mindestens 6 Zeichen lang sein.");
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
    EXPECT_EQ(password.source().file, files.system);
    EXPECT_TRUE(password.source().system);
    EXPECT_TRUE(password.matches("Schule"));
    EXPECT_FALSE(password.matches("privat"));
    EXPECT_EQ(changeError("Schule", "meins!", "meins!"),
              "Das Passwort legt die Schule für diesen Computer fest (" + files.system +
                  "). Die Administration ändert es mit „sudo kalumo --set-password --system“.");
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
        EXPECT_NE(password.source().problem.find("kein gültiges Passwort"), std::string::npos);
    }
}

// The administrator's file decides as soon as anything has its name, also
// when it cannot be read: neither the pupil's own file nor the build default
// may then open the settings.
TEST_F(PasswordTest, AnUnreadableSchoolFileLetsNoPasswordIn) {
    ASSERT_EQ(changeError("Kreide", "privat", "privat"), "");
    ASSERT_EQ(::chmod(files.user.c_str(), 0644), 0); // readable for the ordinary user below
    for (const std::string& folder : {dir.path(), dir.file("config"), dir.file("config/kalumo")})
        ::chmod(folder.c_str(), 0755);
    std::filesystem::create_directories(dir.file("etc"));

    struct Case {
        const char* what;
        std::function<void()> plant;
        bool needsRoot = false; // only then can the folder be closed to the test
    };
    const Case cases[] = {
        {"a folder only root may search",
         [&] {
             ASSERT_EQ(changeError("privat", "Schule", "Schule", true), "");
             ::chmod(dir.file("etc").c_str(), 0700);
         },
         true},
        {"a dangling link",
         [&] { std::filesystem::create_symlink(dir.file("nirgends"), files.system); }},
        {"a folder in its place", [&] { std::filesystem::create_directory(files.system); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) continue;
        c.plant();
        const int result = test::asOrdinaryUser([&] {
            const PasswordSource from = password.source();
            if (from.file != files.system || !from.system) return 1;
            if (from.problem.find("Das Lehrerpasswort kann nicht geprüft werden") != 0) return 2;
            if (password.matches("Kreide") || password.matches("privat") ||
                password.matches("Schule"))
                return 3;
            return changeError("privat", "neu-1234", "neu-1234").find("legt die Schule") !=
                           std::string::npos
                       ? 0
                       : 4;
        });
        EXPECT_EQ(result, 0);
        ::chmod(dir.file("etc").c_str(), 0755);
        std::filesystem::remove_all(files.system);
    }
}

// Said before a single password is typed in vain.
TEST_F(PasswordTest, OnlyTheAdministratorIsAskedForTheSchoolsPassword) {
    // The folder that would hold the school's file is not the user's to write.
    ::chmod(dir.path().c_str(), 0555);
    const int told = test::asOrdinaryUser([&] {
        try {
            password.checkChangeable(true);
        } catch (const Error& e) {
            return std::string(e.what()).find("kann nur die Administration ändern: bitte mit "
                                              "„sudo kalumo --set-password --system“") !=
                           std::string::npos
                       ? 0
                       : 2;
        }
        return 1;
    });
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(told, 0) << "1: not refused, 2: another text";
    EXPECT_NO_THROW(password.checkChangeable(false)) << "an account's own is its own";
}

TEST_F(PasswordTest, TheSchoolsFileIsReadableByEveryAccountWhateverTheUmask) {
    const mode_t saved = ::umask(077);
    const std::string error = changeError("Kreide", "Schule", "Schule", true);
    ::umask(saved);
    ASSERT_EQ(error, "");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("etc").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    ASSERT_EQ(::stat(files.system.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(test::asOrdinaryUser([&] { return password.matches("Schule") ? 0 : 1; }), 0);
}

TEST_F(PasswordTest, TheCurrentPasswordIsCheckedFirst) {
    struct Case {
        const char* current;
        bool system;
        std::string error;
    };
    ASSERT_EQ(changeError("Kreide", "privat", "privat"), "");
    const Case before[] = {
        {"falsch", false, "Das bisherige Passwort stimmt nicht."},
        {"privat", false, ""},
    };
    for (const auto& c : before) {
        std::string error;
        try {
            password.checkCurrent(c.current, c.system);
        } catch (const Error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error) << c.current;
    }
    ASSERT_EQ(changeError("privat", "Schule", "Schule", true), "");
    try {
        password.checkCurrent("Schule", false);
        ADD_FAILURE() << "a user's change is overruled by the school's file";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(files.system), std::string::npos);
    }
    EXPECT_NO_THROW(password.checkCurrent("Schule", true));
}

} // namespace
} // namespace kalumo::profiles
