// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A class folder moved into the pupils' homes, with a teacher and pupils of
// ids of their own: the teacher in the teachers' group moves, each pupil
// plays in the moved folder, a classmate cannot look into it.
#include "acl.h"
#include "childfolder.h"
#include "children.h"
#include "classmove.h"
#include "driver.h"
#include "fd.h"
#include "lock.h"
#include "tempdir.h"
#include "testpassword.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace kalumo;
using kalumo::test::TempDir;
namespace fs = std::filesystem;

namespace {

constexpr unsigned kTeacher = 47501;
constexpr unsigned kTeachers = 47500;

struct Pupil {
    std::string login;
    std::string name; // as the teacher added the child
    unsigned uid;
};
const Pupil kPupils[] = {
    {"ben.k", "Ben", 47511}, {"juergen.s", "Jürgen", 47512}, {"mia.w", "Mia", 47513}};

bool shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// Everything a person could see of a folder's tree: each entry's kind,
// owner, mode, ACL and bytes.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> seen;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        std::ostringstream what;
        what << st.st_mode << " " << st.st_uid << ":" << st.st_gid;
        if (!S_ISLNK(st.st_mode)) {
            const Fd fd(::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            for (const auto& e : aclOf(fd.get()))
                what << " " << e.tag << "/" << e.perm << "/" << e.id;
            if (S_ISDIR(st.st_mode))
                for (const auto& e : aclOf(fd.get(), true))
                    what << " d" << e.tag << "/" << e.perm << "/" << e.id;
        }
        if (S_ISREG(st.st_mode)) {
            std::ifstream in(entry.path(), std::ios::binary);
            what << "\n" << in.rdbuf();
        }
        seen[fs::relative(entry.path(), root).string()] = what.str();
    }
    return seen;
}

// One game to its end in `folder`, as the pupil's window plays it: 0 when
// it ended in its result with nothing to tell, its results line appended
// and every file left one the pupil may replace.
int playIn(const std::string& folder) {
    std::ifstream results(folder + "/resultate.txt", std::ios::binary);
    std::stringstream old;
    old << results.rdbuf();
    {
        profiles::FolderLock lock(folder);
        if (lock.take() != profiles::FolderLock::Outcome::Taken) return 11;
        test::GameDriver game(test::GameDriver::SharedFolder{folder});
        game.start();
        game.answerRight();
        game.tick(600);
        if (!game.errors.empty() || !game.window.messages.empty() || !game.window.Result.visible)
            return 12;
    }
    std::ifstream now(folder + "/resultate.txt", std::ios::binary);
    std::stringstream grown;
    grown << now.rdbuf();
    if (grown.str().size() <= old.str().size() || !grown.str().starts_with(old.str())) return 13;
    for (const auto& name : test::TempDir::entriesOf(folder))
        if (::access((folder + "/" + name).c_str(), R_OK | W_OK) != 0) return 14;
    return 0;
}

class ClassMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "only root can act as the teacher and the pupils";
        ::chmod(dir.path().c_str(), 0755);
        if (!shell("setfacl -m g:" + std::to_string(kTeachers) + ":x '" + dir.path() +
                   "' 2>/dev/null"))
            GTEST_SKIP() << "no setfacl or no ACLs here";
        // The class folder as the IT guide sets it up.
        const std::string t = std::to_string(kTeachers);
        ASSERT_TRUE(shell("mkdir -p '" + classFolder + "/kinder' '" + classFolder +
                          "/entfernt' && chgrp -R " + t + " '" + classFolder + "' && chmod 2770 '" +
                          classFolder + "' '" + classFolder + "/kinder' '" + classFolder +
                          "/entfernt' && setfacl -d -m g:" + t + ":rwX '" + classFolder +
                          "/kinder'"));
        ASSERT_EQ(::mkdir(homes.c_str(), 0755), 0);
        // Where the teacher can read them, wherever the checkout lies.
        ASSERT_TRUE(shell("cp -r '" + std::string(test::kStartingFiles) + "' '" + startingFiles +
                          "' && chmod -R a+rX '" + startingFiles + "'"));
        for (const auto& pupil : kPupils) {
            makeHome(pupil);
            const std::string name = pupil.name;
            ASSERT_EQ(
                asTeacher([&] {
                    const auto child =
                        profiles::Children(classFolder, profiles::Children::Store::Class).add(name);
                    profiles::seed(child.folder, startingFiles);
                    return playIn(child.folder);
                }),
                0)
                << pupil.name;
        }
    }

    void makeHome(const Pupil& pupil) const {
        const std::string home = homes + "/" + pupil.login;
        ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
        ASSERT_EQ(::chown(home.c_str(), pupil.uid, pupil.uid), 0);
        const std::string t = std::to_string(kTeachers);
        ASSERT_TRUE(shell("setfacl -m g:" + t + ":rwx,d:g:" + t + ":rwx '" + home + "'"));
    }

    int asTeacher(const std::function<int()>& body) const {
        return test::asId(kTeacher, kTeachers, body);
    }

    std::string childFolder(const std::string& name) const {
        for (const auto& child :
             profiles::Children(classFolder, profiles::Children::Store::Class).list())
            if (child.name == name) return child.folder;
        return {};
    }

    std::string list(const std::vector<std::string>& lines) const {
        std::string text;
        for (const auto& line : lines)
            text += line + "\n";
        return text;
    }

    // The move as the teacher's process does it, its outcome brought back
    // through a file the teacher may write.
    profiles::MoveOutcome moveAsTeacher(const std::string& listText,
                                        const std::string& inHome = "Kalumo") {
        ::mkdir(dir.file("aus").c_str(), 0777);
        ::chmod(dir.file("aus").c_str(), 0777);
        const std::string out = dir.file("aus/ergebnis"), said = dir.file("aus/text");
        ::unlink(out.c_str());
        ::unlink(said.c_str());
        profiles::ClassMove move{classFolder, homes, inHome, {}, test::calendar(2026, 12, 19)};
        move.pupils = profiles::parsePupilList(listText, "schueler.csv");
        const int status = asTeacher([&] {
            const auto o = profiles::moveClass(move);
            std::ofstream file(out, std::ios::binary);
            const auto put = [&](const char* key, const std::vector<std::string>& lines) {
                for (const auto& line : lines)
                    file << key << line << "\n";
            };
            put("copied ", o.copied);
            put("earlier ", o.earlier);
            put("pending ", o.pending);
            put("leftOut ", o.leftOut);
            put("setAside ", o.setAside);
            // One line each: a problem may run over several.
            std::string problem = o.problem;
            std::replace(problem.begin(), problem.end(), '\n', ' ');
            if (!problem.empty()) file << "problem " << problem << "\n";
            std::ofstream(said, std::ios::binary) << profiles::moveText(o);
            return file.good() ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
        profiles::MoveOutcome o;
        std::ifstream in(out, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            const auto key = line.substr(0, line.find(' ') + 1);
            const auto value = line.substr(key.size());
            if (key == "copied ") o.copied.push_back(value);
            if (key == "earlier ") o.earlier.push_back(value);
            if (key == "pending ") o.pending.push_back(value);
            if (key == "leftOut ") o.leftOut.push_back(value);
            if (key == "setAside ") o.setAside.push_back(value);
            if (key == "problem ") o.problem = value;
        }
        std::ifstream told(said, std::ios::binary);
        std::stringstream all;
        all << told.rdbuf();
        text = all.str();
        return o;
    }

    std::string target(const Pupil& pupil) const { return homes + "/" + pupil.login + "/Kalumo"; }
    std::string said(const Pupil& pupil) const {
        // The list names Jürgen in capitals: the line's name is what is said.
        return (pupil.name == "Jürgen" ? "JÜRGEN" : pupil.name) + " → " + target(pupil);
    }

    const std::vector<std::string> allLines{"# Klasse 3a", "", "ben.k;Ben", "juergen.s; JÜRGEN ",
                                            "mia.w;Mia;;"};

    TempDir dir;
    std::string classFolder = dir.file("klasse");
    std::string homes = dir.file("homes");
    std::string startingFiles = dir.file("data");
    std::string text; // what the teacher read after the last move
};

} // namespace

