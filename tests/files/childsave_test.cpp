// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A game's end in a child's folder: killed at any of its steps, it is
// completed exactly once by whoever steps in next; a file changed under it
// is read again; a damaged file judged by one window and mended by another
// is never set aside a second time.

#include "childsave.h"

#include "factcache.h"
#include "journal.h"
#include "logread.h"
#include "notes.h"
#include "savepoint.h"
#include "tempdir.h"
#include "testpassword.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace kalumo {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

const std::string kHeader = std::string(kAnswerLogHeader) + "\n";
const std::string kOldResult = "14.12.2026 10:00:00 Uhr: Zeit: 60  //  Richtig: 1  //   Falsch: "
                               "0 // zu langsam: 0\r\n";
const std::string kOldAnswer = "2026-12-14T10:00:00+01:00;3;4;12;richtig;nein;900;2100\n";
const std::string kGameHeader = std::string(kGameLogHeader) + "\n";
const std::string kOldRecord = "2026-12-14T10:00:00;60;zeit;0;1;0;0\n";

std::tm morning() {
    return test::calendar(2026, 12, 15, 9, 0, 0);
}

AnswerRecord answer(int a, int b, int ms) {
    return {"2026-12-15T09:00:0" + std::to_string(a) + "+01:00",
            a,
            b,
            std::to_string(a * b),
            AnswerRecord::Verdict::Right,
            false,
            400,
            ms};
}

// A child's folder with 100 scores of 10, one game in each log.
void seedChild(const TempDir& dir) {
    dir.write(kSettingsFile, crlf({"60", "5", "2", "2", "true", "false", "false", "false", "false",
                                   "false", "false", "false", "false", "false"}));
    dir.write(kScoreFile, crlf(Lines(100, "10")));
    dir.write(kResultsFile, kOldResult);
    dir.write(kAnswerLogFile, kHeader + kOldAnswer);
    dir.write(kGameLogFile, kGameHeader + kOldRecord);
}

// Two steps up on line 5, one down on line 7, three answers, played calmly.
GameEnd aGame() {
    GameEnd game;
    game.steps = {{kScoreFile, 5, +1}, {kScoreFile, 7, -1}, {kScoreFile, 5, +1}};
    game.resultsLine = childResultsLine(morning(), 60, 2, 1, 0);
    game.answers = {answer(2, 3, 1500), answer(4, 5, 2500), answer(6, 7, 3500)};
    game.record = GameRecord{recordTime(morning()), 60, true, 0, 2, 1, 0};
    return game;
}

const std::string kRecord = "2026-12-15T09:00:00;60;ruhig;0;2;1;0\n";

std::string answerLines(const GameEnd& game) {
    std::string text;
    for (const auto& record : game.answers)
        text += answerLine(record) + "\n";
    return text;
}

// The folder holds the game exactly once, and no entry is left.
void expectTheGameOnce(const TempDir& dir) {
    Lines scores(100, "10");
    scores[5] = "12";
    scores[7] = "9";
    EXPECT_EQ(dir.read(kScoreFile), crlf(scores));
    EXPECT_EQ(dir.read(kResultsFile), kOldResult + aGame().resultsLine + "\r\n");
    EXPECT_EQ(dir.read(kAnswerLogFile), kHeader + kOldAnswer + answerLines(aGame()));
    EXPECT_EQ(dir.read(kGameLogFile), kGameHeader + kOldRecord + kRecord);
    EXPECT_FALSE(dir.exists(kJournalFile));
}

