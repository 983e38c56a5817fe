// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "children.h"
#include "errors.h"
#include "lock.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalumo::profiles {
namespace {

using test::TempDir;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

const std::tm kNoon = test::calendar(2026, 12, 15);

class ChildrenTest : public testing::Test {
protected:
    TempDir dir;
    std::string data = dir.file("kalumo");
    std::string starting = dir.file("start");
    Children children{data};

    void SetUp() override {
        fs::create_directories(starting);
        dir.write("start/einstellungen.lrn", "120\r\n");
        dir.write("start/basis.lrn", "0\r\n0\r\n");
        dir.write("start/resultate.txt", "");
    }
    Lines names() const {
        Lines result;
        for (const auto& child : children.list())
            result.push_back(child.name);
        return result;
    }
    std::string read(const std::string& path) const {
        return dir.read(path.substr(dir.path().size() + 1));
    }
};

TEST_F(ChildrenTest, TheFirstStartMakesOneChildNamedAfterTheLogin) {
    const auto list = children.prepare("lena");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "lena");
    EXPECT_EQ(list[0].folder, data + "/kinder/lena");
    seed(list[0].folder, starting);
    EXPECT_EQ(read(list[0].folder + "/basis.lrn"), "0\r\n0\r\n");
    EXPECT_EQ(dir.entries(), (Lines{"kalumo", "start"}));
    // A second start changes nothing.
    EXPECT_EQ(children.prepare("lena").size(), 1u);
}

TEST_F(ChildrenTest, ASingleFolderInstallationBecomesTheFirstChildsWithNothingLost) {
    fs::create_directories(data);
    dir.write("kalumo/basis.lrn", "7\r\n3\r\n");
    dir.write("kalumo/einstellungen.lrn", "60\r\n");
    dir.write("kalumo/resultate.txt", "24.06.2004 10:15:07 Uhr: ...\r\n");
    dir.write("kalumo/uebersicht.txt", "10 x 10 : 7\r\n");
    const auto list = children.prepare("max");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "max");
    EXPECT_EQ(read(list[0].folder + "/basis.lrn"), "7\r\n3\r\n");
    EXPECT_EQ(read(list[0].folder + "/resultate.txt"), "24.06.2004 10:15:07 Uhr: ...\r\n");
    EXPECT_EQ(read(list[0].folder + "/uebersicht.txt"), "10 x 10 : 7\r\n");
    EXPECT_EQ(test::TempDir::entriesOf(data), (Lines{"kinder"}));
}

// Every state a crash can leave the move in: the next start finishes it.
TEST_F(ChildrenTest, AnInterruptedMoveIsFinishedByTheNextStart) {
    struct Case {
        const char* crash;
        Lines atTop;      // data files still in the data folder
        Lines inMoving;   // data files already in .umzug
        bool nameWritten; // .umzug/name.txt
    } cases[] = {
        {"after creating .umzug", {"basis.lrn", "resultate.txt"}, {}, false},
        {"after writing the name", {"basis.lrn", "resultate.txt"}, {}, true},
        {"after moving one file", {"resultate.txt"}, {"basis.lrn"}, true},
        {"before the last rename", {}, {"basis.lrn", "resultate.txt"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crash);
        TempDir home;
        const std::string root = home.file("kalumo");
        fs::create_directories(root + "/.umzug");
        if (c.nameWritten) home.write("kalumo/.umzug/name.txt", "max\n");
        for (const auto& f : c.atTop)
            home.write("kalumo/" + f, "Inhalt von " + f);
        for (const auto& f : c.inMoving)
            home.write("kalumo/.umzug/" + f, "Inhalt von " + f);

        Children store(root);
        const auto list = store.prepare("max");
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].name, "max");
        for (const std::string f : {"basis.lrn", "resultate.txt"})
            EXPECT_EQ(home.read(list[0].folder.substr(home.path().size() + 1) + "/" + f),
                      "Inhalt von " + f);
        EXPECT_EQ(TempDir::entriesOf(root), (Lines{"kinder"}));
    }
}

TEST_F(ChildrenTest, ReadingForAReportMovesNothing) {
    fs::create_directories(data);
    dir.write("kalumo/basis.lrn", "7\r\n");
    const auto list = children.forReading("max");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "max");
    EXPECT_EQ(list[0].folder, data);
    EXPECT_EQ(TempDir::entriesOf(data), (Lines{"basis.lrn"}));
}