// Each child ends up in its pupil's home, the pupil's to play in and no
// classmate's to read; the class folder's children are set aside, not lost.
TEST_F(ClassMoveTest, EveryChildMovesIntoItsPupilsHome) {
    dir.write("klasse/kinder/mia/notizen.odt", "nicht von Kalumo");
    // A damaged file the game set aside goes with the child, as its good versions do.
    dir.write("klasse/kinder/ben/basis.lrn.beschaedigt-2026-12-01-101010", "kaputt\r\n");
    std::map<std::string, std::map<std::string, std::string>> before;
    for (const auto& pupil : kPupils)
        before[pupil.name] = snapshot(childFolder(pupil.name));

    // What a killed move left in a home is cleared away.
    ASSERT_EQ(asTeacher([&] {
                  const std::string half = homes + "/mia.w/.Kalumo.kopie";
                  return ::mkdir(half.c_str(), 0770) ||
                         !std::ofstream(half + "/basis.lrn").write("0\r\n", 3);
              }),
              0);

    const auto o = moveAsTeacher(list(allLines));

    ASSERT_EQ(o.problem, "") << text;
    EXPECT_FALSE(fs::exists(homes + "/mia.w/.Kalumo.kopie"));
    EXPECT_EQ(o.copied,
              (std::vector<std::string>{said(kPupils[0]), said(kPupils[1]), said(kPupils[2])}));
    EXPECT_EQ(o.leftOut, std::vector<std::string>{"Mia: „notizen.odt“ (keine Datei von Kalumo)"});
    EXPECT_EQ(o.setAside.size(), 3u);
    EXPECT_TRUE(profiles::Children(classFolder, profiles::Children::Store::Class).list().empty());
    for (const auto& pupil : kPupils) {
        SCOPED_TRACE(pupil.name);
        // Nothing was deleted: the folder in entfernt/ is the child's as it was.
        std::string setAsideFolder;
        for (const auto& entry : test::TempDir::entriesOf(dir.file("klasse/entfernt")))
            if (profiles::childName(dir.file("klasse/entfernt/" + entry)) == pupil.name)
                setAsideFolder = dir.file("klasse/entfernt/" + entry);
        ASSERT_FALSE(setAsideFolder.empty());
        EXPECT_EQ(snapshot(setAsideFolder), before[pupil.name]);
        // The copy holds every file of Kalumo's byte for byte, nothing else.
        auto copied = test::TempDir::entriesOf(target(pupil));
        auto kalumos = test::TempDir::entriesOf(setAsideFolder);
        std::erase(kalumos, "notizen.odt");
        EXPECT_EQ(copied, kalumos);
        for (const auto& name : copied) {
            std::ifstream a(target(pupil) + "/" + name, std::ios::binary);
            std::ifstream b(setAsideFolder + "/" + name, std::ios::binary);
            std::stringstream sa, sb;
            sa << a.rdbuf();
            sb << b.rdbuf();
            EXPECT_EQ(sa.str(), sb.str()) << name;
        }
        const std::string folder = target(pupil);
        EXPECT_EQ(test::asId(pupil.uid, pupil.uid, [&] { return playIn(folder); }), 0);
        EXPECT_EQ(test::asId(pupil.uid, pupil.uid, [&] { return playIn(folder); }), 0);
    }
    // A classmate cannot read another pupil's scores, nor look into the home.
    const std::string bens = target(kPupils[0]) + "/basis.lrn";
    for (const std::string& name : {bens, target(kPupils[0])})
        EXPECT_EQ(
            test::asId(kPupils[2].uid, kPupils[2].uid,
                       [&] { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC) < 0 ? errno : 0; }),
            EACCES)
            << name;
    // The teacher still reads it, through the teachers' group.
    EXPECT_EQ(asTeacher([&] { return ::open(bens.c_str(), O_RDONLY | O_CLOEXEC) < 0 ? errno : 0; }),
              0);
}