// Runs `body` in a process that is killed the `nth` time it reaches `point`
// (for `file`, unless empty); whether it was killed there.
bool killedAt(SavePoint point, std::string file, int nth, const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int seen = 0;
        setSaveHook([&](SavePoint p, std::string_view f) {
            if (p == point && (file.empty() || f == file) && ++seen == nth)
                ::kill(::getpid(), SIGKILL);
        });
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

struct Point {
    SavePoint point;
    std::string file;
    const char* name;
};

const Point kGameEndPoints[] = {
    {SavePoint::JournalWritten, "", "the entry written"},
    {SavePoint::ScoresRead, "basis.lrn", "the scores read"},
    {SavePoint::ScoresSaved, "basis.lrn", "the scores saved"},
    {SavePoint::Appended, "resultate.txt", "the results line appended"},
    {SavePoint::Appended, "antworten.csv", "the answers appended"},
    {SavePoint::Appended, "spiele.csv", "the game's record appended"},
    {SavePoint::Cached, ".kalumo-sicher", "the fact cache written"},
    {SavePoint::Applied, "", "everything applied, the entry still there"},
};

// Whatever a kill left of the fact cache, the facts read through it are
// the log's.
void expectTheLogsFacts(const TempDir& dir) {
    const ChildFolder folder(dir.path());
    const FactReading cached = readFacts(folder, morning());
    fs::remove(dir.file(kFactCacheFile));
    const FactReading log = readFacts(folder, morning());
    EXPECT_FALSE(log.fromCache);
    EXPECT_EQ(cached.facts, log.facts);
    EXPECT_EQ(log.facts.of(Kind::Times, 34).answers, 1);
    EXPECT_EQ(log.facts.of(Kind::Times, 67).answers, 1);
}

// A kill at each step of a game's end, then a window opening the child:
// scores, results line and answers each once.
TEST(JournalTest, AGameEndKilledAtAnyStepIsCompletedOnceByTheNextWindow) {
    for (const auto& p : kGameEndPoints) {
        SCOPED_TRACE(p.name);
        TempDir dir;
        seedChild(dir);
        ASSERT_TRUE(killedAt(p.point, p.file, 1, [&] {
            ChildFolder folder(dir.path(), test::kStartingFiles);
            saveGameEnd(folder, aGame(), morning());
        }));
        EXPECT_TRUE(dir.exists(kJournalFile));
        ChildFolder folder(dir.path(), test::kStartingFiles);
        EXPECT_EQ(mendBeforePlay(folder, morning()), Lines{});
        expectTheGameOnce(dir);
        EXPECT_EQ(mendBeforePlay(folder, morning()), Lines{});
        expectTheGameOnce(dir);
        expectTheLogsFacts(dir);
    }
}

// The completion itself is killed at each of its steps, then redone.
TEST(JournalTest, ACompletionKilledAtAnyStepIsRedoneOnce) {
    for (const auto& p : kGameEndPoints) {
        // A completion writes no entry, and leaves the cache to the next game's end.
        if (p.point == SavePoint::JournalWritten || p.point == SavePoint::Cached) continue;
        SCOPED_TRACE(p.name);
        TempDir dir;
        seedChild(dir);
        ASSERT_TRUE(killedAt(SavePoint::JournalWritten, "", 1, [&] {
            ChildFolder folder(dir.path(), test::kStartingFiles);
            saveGameEnd(folder, aGame(), morning());
        }));
        ASSERT_TRUE(killedAt(p.point, p.file, 1, [&] {
            ChildFolder folder(dir.path(), test::kStartingFiles);
            mendBeforePlay(folder, morning());
        }));
        // The next game's end completes it before its own work.
        ChildFolder folder(dir.path(), test::kStartingFiles);
        GameEnd next;
        next.resultsLine = "nächstes Spiel";
        const auto saved = saveGameEnd(folder, next, morning());
        EXPECT_EQ(saved.problem, "");
        EXPECT_TRUE(saved.verified);
        EXPECT_EQ(saved.answersFrom, dir.read(kAnswerLogFile).size());
        dir.write(kResultsFile,
                  dir.read(kResultsFile).substr(0, dir.read(kResultsFile).find("nächstes")));
        expectTheGameOnce(dir);
    }
}

// A write cut short (a kill inside write, a full disk) left part of the
// answers: the completion cuts it back and writes them whole.
TEST(JournalTest, APartialAppendIsCutBackAndWrittenWhole) {
    for (const std::size_t part : {std::size_t{1}, std::size_t{60}, std::size_t{100}}) {
        SCOPED_TRACE(part);
        TempDir dir;
        seedChild(dir);
        ASSERT_TRUE(killedAt(SavePoint::Appended, "resultate.txt", 1, [&] {
            ChildFolder folder(dir.path(), test::kStartingFiles);
            saveGameEnd(folder, aGame(), morning());
        }));
        const std::string lines = answerLines(aGame());
        dir.write(kAnswerLogFile, kHeader + kOldAnswer + lines.substr(0, part));
        ChildFolder folder(dir.path(), test::kStartingFiles);
        EXPECT_EQ(mendBeforePlay(folder, morning()), Lines{});
        expectTheGameOnce(dir);
    }
}

// A log replaced since the entry was made gets the lines at its end, once.
TEST(JournalTest, ALogChangedSinceTheEntryGetsTheLinesAtItsEndOnce) {
    TempDir dir;
    seedChild(dir);
    ASSERT_TRUE(killedAt(SavePoint::JournalWritten, "", 1, [&] {
        ChildFolder folder(dir.path(), test::kStartingFiles);
        saveGameEnd(folder, aGame(), morning());
    }));
    dir.write(kAnswerLogFile, kHeader); // a pupil emptied it
    ASSERT_TRUE(killedAt(SavePoint::Applied, "", 1, [&] {
        ChildFolder folder(dir.path(), test::kStartingFiles);
        mendBeforePlay(folder, morning());
    }));
    ChildFolder folder(dir.path(), test::kStartingFiles);
    mendBeforePlay(folder, morning());
    EXPECT_EQ(dir.read(kAnswerLogFile), kHeader + answerLines(aGame()));
    EXPECT_FALSE(dir.exists(kJournalFile));
}

// A planted or torn entry is set aside, never applied, and the teacher told.
TEST(JournalTest, AnEntryThatIsNoEntryIsSetAside) {
    JournalEntry entry;
    entry.scores.push_back({kScoreFile, 1, 2, {{kScoreFile, 5, +1}}});
    entry.appends.push_back({kResultsFile, 10, "", "x\r\n"});
    const std::string good = encodeEntry(entry);
    ASSERT_TRUE(decodeEntry(good).has_value());
    const std::string beyond = [&] {
        auto e = entry;
        e.scores[0].steps[0].line = 100;
        return encodeEntry(e);
    }();
    for (const std::string& planted :
         {good.substr(0, good.size() - 5), good.substr(0, good.find("anhang")) + "ende 0\n", beyond,
          std::string("kalumo-journal 1\nanhang /etc/passwd 0 0 1\nx\nende 0\n")}) {
        SCOPED_TRACE(planted);
        EXPECT_FALSE(decodeEntry(planted).has_value());
        TempDir dir;
        seedChild(dir);
        dir.write(kJournalFile, planted);
        ChildFolder folder(dir.path(), test::kStartingFiles);
        EXPECT_EQ(mendBeforePlay(folder, morning()), Lines{});
        EXPECT_EQ(dir.read(kScoreFile), crlf(Lines(100, "10")));
        EXPECT_EQ(dir.read(kResultsFile), kOldResult);
        EXPECT_TRUE(dir.exists(".kalumo-journal.beschaedigt-2026-12-15-090000"));
        EXPECT_NE(readNotes(folder).text.find("war beschädigt"), std::string::npos);
    }
}

// Where the step lock cannot serialise (another computer on a mount without
// shared locks), a score file saved by someone else between this step's
// read and its rename is read again: both changes stay.
TEST(ChildSaveTest, AScoreFileChangedBeforeTheRenameIsReadAgain) {
    TempDir dir;
    seedChild(dir);
    int reads = 0;
    setSaveHook([&](SavePoint p, std::string_view) {
        if (p == SavePoint::ScoresRead && ++reads == 1) {
            Lines other(100, "10");
            other[5] = "20";
            dir.write(".fremd", crlf(other));
            fs::rename(dir.file(".fremd"), dir.file(kScoreFile));
        }
    });
    ChildFolder folder(dir.path(), test::kStartingFiles);
    const auto saved = saveGameEnd(folder, aGame(), morning());
    setSaveHook(nullptr);
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(saved.verified);
    Lines scores(100, "10");
    scores[5] = "22";
    scores[7] = "9";
    EXPECT_EQ(dir.read(kScoreFile), crlf(scores));
}

// Whatever a step throws, of any kind, ends in the German sentence of what
// was lost; the rest is saved all the same.
TEST(ChildSaveTest, AnythingThrownInsideTheStepIsToldAndTheRestSaved) {
    TempDir dir;
    seedChild(dir);
    setSaveHook([](SavePoint p, std::string_view) {
        if (p == SavePoint::ScoresRead) throw std::out_of_range("vector::_M_range_check");
    });
    ChildFolder folder(dir.path(), test::kStartingFiles);
    const auto saved = saveGameEnd(folder, aGame(), morning());
    setSaveHook(nullptr);
    EXPECT_EQ(saved.problem, "Die Punkte dieses Spiels konnten nicht gespeichert werden. Kalumo "
                             "ist dabei auf einen unerwarteten Fehler gestoßen.");
    EXPECT_FALSE(saved.verified);
    EXPECT_EQ(dir.read(kScoreFile), crlf(Lines(100, "10")));
    EXPECT_EQ(dir.read(kResultsFile), kOldResult + aGame().resultsLine + "\r\n");
    EXPECT_EQ(saved.answersFrom, kHeader.size() + kOldAnswer.size());
}

// A new game log names all its columns, the kinds' too; a log begun under
// the header of seven names is never rewritten for it, and its lines and
// the game appended after them are read alike.
TEST(ChildSaveTest, ANewGameLogNamesEightColumnsAndAnOldOneKeepsItsHeader) {
    const std::string oldHeader =
        "zeit;sekunden;modus;extra_ms;richtig;falsch;zu_langsam\n";
    const std::string oldMixed = "2026-12-14T11:00:00;60;zeit;0;3;1;0;mal+geteilt\n";
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "an old log" : "a new log");
        TempDir dir;
        seedChild(dir);
        if (old)
            dir.write(kGameLogFile, oldHeader + kOldRecord + oldMixed);
        else
            fs::remove(dir.path() + "/" + std::string(kGameLogFile));
        GameEnd game = aGame();
        game.record->kinds = "mal+geteilt+null";
        ChildFolder folder(dir.path(), test::kStartingFiles);
        EXPECT_TRUE(saveGameEnd(folder, game, morning()).verified);
        const std::string line = "2026-12-15T09:00:00;60;ruhig;0;2;1;0;mal+geteilt+null\n";
        const std::string header =
            "zeit;sekunden;modus;extra_ms;richtig;falsch;zu_langsam;aufgaben\n";
        EXPECT_EQ(dir.read(kGameLogFile),
                  old ? oldHeader + kOldRecord + oldMixed + line : header + line);
        // As many names as the kinds' line has cells.
        EXPECT_EQ(std::count(header.begin(), header.end(), ';'),
                  std::count(line.begin(), line.end(), ';'));

        std::vector<GameRecord> read;
        long long skipped = 0;
        readGameRecords(folder, [&](GameRecord&& r) { read.push_back(std::move(r)); }, skipped);
        EXPECT_EQ(skipped, 0) << "the header is no game";
        std::vector<std::string> kinds;
        for (const auto& r : read)
            kinds.push_back(r.kinds);
        EXPECT_EQ(kinds, old ? (Lines{"mal", "mal+geteilt", "mal+geteilt+null"})
                             : (Lines{"mal+geteilt+null"}));
    }
}