TEST_F(ChildrenTest, AddRenameAndRemoveKeepEveryFile) {
    children.prepare("lena");
    const Child juergen = children.add("  Jürgen ");
    EXPECT_EQ(juergen.folder, data + "/kinder/juergen");
    seed(juergen.folder, starting);
    children.add("anna");
    EXPECT_EQ(names(), (Lines{"anna", "Jürgen", "lena"}));

    EXPECT_THROW(children.add("ANNA"), Error);
    EXPECT_THROW(children.rename(juergen, "Lena"), Error);
    children.rename(juergen, "Jürgen S.");
    EXPECT_EQ(names(), (Lines{"anna", "Jürgen S.", "lena"}));
    EXPECT_EQ(children.list()[1].folder, juergen.folder) << "the folder stays";
    children.rename(juergen, "jürgen s."); // the same child may change its case
    EXPECT_EQ(children.list()[1].name, "jürgen s.");

    const std::string moved = children.remove(children.list()[1], kNoon);
    EXPECT_EQ(moved, data + "/entfernt/juergen-2026-12-15-120000");
    EXPECT_EQ(read(moved + "/basis.lrn"), "0\r\n0\r\n");
    EXPECT_EQ(names(), (Lines{"anna", "lena"}));
    // A name whose folder name is taken by a removed child is fine.
    EXPECT_EQ(children.add("Jürgen").folder, data + "/kinder/juergen");
}

TEST_F(ChildrenTest, SeedingCopiesOnlyWhatIsMissing) {
    const std::string folder = dir.file("kind");
    fs::create_directories(folder);
    dir.write("kind/basis.lrn", "5\r\n");
    seed(folder, starting);
    EXPECT_EQ(dir.read("kind/basis.lrn"), "5\r\n");
    EXPECT_EQ(dir.read("kind/einstellungen.lrn"), "120\r\n");
    EXPECT_EQ(TempDir::entriesOf(folder),
              (Lines{"basis.lrn", "einstellungen.lrn", "resultate.txt"}));
}

TEST_F(ChildrenTest, SeedingProblemsAreToldAndLeaveNoHalfFile) {
    const std::string folder = dir.file("kind");
    // A full disk: the copy of a big score file fails part-way.
    dir.write("start/basis.lrn", std::string(64 * 1024, '0'));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            seed(folder, starting);
        } catch (const Error& e) {
            ::_exit(std::string(e.what()).find("Ist der Datenträger voll?") != std::string::npos
                        ? 0
                        : 1);
        }
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_FALSE(fs::exists(folder + "/basis.lrn"));
    for (const auto& entry : TempDir::entriesOf(folder))
        EXPECT_NE(entry.front(), '.') << "a temporary file was left: " << entry;

    // A starting file that is a dangling link.
    fs::remove(starting + "/basis.lrn");
    fs::create_symlink("/nirgends/basis.lrn", starting + "/basis.lrn");
    try {
        seed(folder, starting);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Die Startdatei „" + starting +
                                             "/basis.lrn“ fehlt oder kann nicht gelesen werden. "
                                             "Bitte Kalumo neu installieren.");
    }
}

TEST_F(ChildrenTest, ADataFolderNameTakenByAFileIsToldInGerman) {
    dir.write("kalumo", "keine Ordner");
    try {
        children.prepare("lena");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Kalumo kann den Ordner „" + data +
                                             "“ nicht anlegen: dort liegt schon eine Datei mit "
                                             "diesem Namen.");
    }
}

TEST_F(ChildrenTest, AChildWhoIsPlayingIsNotRemoved) {
    children.prepare("lena");
    const Child lena = children.list().front();
    seed(lena.folder, starting);
    {
        FolderLock playing(lena.folder);
        ASSERT_EQ(playing.take(), FolderLock::Outcome::Taken);
        try {
            children.remove(lena, kNoon);
            ADD_FAILURE() << "removed while playing";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), busyText("lena", lena.folder));
        }
        EXPECT_EQ(names(), Lines{"lena"});
        EXPECT_EQ(read(lena.folder + "/basis.lrn"), "0\r\n0\r\n");
    }
    const std::string moved = children.remove(lena, kNoon);
    EXPECT_EQ(TempDir::entriesOf(moved),
              (Lines{".lernweg.txt.gut", "basis.lrn", "einstellungen.lrn", "lernweg.txt",
                     "name.txt", "resultate.txt"}))
        << "the lock went with the window, not into the removed folder";
}