// A problem at the second pupil stops the move there: the first child is
// copied and said so, the class folder is untouched, and a new run after
// the fix takes the first copy as done and finishes.
TEST_F(ClassMoveTest, AProblemStopsTheMoveAndANewRunGoesOn) {
    const Pupil& ben = kPupils[0];
    const Pupil& juergen = kPupils[1];
    const std::string juergensHome = homes + "/" + juergen.login;
    std::unique_ptr<profiles::FolderLock> playing;
    mode_t mode = 0;
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<void()> fix;
        std::string problem; // a part of what the teacher reads
    } cases[] = {
        {"a home that is missing", [&] { fs::remove_all(juergensHome); },
         [&] { makeHome(juergen); },
         "Der persönliche Ordner „" + juergensHome +
             "“ von „JÜRGEN“ (Zeile 4 der Schülerliste) fehlt."},
        {"a child playing now",
         [&] {
             playing = std::make_unique<profiles::FolderLock>(childFolder("Jürgen"));
             ASSERT_EQ(playing->take(), profiles::FolderLock::Outcome::Taken);
         },
         [&] { playing.reset(); }, "Kalumo überträgt niemanden, der gerade übt;"},
        {"a home with scores of its own",
         [&] {
             ASSERT_EQ(test::asId(juergen.uid, juergen.uid,
                                  [&] {
                                      return ::mkdir((juergensHome + "/Kalumo").c_str(), 0770) ||
                                             !std::ofstream(juergensHome + "/Kalumo/basis.lrn")
                                                  .write("5\r\n", 3);
                                  }),
                       0);
         },
         [&] { fs::rename(juergensHome + "/Kalumo", juergensHome + "/Kalumo-alt"); },
         "liegt schon ein Kalumo-Ordner mit Punkten"},
        {"a file the teacher cannot read",
         [&] {
             struct stat st {};
             ::stat((childFolder("Jürgen") + "/basis.lrn").c_str(), &st);
             mode = st.st_mode & 07777;
             ::chmod((childFolder("Jürgen") + "/basis.lrn").c_str(), 0);
         },
         [&] { ::chmod((childFolder("Jürgen") + "/basis.lrn").c_str(), mode); },
         "/basis.lrn“ nicht lesen (keine Berechtigung)"},
        {"a home the teacher cannot write",
         [&] {
             ASSERT_TRUE(
                 shell("setfacl -m g:" + std::to_string(kTeachers) + ":rx '" + juergensHome + "'"));
         },
         [&] {
             ASSERT_TRUE(shell("setfacl -m g:" + std::to_string(kTeachers) + ":rwx '" +
                               juergensHome + "'"));
         },
         "Kalumo kann „" + juergensHome + "/.Kalumo.kopie“ nicht anlegen (keine Berechtigung)."},
        {"a half-made copy a pupil planted",
         [&] {
             ASSERT_EQ(test::asId(juergen.uid, juergen.uid,
                                  [&] {
                                      return ::mkdir((juergensHome + "/.Kalumo.kopie").c_str(),
                                                     0770);
                                  }),
                       0);
         },
         [&] { fs::remove(juergensHome + "/.Kalumo.kopie"); },
         "Kalumo kann „" + juergensHome + "/.Kalumo.kopie“ nicht wegräumen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case begins with the first pupil not yet moved.
        fs::remove_all(target(ben));
        c.make();
        const auto before = snapshot(classFolder);

        const auto stopped = moveAsTeacher(list(allLines));

        EXPECT_NE(stopped.problem.find(c.problem), std::string::npos) << stopped.problem;
        EXPECT_EQ(stopped.copied, std::vector<std::string>{said(ben)});
        EXPECT_EQ(stopped.pending, (std::vector<std::string>{"JÜRGEN", "Mia"}));
        EXPECT_NE(text.find("Der Klassenordner ist unverändert."), std::string::npos) << text;
        EXPECT_EQ(snapshot(classFolder), before);
        EXPECT_FALSE(fs::exists(target(kPupils[2])));
        // No half-made folder of the teacher's stays in the home where it stopped.
        struct stat half {};
        EXPECT_FALSE(::stat((juergensHome + "/.Kalumo.kopie").c_str(), &half) == 0 &&
                     half.st_uid == kTeacher);
        c.fix();
    }
    const auto finished = moveAsTeacher(list(allLines));
    ASSERT_EQ(finished.problem, "") << text;
    EXPECT_EQ(finished.earlier, std::vector<std::string>{said(ben)});
    EXPECT_EQ(finished.copied, (std::vector<std::string>{said(juergen), said(kPupils[2])}));
    EXPECT_EQ(finished.setAside.size(), 3u);
    // Done is done: a third run finds every child in its home.
    const auto again = moveAsTeacher(list(allLines));
    EXPECT_EQ(again.problem, "") << text;
    EXPECT_EQ(again.earlier.size(), 3u);
    EXPECT_TRUE(again.copied.empty());
}