// A results line of a child's window is read the same in every locale.
TEST(ChildSaveTest, AChildsResultsLineIsDayFirst) {
    EXPECT_EQ(childResultsLine(test::calendar(2026, 3, 5, 9, 4, 7), 120, 10, 2, 1),
              "05.03.2026 09:04:07 Uhr: Zeit: 120  //  Richtig: 10  //   Falsch: 2 // zu "
              "langsam: 1");
}

// Two windows and a damaged score file: the window that judged it damaged
// pauses right before its set-aside; the other one (which could not have
// the step lock meanwhile) mends it and saves its game. The first then
// finds that the name no longer names what it judged: it neither sets
// aside the fresh file nor replaces the first set-aside copy.
TEST(ChildSaveTest, AFileMendedByAnotherWindowIsNotSetAsideAgain) {
    TempDir dir;
    seedChild(dir);
    const std::string damaged = crlf(Lines(50, "3"));
    dir.write(kScoreFile, damaged);
    dir.write(".basis.lrn.gut", crlf(Lines(100, "3")));
    int judged[2];
    int go[2];
    int result[2];
    ASSERT_EQ(::pipe(judged), 0);
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(result), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        setSaveHook([&](SavePoint p, std::string_view) {
            if (p != SavePoint::Judged) return;
            char c = 'j';
            (void)!::write(judged[1], &c, 1);
            (void)!::read(go[0], &c, 1);
        });
        ChildFolder folder(dir.path(), test::kStartingFiles);
        GameEnd game;
        game.steps = {{kScoreFile, 0, +1}};
        game.resultsLine = "erstes Fenster";
        const auto saved = saveGameEnd(folder, game, morning());
        const char told = saved.problem.empty() ? 'y' : 'n';
        (void)!::write(result[1], &told, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(judged[0], &c, 1), 1);
    ChildFolder second(dir.path(), test::kStartingFiles);
    second.setStepPatience(std::chrono::milliseconds(50));
    GameEnd game;
    game.steps = {{kScoreFile, 1, +1}};
    game.resultsLine = "zweites Fenster";
    const auto saved = saveGameEnd(second, game, morning());
    EXPECT_NE(saved.problem.find("hat nur 50 von 100 Zeilen"), std::string::npos);
    (void)!::write(go[1], "g", 1);
    char told = 0;
    ASSERT_EQ(::read(result[0], &told, 1), 1);
    EXPECT_EQ(told, 'y') << "the first window mended nothing and lost nothing";
    ::waitpid(first, nullptr, 0);
    for (int fd : {judged[0], judged[1], go[0], go[1], result[0], result[1]})
        ::close(fd);

    Lines scores(100, "3");
    scores[0] = scores[1] = "4";
    EXPECT_EQ(dir.read(kScoreFile), crlf(scores)) << "both games' steps";
    EXPECT_EQ(dir.read("basis.lrn.beschaedigt-2026-12-15-090000"), damaged);
    EXPECT_FALSE(dir.exists("basis.lrn.beschaedigt-2026-12-15-090000-2"));
    EXPECT_EQ(splitLines(dir.read(kResultsFile)).size(), 3u);
}

} // namespace
} // namespace kalumo