// Two windows started together (a double click), in every state an old
// installation's move can be in: exactly one child with every file, and no
// stray file.
TEST_F(ChildrenTest, TwoStartsAtOnceMakeOneChildWithEveryFile) {
    struct Case {
        const char* state;
        Lines atTop;    // old single-folder files in the store
        Lines inMoving; // files already in .umzug
    } cases[] = {
        {"a new account", {}, {}},
        {"an old installation", {"basis.lrn", "resultate.txt", "einstellungen.lrn"}, {}},
        {"a move cut short", {"resultate.txt"}, {"basis.lrn"}},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(std::string(c.state) + ", round " + std::to_string(round));
            TempDir home;
            const std::string root = home.file("kalumo");
            fs::create_directories(root);
            if (!c.inMoving.empty()) {
                fs::create_directories(root + "/.umzug");
                home.write("kalumo/.umzug/name.txt", "max\n");
            }
            for (const auto& f : c.atTop)
                home.write("kalumo/" + f, "Inhalt von " + f);
            for (const auto& f : c.inMoving)
                home.write("kalumo/.umzug/" + f, "Inhalt von " + f);

            int go[2];
            ASSERT_EQ(::pipe(go), 0);
            pid_t starters[2];
            for (pid_t& pid : starters) {
                pid = ::fork();
                if (pid == 0) {
                    char byte;
                    (void)!::read(go[0], &byte, 1); // both start at the same moment
                    try {
                        Children(root).prepare("max");
                    } catch (const Error& e) {
                        ::_exit(1);
                    }
                    ::_exit(0);
                }
            }
            ASSERT_EQ(::write(go[1], "gg", 2), 2);
            for (pid_t pid : starters) {
                int status = 0;
                ::waitpid(pid, &status, 0);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
            ::close(go[0]);
            ::close(go[1]);

            const auto list = Children(root).list();
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0].name, "max");
            Lines files = c.atTop;
            files.insert(files.end(), c.inMoving.begin(), c.inMoving.end());
            for (const auto& f : files)
                EXPECT_EQ(home.read(list[0].folder.substr(home.path().size() + 1) + "/" + f),
                          "Inhalt von " + f);
            EXPECT_EQ(TempDir::entriesOf(root), Lines{"kinder"});
            EXPECT_EQ(TempDir::entriesOf(root + "/kinder"), Lines{"max"});
        }
    }
}

TEST_F(ChildrenTest, AnOldInstallationsChildGetsAFreeNameAndKeepsEveryCopy) {
    children.add("max");
    children.add("max 2");
    dir.write("kalumo/basis.lrn", "neu");
    fs::create_directories(data + "/.umzug");
    dir.write("kalumo/.umzug/basis.lrn", "erste");
    dir.write("kalumo/.umzug/basis.lrn.doppelt", "zweite");
    children.finishMove("max");
    EXPECT_EQ(names(), (Lines{"max", "max 2", "max 3"}));
    const std::string moved = children.list()[2].folder;
    EXPECT_EQ(read(moved + "/basis.lrn"), "erste");
    EXPECT_EQ(read(moved + "/basis.lrn.doppelt"), "zweite");
    EXPECT_EQ(read(moved + "/basis.lrn.doppelt-2"), "neu");
}

// Told before the child plays, not after a game that is then lost.
TEST_F(ChildrenTest, AFolderThatCannotTakeTheScoresIsToldBeforeTheGame) {
    struct Case {
        const char* folder;
        mode_t folderMode;
        mode_t scoreMode;
        bool told;
    } cases[] = {
        {"writable", 0777, 0666, false},
        {"read-only, its score file writable", 0555, 0666, false},
        {"read-only, its score file too", 0555, 0444, true},
    };
    ::chmod(dir.path().c_str(), 0755);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        fs::create_directories(dir.file("kind"));
        ::chmod(dir.file("kind").c_str(), 0777);
        dir.write("kind/basis.lrn", "0\r\n");
        ::chmod(dir.file("kind/basis.lrn").c_str(), c.scoreMode);
        ::chmod(dir.file("kind").c_str(), c.folderMode);
        const int told = test::asOrdinaryUser([&] {
            const std::string text = saveProblem(ChildFolder(dir.file("kind")), "Anna");
            return text.empty() ? 0
                   : text.rfind("Kalumo kann die Punkte von „Anna“ nicht speichern "
                                "(keine Berechtigung)",
                                0) == 0
                       ? 1
                       : 2;
        });
        ::chmod(dir.file("kind").c_str(), 0777);
        EXPECT_EQ(told, c.told ? 1 : 0);
        fs::remove_all(dir.file("kind"));
    }
}

