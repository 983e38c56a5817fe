// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "acl.h"
#include "childfolder.h"
#include "childsave.h"
#include "classhomes.h"
#include "classsettings.h"
#include "errors.h"
#include "fd.h"
#include "giving.h"
#include "tempdir.h"
#include "testpassword.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/posix_acl.h>
#include <map>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kalumo;
using namespace kalumo::profiles;
using kalumo::test::TempDir;

namespace {

constexpr gid_t kTeachers = 4500;
constexpr unsigned kTeacher = 4501;

// The school server's homes, laid out by the shared fixture: its exit
// status, 77 where it cannot keep ACLs here.
int layHomes(const std::string& homes, const std::vector<std::string>& pupils) {
    std::string command =
        "'" + std::string(KALUMO_SCHOOL_HOMES) + "' '" + homes + "' " + std::to_string(kTeachers);
    for (const auto& p : pupils)
        command.append(" ").append(p);
    const int status = std::system(command.append(" >/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

AccountLookup accounts(std::map<uid_t, AccountEntry> known) {
    return [known = std::move(known)](uid_t uid) -> std::optional<AccountEntry> {
        const auto found = known.find(uid);
        if (found == known.end()) return std::nullopt;
        return found->second;
    };
}

bool userEntryFor(int fd, uid_t uid, unsigned perm, bool defaults = false) {
    for (const auto& e : aclOf(fd, defaults))
        if (e.tag == ACL_USER && e.id == uid) return (e.perm & perm) == perm;
    return false;
}

Fd opened(const std::string& path) {
    return Fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

class ClassHomesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "homes owned by pupils need root to lay out";
        ::chmod(dir.path().c_str(), 0755); // the teacher's way to the homes
        homes = dir.file("5a");
    }
    void lay(const std::vector<std::string>& pupils) {
        const int laid = layHomes(homes, pupils);
        if (laid == 77) GTEST_SKIP() << "no setfacl or no ACLs here";
        ASSERT_EQ(laid, 0) << "the homes could not be laid out";
    }
    void mkdirOwned(const std::string& path, uid_t uid) {
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
        ASSERT_EQ(::chown(path.c_str(), uid, uid), 0);
    }
    TempDir dir;
    std::string homes;
};

} // namespace

// The name comes from the account that owns the home, never from what the
// pupil can write; German order; hidden entries, links and files are no home.
TEST_F(ClassHomesTest, PupilsNamedFromTheOwningAccount) {
    lay({"h1:4401", "h2:4402", "h3:4403", "h4:4404"});
    mkdirOwned(homes + "/h1/Kalumo", 4401);
    ASSERT_EQ(::symlink("h1", (homes + "/zz-link").c_str()), 0);
    ASSERT_EQ(::mkdir((homes + "/.snapshot").c_str(), 0755), 0);
    { const Fd f(::open((homes + "/datei").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644)); }
    // What the pupil wrote into their own folder names nobody.
    ASSERT_EQ(std::system(("printf 'Hacker\\r\\n' > '" + homes + "/h1/Kalumo/name.txt'").c_str()),
              0);
    const auto lookup = accounts({{4401, {"mia.k", "Mia Klein,Raum 5,,"}},
                                  {4403, {"oezlem", "Özlem Yılmaz"}},
                                  {4404, {"otto", ""}}});
    const auto pupils = pupilsIn({homes, "", ""}, lookup);
    struct Expected {
        std::string name, home;
        uid_t uid;
        bool played;
    } expected[] = {
        {"h2", "h2", 4402, false}, // no account known: the home's own name
        {"Mia Klein", "h1", 4401, true},
        {"otto", "h4", 4404, false},
        {"Özlem Yılmaz", "h3", 4403, false},
    };
    ASSERT_EQ(pupils.size(), std::size(expected));
    for (std::size_t i = 0; i < pupils.size(); ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(pupils[i].child.name, e.name) << i;
        EXPECT_EQ(pupils[i].home, homes + "/" + e.home) << i;
        EXPECT_EQ(pupils[i].child.folder, homes + "/" + e.home + "/Kalumo") << i;
        EXPECT_EQ(pupils[i].child.pupil, std::optional<uid_t>(e.uid)) << i;
        EXPECT_EQ(pupils[i].played, e.played) << i;
        EXPECT_EQ(pupils[i].problem, "") << i;
        EXPECT_FALSE(pupils[i].child.twin) << i;
    }
    EXPECT_EQ(classHomesName({homes, "", ""}), "5a");
    EXPECT_EQ(classHomesName({homes, "Klasse 5a", ""}), "Klasse 5a");
}

TEST_F(ClassHomesTest, TwinsAreToldApartByTheirHomes) {
    lay({"lea1:4411", "lea2:4412", "ben:4413"});
    const auto pupils = pupilsIn({homes, "", ""}, accounts({{4411, {"lea1", "Lea Sommer"}},
                                                            {4412, {"lea2", "lea sommer"}},
                                                            {4413, {"ben", "Ben"}}}));
    ASSERT_EQ(pupils.size(), 3u);
    EXPECT_EQ(pupils[0].child.name, "Ben");
    EXPECT_FALSE(pupils[0].child.twin);
    // Lower case first, as German order has it.
    EXPECT_EQ(pupils[1].child.name, "lea sommer (Ordner lea2)");
    EXPECT_EQ(pupils[2].child.name, "Lea Sommer (Ordner lea1)");
    EXPECT_TRUE(pupils[1].child.twin && pupils[2].child.twin);
}

// A pupil may plant anything in their home: the Kalumo folder is reached
// without following a link, whichever part of its path the link stands at.
TEST_F(ClassHomesTest, TheKalumoFolderIsNeverReachedThroughALink) {
    struct Case {
        const char* what;
        std::string ownFolder;
        std::string plant; // shell, run in the home
        bool played;
        bool problem;
    } cases[] = {
        {"a real folder", "Kalumo", "mkdir Kalumo", true, false},
        {"none yet", "Kalumo", "true", false, false},
        {"a link to a classmate's", "Kalumo", "ln -s ../other/Kalumo Kalumo", false, true},
        {"a link to /etc", "Kalumo", "ln -s /etc Kalumo", false, true},
        {"a file", "Kalumo", "touch Kalumo", false, true},
        {"a link on the way", "Schule/Kalumo", "ln -s /etc Schule", false, true},
        {"nested and real", "~/Schule/Kalumo", "mkdir -p Schule/Kalumo", true, false},
    };
    lay({"other:4421", "p:4422"});
    mkdirOwned(homes + "/other/Kalumo", 4421);
    for (const auto& c : cases) {
        ASSERT_EQ(
            std::system(("cd '" + homes + "/p' && rm -rf Kalumo Schule && " + c.plant).c_str()), 0);
        const auto pupils = pupilsIn({homes, "", c.ownFolder}, accounts({}));
        ASSERT_EQ(pupils.size(), 2u);
        const auto& p = pupils[1];
        ASSERT_EQ(p.home, homes + "/p");
        EXPECT_EQ(p.played, c.played) << c.what;
        EXPECT_EQ(!p.problem.empty(), c.problem) << c.what << ": " << p.problem;
    }
}

// A link a pupil plants on the way to a nested Kalumo folder after the
// listing leads the teacher's writes nowhere: not into a classmate's folder
// (which would then hold files given to the planter), not to a new folder
// there.
TEST_F(ClassHomesTest, ALinkPlantedAfterTheListingLeadsNowhere) {
    struct Case {
        const char* what;
        bool played; // the classmate's Kalumo folder is there
    } cases[] = {{"into a classmate's folder", true}, {"to make one beside it", false}};
    Settings settings{75, 5, 2, 2, {}};
    settings.rowEnabled.set(4, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::system(("rm -rf '" + homes + "'").c_str());
        lay({"a:4461", "b:4462"});
        for (const auto& [home, uid] : {std::pair{"a", 4461u}, {"b", 4462u}}) {
            mkdirOwned(homes + "/" + home + "/Schule", uid);
            if (c.played) mkdirOwned(homes + "/" + home + "/Schule/Kalumo", uid);
        }
        if (c.played) seed(homes + "/b/Schule/Kalumo", test::kStartingFiles);
        const auto before = TempDir::entriesOf(homes + "/b/Schule");
        std::vector<Child> children;
        for (const auto& p : pupilsIn({homes, "", "Schule/Kalumo"}, accounts({})))
            children.push_back(p.child);
        ASSERT_EQ(children.size(), 2u);
        ASSERT_EQ(children[0].home, homes + "/a");
        ASSERT_EQ(
            std::system(
                ("cd '" + homes + "/a' && rm -rf Schule && ln -s ../b/Schule Schule").c_str()),
            0);

        const auto outcomes =
            applySettings({children[0]}, settings, false, {}, {}, test::kStartingFiles);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_NE(outcomes[0].problem.find("Verknüpfung"), std::string::npos)
            << outcomes[0].problem;
        EXPECT_EQ(TempDir::entriesOf(homes + "/b/Schule"), before);
        if (!c.played) continue;
        EXPECT_NE(settingsIn(homes + "/b/Schule/Kalumo").gameLength, 75);
        for (const auto& name : TempDir::entriesOf(homes + "/b/Schule/Kalumo")) {
            const Fd fd(opened(homes + "/b/Schule/Kalumo/" + name));
            EXPECT_FALSE(userEntryFor(fd.get(), 4461, ACL_READ)) << name;
        }
    }
}

TEST_F(ClassHomesTest, AnUnreadableHomeIsNamedAndTheOthersListed) {
    lay({"anna:4431", "zoe:4432:-"});
    mkdirOwned(homes + "/anna/Kalumo", 4431);
    // As the pupil's window makes it: the mask lets the teachers' entry through.
    ASSERT_EQ(::chmod((homes + "/anna/Kalumo").c_str(), 0770), 0);
    const int status = test::asId(kTeacher, kTeachers, [&] {
        const auto pupils = pupilsIn({homes, "", ""}, accounts({}));
        if (pupils.size() != 2) return 1;
        if (!pupils[0].played || !pupils[0].problem.empty()) return 2;
        if (pupils[1].played || pupils[1].problem.find(homes + "/zoe") == std::string::npos)
            return 3;
        return 0;
    });
    EXPECT_EQ(status, 0);
    try {
        pupilsIn({homes + "/fehlt", "", ""}, accounts({}));
        ADD_FAILURE() << "a missing homes folder was listed";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(homes + "/fehlt"), std::string::npos) << e.what();
    }
}

// Everything the teacher's work makes in a pupil's folder gets the pupil's
// entry; the same work without a pupil adds no ACL entry at all, as a class
// folder and the program started in a folder always had it.
TEST_F(ClassHomesTest, WhatTheTeacherMakesIsGivenOnlyToAPupil) {
    lay({"p:4441"});
    const std::string folder = homes + "/p/Kalumo";
    for (const bool toPupil : {false, true}) {
        SCOPED_TRACE(toPupil ? "a pupil's folder" : "no pupil");
        ::system(("rm -rf '" + folder + "'").c_str());
        mkdirOwned(folder, 4441);
        // Without the home's default ACL, so that only the giving can add an entry.
        ASSERT_EQ(std::system(("setfacl -b -k '" + folder + "'").c_str()), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0770), 0);
        {
            const GiveNewEntriesTo giving(toPupil ? std::optional<uid_t>(4441) : std::nullopt);
            const ChildFolder child(folder);
            Settings settings{90, 5, 2, 2, {}};
            settings.rowEnabled.set(3, true);
            saveChildSettings(child, settings); // a step lock and a save by rename
            child.saveCalm(true);
            saveChildPace(child, Pace{1500, 20000, Pace::Mode::Fixed});
            child.appendNote("Ein Hinweis."); // a log begun
        }
        const auto entries = TempDir::entriesOf(folder);
        ASSERT_GE(entries.size(), 5u);
        for (const auto& name : entries) {
            const Fd fd(opened(folder + "/" + name));
            ASSERT_GE(fd.get(), 0) << name;
            if (toPupil)
                EXPECT_TRUE(userEntryFor(fd.get(), 4441, ACL_READ | ACL_WRITE)) << name;
            else
                EXPECT_EQ(aclOf(fd.get()).size(), 3u) << name << ": only what the mode says";
        }
    }
}