namespace kalumo {
namespace {

// A class share as the IT guide sets it up: the child's folder belongs to the
// class's group, and a pupil with an id of its own plays.
class PupilFolderTest : public testing::Test {
protected:
    static constexpr unsigned kClass = 4200;
    static constexpr unsigned kMia = 4242;

    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "ids of their own need root";
        ::chmod(dir.path().c_str(), 0755);
        for (const std::string& f : {folder, other}) {
            fs::create_directory(f);
            ASSERT_EQ(::chown(f.c_str(), 0, kClass), 0);
            ASSERT_EQ(::chmod(f.c_str(), 02770), 0);
        }
        seedChild(child);
    }
    // A game's end as Mia; 0 when nothing was lost.
    int playAsMia() {
        return test::asId(kMia, kClass, [&] {
            ChildFolder mia(folder, test::kStartingFiles);
            const auto saved = saveGameEnd(mia, aGame(), morning());
            return saved.problem.empty() && saved.verified ? 0 : 1;
        });
    }

    TempDir dir;
    std::string folder = dir.file("mia");
    std::string other = dir.file("ben");
    // Written as root: files a classmate made, read-only to Mia unless group-writable.
    struct Child {
        const PupilFolderTest& t;
        void write(std::string_view name, std::string_view bytes) const {
            const std::string path = t.folder + "/" + std::string(name);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0660);
            (void)!::write(fd, bytes.data(), bytes.size());
            ::close(fd);
            ::chmod(path.c_str(), 0660);
        }
        std::string read(std::string_view name) const {
            return readBytes(t.folder + "/" + std::string(name));
        }
        bool exists(std::string_view name) const {
            struct stat st {};
            return ::lstat((t.folder + "/" + std::string(name)).c_str(), &st) == 0;
        }
    } child{*this};
    void seedChild(const Child& c) {
        c.write(kSettingsFile, crlf({"60", "5", "2", "2", "true", "false", "false", "false",
                                     "false", "false", "false", "false", "false", "false"}));
        c.write(kScoreFile, crlf(Lines(100, "10")));
        c.write(kResultsFile, kOldResult);
        c.write(kAnswerLogFile, kHeader + kOldAnswer);
        c.write(kGameLogFile, kGameHeader + kOldRecord);
    }
};