// What stops the move before anything is written: the list and the class
// folder must name the same children.
TEST_F(ClassMoveTest, ANameWithoutAChildStopsBeforeAnything) {
    struct Case {
        std::vector<std::string> lines;
        std::string problem;
    } cases[] = {
        {{"ben.k;Ben", "juergen.s;Jürgen", "mia.w;Mia", "lea.f;Lea"},
         "Im Klassenordner gibt es kein Kind „Lea“ (Zeile 4 der Schülerliste)."},
        {{"ben.k;Ben", "mia.w;Mia"},
         "Das Kind „Jürgen“ des Klassenordners steht nicht in der Schülerliste."},
        {{"ben.k;Ben", "juergen.s;Juergen", "mia.w;Mia"},
         "Im Klassenordner gibt es kein Kind „Juergen“ (Zeile 2 der Schülerliste)."},
    };
    const auto before = snapshot(classFolder);
    const auto homesBefore = snapshot(homes);
    for (const auto& c : cases) {
        const auto o = moveAsTeacher(list(c.lines));
        EXPECT_NE(o.problem.find(c.problem), std::string::npos) << o.problem;
        EXPECT_TRUE(o.copied.empty());
        EXPECT_EQ(o.pending.size(), c.lines.size());
        EXPECT_EQ(snapshot(classFolder), before);
        EXPECT_EQ(snapshot(homes), homesBefore);
    }
}

// Two folders of the class folder that read as one name (a planted double)
// cannot be told apart by the list: the teacher renames one first.
TEST_F(ClassMoveTest, TwoChildrenOfOneNameStopTheMove) {
    fs::create_directory(dir.file("klasse/kinder/mia-2"));
    dir.write("klasse/kinder/mia-2/name.txt", "MIA\n");
    const auto before = snapshot(classFolder);
    const auto o = moveAsTeacher(list(allLines));
    EXPECT_NE(o.problem.find("Im Klassenordner heißen 2 Kinder „Mia“ (Zeile 5 der Schülerliste)."),
              std::string::npos)
        << o.problem;
    EXPECT_TRUE(o.copied.empty());
    EXPECT_EQ(snapshot(classFolder), before);
    EXPECT_FALSE(fs::exists(target(kPupils[0])));
}

// The folder in the home is made as the last folder only.
TEST_F(ClassMoveTest, OnlyTheLastFolderIsMade) {
    const auto o = moveAsTeacher(list(allLines), "Schule/Kalumo");
    EXPECT_NE(o.problem.find("Der Ordner „" + homes + "/ben.k/Schule“ fehlt"), std::string::npos)
        << o.problem;
    EXPECT_TRUE(o.copied.empty());
    EXPECT_FALSE(fs::exists(homes + "/ben.k/Schule"));
    for (const auto& pupil : kPupils)
        ASSERT_EQ(test::asId(pupil.uid, pupil.uid,
                             [&] {
                                 return ::mkdir((homes + "/" + pupil.login + "/Schule").c_str(),
                                                0770);
                             }),
                  0);
    const auto done = moveAsTeacher(list(allLines), "Schule/Kalumo");
    EXPECT_EQ(done.problem, "") << text;
    EXPECT_EQ(done.copied.size(), 3u);
    EXPECT_EQ(test::asId(kPupils[1].uid, kPupils[1].uid,
                         [&] { return playIn(homes + "/juergen.s/Schule/Kalumo"); }),
              0);
}

// Files a pupil planted in a child's folder, however many, make a message
// that names the first of them and counts the rest.
TEST(MoveTextTest, ALongListOfFilesLeftBehindIsCut) {
    profiles::MoveOutcome outcome;
    for (int i = 1; i <= 25; ++i)
        outcome.leftOut.push_back("Mia: „datei" + std::to_string(i) + "“");
    const std::string text = profiles::moveText(outcome);
    EXPECT_NE(text.find("datei20“"), std::string::npos);
    EXPECT_EQ(text.find("datei21“"), std::string::npos);
    EXPECT_NE(text.find("  … und 5 weitere\n"), std::string::npos);
}