// A pupil who has not played yet gets a whole folder, theirs to play in;
// where the teacher may not write the home, nothing at all is left there.
TEST_F(ClassHomesTest, ANewKalumoFolderIsMadeWholeAndGiven) {
    lay({"neu:4451", "nur-lesen:4452:r"});
    Settings settings{60, 5, 2, 2, {}};
    settings.rowEnabled.set(7, true);
    const Child fresh{"neu", homes + "/neu/Kalumo", false, 4451};
    const auto outcomes = applySettings({fresh}, settings, false, {}, {}, test::kStartingFiles);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].problem, "");
    EXPECT_EQ(TempDir::entriesOf(homes + "/neu"), std::vector<std::string>{"Kalumo"});
    const Fd folder(::open(fresh.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_GE(folder.get(), 0);
    EXPECT_TRUE(userEntryFor(folder.get(), 4451, ACL_READ | ACL_WRITE | ACL_EXECUTE));
    EXPECT_TRUE(userEntryFor(folder.get(), 4451, ACL_READ | ACL_WRITE | ACL_EXECUTE, true));
    EXPECT_EQ(settingsIn(fresh.folder).gameLength, 60);
    for (const auto& name : TempDir::entriesOf(fresh.folder)) {
        const bool known = std::find(std::begin(kFiles), std::end(kFiles),
                                     name) != std::end(kFiles) ||
                           name.ends_with(kGoodSuffix);
        EXPECT_TRUE(known) << name << " left over";
        const Fd fd(opened(fresh.folder + "/" + name));
        EXPECT_TRUE(userEntryFor(fd.get(), 4451, ACL_READ | ACL_WRITE)) << name;
    }
    EXPECT_TRUE(TempDir::entriesOf(fresh.folder).size() >= 3);

    const Child readOnly{"nur-lesen", homes + "/nur-lesen/Kalumo", false, 4452};
    const int status = test::asId(kTeacher, kTeachers, [&] {
        const auto refused =
            applySettings({readOnly}, settings, false, {}, {}, test::kStartingFiles);
        return refused.size() == 1 && !refused[0].problem.empty() ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(TempDir::entriesOf(homes + "/nur-lesen"), std::vector<std::string>{});
}

// Where the home's file system keeps no ACLs (ramfs, in a mount namespace of
// the test's own), the pupil could not use what the teacher wrote: the pupil
// is named and the folder stays exactly as it was.
TEST_F(ClassHomesTest, AFileSystemWithoutAclsIsNamedAndLeftAsItWas) {
    const std::string mount = dir.file("ohne-acl");
    ::mkdir(mount.c_str(), 0755);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", mount.c_str(), "ramfs", 0, nullptr) != 0)
            ::_exit(77);
        const std::string folder = mount + "/Kalumo";
        ::mkdir(folder.c_str(), 0770);
        const std::string before = "90\r\n";
        {
            const Fd f(::open((folder + "/einstellungen.lrn").c_str(),
                              O_CREAT | O_WRONLY | O_CLOEXEC, 0660));
            if (::write(f.get(), before.data(), before.size()) != 4) ::_exit(1);
        }
        Settings settings{60, 5, 2, 2, {}};
        settings.rowEnabled.set(2, true);
        const Child pupil{"p", folder, false, 4461};
        const auto outcomes = applySettings({pupil}, settings, true, {}, {}, test::kStartingFiles);
        if (outcomes.size() != 1 ||
            outcomes[0].problem.find("keine ACLs speichert") == std::string::npos)
            ::_exit(2);
        if (TempDir::entriesOf(folder) != std::vector<std::string>{"einstellungen.lrn"}) ::_exit(3);
        // The same save for no pupil (a class folder there) still works.
        const Child classFolderChild{"k", folder, false};
        if (!applySettings({classFolderChild}, settings)[0].problem.empty()) ::_exit(4);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace with ramfs here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