// A classmate's `cat basis.lrn > .x && mv -f .x basis.lrn && chmod 0640
// basis.lrn`: valid, so no damage; the save replaces it with Mia's own file,
// keeping its contents and adding this game's steps, without a word.
TEST_F(PupilFolderTest, AScoreFileMadeReadOnlyByAClassmateIsReplacedKeepingItsContents) {
    const std::string path = folder + "/basis.lrn";
    ASSERT_EQ(::chown(path.c_str(), 4243, kClass), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(playAsMia(), 0);
    Lines scores(100, "10");
    scores[5] = "12";
    scores[7] = "9";
    EXPECT_EQ(child.read(kScoreFile), crlf(scores));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kMia);
    EXPECT_EQ(st.st_mode & 07777, 0660u) << "the child's entry mode";
}

// A log that cannot take the game's lines is set aside and begun anew, and
// the teacher finds a note; a file outside the folder is never written.
TEST_F(PupilFolderTest, LogsThatCannotTakeTheLinesAreSetAsideAndBegunAnewWithANote) {
    struct Case {
        const char* what;
        std::string_view log;
        std::function<void(const std::string& path, const std::string& other)> spoil;
        const char* why; // as the note says it
        bool setAside;
        // What the new log keeps of the one set aside, and how the note ends.
        std::string kept = "";
        std::string end = " und neu begonnen.";
    };
    const std::string one = " und ihre lesbare Zeile in eine neue Datei übernommen.";
    const Case cases[] = {
        {"the results log removed", kResultsFile,
         [](const std::string& p, const std::string&) { ::unlink(p.c_str()); }, "fehlte", false},
        {"the results log made read-only", kResultsFile,
         [](const std::string& p, const std::string&) { ::chmod(p.c_str(), 0440); },
         "war schreibgeschützt", true, kOldResult, one},
        {"the answer log a named pipe", kAnswerLogFile,
         [](const std::string& p, const std::string&) {
             ::unlink(p.c_str());
             ::mkfifo(p.c_str(), 0660);
             ::chmod(p.c_str(), 0660);
         },
         "war keine gewöhnliche Datei", true},
        {"the results log a hard link to Ben's", kResultsFile,
         [](const std::string& p, const std::string& o) {
             ::unlink(p.c_str());
             ::link((o + "/resultate.txt").c_str(), p.c_str());
         },
         "war mit einer anderen Datei verknüpft (ein harter Link)", true, kOldResult + kOldResult,
         " und ihre 2 lesbaren Zeilen in eine neue Datei übernommen."},
        {"the answer log a hard link to a pupil's own file", kAnswerLogFile,
         [](const std::string& p, const std::string& o) {
             ::unlink(p.c_str());
             ::link((o + "/antworten.csv").c_str(), p.c_str());
         },
         "war mit einer anderen Datei verknüpft (ein harter Link)", true, "",
         " und neu begonnen. 2 Zeilen darin waren beschädigt und fehlen in der neuen Datei."},
        {"the answer log a link", kAnswerLogFile,
         [](const std::string& p, const std::string& o) {
             ::unlink(p.c_str());
             ::symlink((o + "/antworten.csv").c_str(), p.c_str());
         },
         "war eine Verknüpfung, keine Datei", true},
        {"the game log made read-only", kGameLogFile,
         [](const std::string& p, const std::string&) { ::chmod(p.c_str(), 0440); },
         "war schreibgeschützt", true, kOldRecord, one},
        {"the game log a hard link to Ben's", kGameLogFile,
         [](const std::string& p, const std::string& o) {
             ::unlink(p.c_str());
             ::link((o + "/spiele.csv").c_str(), p.c_str());
         },
         "war mit einer anderen Datei verknüpft (ein harter Link)", true, "",
         " und neu begonnen. 2 Zeilen darin waren beschädigt und fehlen in der neuen Datei."},
        {"the game log a folder", kGameLogFile,
         [](const std::string& p, const std::string&) {
             ::unlink(p.c_str());
             ::mkdir(p.c_str(), 0770);
         },
         "war keine gewöhnliche Datei", true},
        // A folder from before the game log: no damage, nothing to tell.
        {"the game log missing", kGameLogFile,
         [](const std::string& p, const std::string&) { ::unlink(p.c_str()); }, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seedChild(child);
        for (const std::string& name : test::TempDir::entriesOf(folder))
            if (name.find(".beschaedigt-") != std::string::npos || name == "hinweise.txt")
                fs::remove(folder + "/" + name);
        const std::string bens = kOldResult + kOldResult;
        for (std::string_view f : {kResultsFile, kAnswerLogFile, kGameLogFile}) {
            const std::string p = other + "/" + std::string(f);
            const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0660);
            (void)!::write(fd, bens.data(), bens.size());
            ::close(fd);
            ::chmod(p.c_str(), 0660); // Mia could write it: only the link is refused
        }
        const std::string path = folder + "/" + std::string(c.log);
        c.spoil(path, other);
        EXPECT_EQ(playAsMia(), 0);

        const std::string lines = c.log == kResultsFile     ? aGame().resultsLine + "\r\n"
                                  : c.log == kAnswerLogFile ? answerLines(aGame())
                                                            : kRecord;
        const std::string fresh = c.log == kResultsFile     ? ""
                                  : c.log == kAnswerLogFile ? kHeader
                                                            : kGameHeader;
        EXPECT_EQ(child.read(c.log), fresh + c.kept + lines)
            << "begun anew with what was readable, then the game's lines";
        EXPECT_EQ(fs::hard_link_count(path), 1u);
        for (const char* log : {"/resultate.txt", "/antworten.csv", "/spiele.csv"})
            EXPECT_EQ(readBytes(other + log), bens) << "Ben's file untouched";
        const std::string aside = std::string(c.log) + ".beschaedigt-2026-12-15-090000";
        EXPECT_EQ(child.exists(aside), c.setAside);
        if (c.why == nullptr) {
            EXPECT_FALSE(child.exists("hinweise.txt"));
            continue;
        }
        const std::string note = "Die Datei „" + path + "“ " + c.why + ". Kalumo hat sie " +
                                 (c.setAside ? "als „" + aside + "“ beiseitegelegt" + c.end
                                             : std::string("neu begonnen.")) +
                                 "\n";
        EXPECT_EQ(child.read("hinweise.txt"), note);
    }
}

} // namespace
} // namespace kalumo