// A class folder on the school's server: the administrator's, not Kalumo's.
TEST_F(ChildrenTest, AClassFolderIsUsedAsItIsAndNeverMade) {
    const std::string klasse = dir.file("klasse-3a");
    Children missing(klasse, Children::Store::Class);
    try {
        missing.prepare("schueler");
        ADD_FAILURE() << "a missing class folder was accepted";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Kalumo legt ihn nicht an"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(klasse));

    // A class share played by the program in a folder may hold the four files.
    fs::create_directories(klasse);
    ::chmod(klasse.c_str(), 02770); // the class's group may write, others nothing
    dir.write("klasse-3a/basis.lrn", "7\r\n");
    Children store(klasse, Children::Store::Class);
    EXPECT_TRUE(store.prepare("schueler").empty()) << "a shared login is no child";
    EXPECT_TRUE(store.forReading("schueler").empty());
    EXPECT_EQ(dir.read("klasse-3a/basis.lrn"), "7\r\n") << "nothing moved";

    const mode_t saved = ::umask(022);
    const Child anna = store.add("Anna");
    seed(anna.folder, starting);
    ::umask(saved);
    struct stat st {};
    ASSERT_EQ(::stat(store.childrenFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 02770u) << "kinder/ takes the group's bits, keeps set-group-ID";
    ASSERT_EQ(::stat(anna.folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0770u);
    for (const char* file : {"name.txt", "basis.lrn"}) {
        ASSERT_EQ(::stat((anna.folder + "/" + file).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0660u) << file << ": never anything for others";
    }
    ASSERT_EQ(::stat(klasse.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 02770u) << "the class folder itself is not touched";
}

TEST_F(ChildrenTest, TheManagementAloneMakesNoChild) {
    children.finishMove("lehrerin");
    EXPECT_TRUE(children.list().empty());
    EXPECT_FALSE(fs::exists(data + "/kinder"));
}

TEST_F(ChildrenTest, AnAccountsChildrenArePrivateToIt) {
    const mode_t saved = ::umask(022);
    children.prepare("lena");
    ::umask(saved);
    struct stat st {};
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A store an older version made readable for everyone is narrowed.
    ::chmod(data.c_str(), 0755);
    children.prepare("lena");
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Another pupil may plant anything in a child's folder on a class share.
TEST_F(ChildrenTest, PlantedFilesNeitherHangNorRedirect) {
    children.prepare("lena");
    const Child lena = children.list().front();
    ASSERT_EQ(::mkfifo((lena.folder + "/name.txt.neu").c_str(), 0666), 0);
    fs::rename(lena.folder + "/name.txt", lena.folder + "/name.txt.alt");
    fs::rename(lena.folder + "/name.txt.neu", lena.folder + "/name.txt");
    EXPECT_EQ(childName(lena.folder), "lena") << "the folder's name, without hanging";

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"control characters", "Anna\x1b[2J\n"},
        {"broken UTF-8", "Ann\xc3\x28\n"},
        {"nothing", ""},
    };
    for (const auto& c : cases) {
        fs::remove(lena.folder + "/name.txt");
        dir.write(lena.folder.substr(dir.path().size() + 1) + "/name.txt", c.bytes);
        EXPECT_EQ(childName(lena.folder), "lena") << c.what;
    }
}

// A pupil with write access to kinder/ plants links and folders there.
TEST_F(ChildrenTest, PlantedLinksAreNoChildrenAndLookalikesAreToldApart) {
    children.add("Mia");
    children.add("Jonas");
    TempDir elsewhere;
    elsewhere.write("name.txt", "Zora\n");
    fs::create_directory_symlink(elsewhere.path(), data + "/kinder/zz");
    fs::create_directory(data + "/kinder/ben\n(übt gerade)");
    fs::create_directory(data + "/kinder/mia-2");
    dir.write("kalumo/kinder/mia-2/name.txt", "MIA\n");
    EXPECT_EQ(names(), (Lines{"ben?(übt gerade)", "Jonas", "Mia (Ordner mia)",
                              "MIA (Ordner mia-2)"}));
    for (const auto& child : children.list())
        EXPECT_EQ(child.twin, child.name.find("Ordner") != std::string::npos) << child.name;
    // The doubles still keep a third "Mia" out.
    EXPECT_THROW(children.add("mia"), Error);
}

// A pupil who leaves: the school deletes the removed child for good, and a
// link planted inside takes nothing outside with it.
TEST_F(ChildrenTest, ARemovedChildIsDeletedForGoodAndNothingElse) {
    children.prepare("lena");
    const Child mia = children.add("Mia");
    TempDir elsewhere;
    elsewhere.write("ziel.txt", "bleibt");
    fs::create_directory(mia.folder + "/unter");
    fs::create_symlink(elsewhere.file("ziel.txt"), mia.folder + "/unter/verweis");
    fs::create_directory_symlink(elsewhere.path(), mia.folder + "/ordner");
    const std::string moved = children.remove(mia, kNoon);
    const auto removed = children.removed();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].name, "Mia");
    EXPECT_EQ(removed[0].folder, moved);
    EXPECT_THROW(children.erase(children.list().front()), Error) << "only a removed child";
    children.erase(removed[0]);
    EXPECT_FALSE(fs::exists(moved));
    EXPECT_TRUE(children.removed().empty());
    EXPECT_EQ(elsewhere.read("ziel.txt"), "bleibt");
    EXPECT_EQ(names(), Lines{"lena"});
}

// What `kalumo --report klasse-3a`, `klasse-3a/*` and a child's folder mean.
TEST_F(ChildrenTest, AFolderGivenToTheReportMeansItsChildren) {
    Children klasse(dir.file("klasse-3a"), Children::Store::Class);
    fs::create_directories(dir.file("klasse-3a"));
    klasse.prepare("");
    const Child mia = klasse.add("Mia");
    klasse.add("Ben");
    klasse.remove(mia, kNoon);
    const auto names = [](const GivenFolder& given) {
        Lines result;
        for (const auto& child : given.children)
            result.push_back(child.name);
        return result;
    };
    EXPECT_EQ(names(childrenIn(dir.file("klasse-3a"))), Lines{"Ben"});
    EXPECT_EQ(names(childrenIn(dir.file("klasse-3a/kinder/"))), Lines{"Ben"});
    const auto removed = childrenIn(dir.file("klasse-3a/entfernt"));
    EXPECT_TRUE(removed.children.empty());
    EXPECT_NE(removed.note.find("entfernte Kinder"), std::string::npos);
    EXPECT_EQ(names(childrenIn(dir.file("klasse-3a/kinder/ben"))), Lines{"Ben"});
    // A child who happens to be called Kinder is a child.
    fs::create_directories(dir.file("kinder"));
    dir.write("kinder/basis.lrn", "0\r\n");
    EXPECT_EQ(childrenIn(dir.file("kinder")).children.size(), 1u);
}

// A new child follows the learning path, unless the children beside it all
// play by rows; then it plays by rows as they do. One on the path is enough,
// and its stages go with the new child where all on the path share them.
TEST_F(ChildrenTest, ANewChildFollowsThePathUnlessTheOthersAllPlayByRows) {
    const auto pathOf = [this](const Child& child) -> std::string {
        const std::string file = child.folder + "/lernweg.txt";
        return fs::exists(file) ? read(file) : "(keine)";
    };
    const Child first = children.prepare("lena").front();
    EXPECT_EQ(pathOf(first), "lernweg ja\r\nab 1\r\nbis 5\r\n") << "the first start";
    fs::remove(first.folder + "/lernweg.txt");
    fs::remove(first.folder + "/.lernweg.txt.gut");
    const Child second = children.add("Ben");
    EXPECT_EQ(pathOf(second), "(keine)") << "Lena plays by rows";
    dir.write(second.folder.substr(dir.path().size() + 1) + "/lernweg.txt",
              "lernweg ja\r\nab 2\r\nbis 3\r\n");
    EXPECT_EQ(pathOf(children.add("Cem")), "lernweg ja\r\nab 2\r\nbis 3\r\n")
        << "Ben is on the path: his stages";
    dir.write(second.folder.substr(dir.path().size() + 1) + "/lernweg.txt",
              "lernweg nein\r\nab 2\r\nbis 3\r\n");
    EXPECT_EQ(pathOf(children.add("Dana")), "lernweg ja\r\nab 2\r\nbis 3\r\n")
        << "Cem still is";
}

} // namespace
} // namespace kalumo::profiles
