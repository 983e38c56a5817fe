// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childfolder.h"

#include "childsave.h"
#include "errors.h"
#include "folderfiles.h"
#include "folderlogs.h"
#include "repair.h"
#include "setaside.h"
#include "tempdir.h"
#include "testpassword.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalumo {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// These tests run ChildFolder against real temporary folders and check the resulting bytes, modes
// and names on disk. Logs grow through a step lock, openLog, which mends the end of the log, and
// append; score files are replaced whole by a save, and mendBeforePlay puts damaged ones right.
// Times are fixed, so the names of files set aside can be foretold. Modes are read with lstat, so
// a link would show its own mode and a missing entry gives 0.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Only the last time varies, so a test can tell its lines apart by it, such as 2100 from 4100.
AnswerRecord answer(int ms) {
    return {"2026-12-15T09:14:03+01:00", 3, 4, "12", AnswerRecord::Verdict::Right, false, 850, ms};
}

// Files set aside at this time get the suffix "beschaedigt-2026-12-15-090000", which the tests
// below spell out.
std::tm morning() {
    return test::calendar(2026, 12, 15, 9, 0, 0);
}

// Appends whole lines to a log in a step of its own, as a game's end does:
// where they begin, and the notes for the teacher the log's mending left.
std::uint64_t appendTo(const ChildFolder& folder, const LogRule& rule, const std::string& lines,
                       std::vector<std::string>* notes = nullptr) {
    const StepLock step = folder.step();
    std::vector<std::string> told;
    auto log = openLog(folder, step, rule, morning(), told);
    const auto at = appendLog(folder, log, rule, log.lead + lines);
    if (notes != nullptr) *notes = told;
    return at + log.lead.size();
}

std::string answerLines(const std::vector<int>& times) {
    std::string text;
    for (int ms : times)
        text += answerLine(answer(ms)) + "\n";
    return text;
}

// A pupil's umask of 077 must not hide a classmate's files from the class.
TEST(ChildFolderTest, NewEntriesTakeTheFoldersGroupBitsWhateverTheUmask) {
    struct Case {
        mode_t folder;
        mode_t file;
    };
    for (const Case c : {Case{0700, 0600}, Case{02770, 0660}, Case{0750, 0640}, Case{0777, 0660}}) {
        SCOPED_TRACE(c.folder);
        TempDir dir;
        ::chmod(dir.path().c_str(), c.folder);
        const mode_t umask = ::umask(077);
        {
            const ChildFolder folder(dir.path());
            folder.save(kOverviewFile, "x\r\n");
            appendTo(folder, kAnswerLog, answerLines({2100}));
            const StepLock step = folder.step();
            EXPECT_TRUE(step.held());
            EXPECT_EQ(modeOf(dir.file(kStepLockFile)), c.file);
        }
        ::umask(umask);
        for (std::string_view name : {kOverviewFile, kAnswerLogFile})
            EXPECT_EQ(modeOf(dir.file(name)), c.file) << name;
        EXPECT_FALSE(dir.exists(kStepLockFile)) << "there only while a step runs";
    }
}

TEST(ChildFolderTest, PlantedLinksAndPipesAreNeitherFollowedNorWaitedFor) {
    TempDir dir;
    TempDir elsewhere;
    elsewhere.write("ziel.txt", "geheim");
    fs::create_directory(dir.file("kind"));
    fs::create_directory_symlink(elsewhere.path(), dir.file("verweis"));
    EXPECT_THROW(ChildFolder(dir.file("verweis")), Error) << "a link is no child's folder";

    const ChildFolder folder(dir.file("kind"));
    fs::create_symlink(elsewhere.file("ziel.txt"), dir.file("kind/basis.lrn"));
    ASSERT_EQ(::mkfifo(dir.file("kind/resultate.txt").c_str(), 0600), 0);
    EXPECT_EQ(folder.read(kScoreFile).error, ELOOP);
    EXPECT_EQ(damage(folder, kScoreFile), "ist eine Verknüpfung, keine Datei");
    EXPECT_EQ(folder.read(kResultsFile).error, EINVAL) << "a pipe is refused, not waited for";
    // A pipe where the results log belongs is no log: set aside, begun anew.
    std::vector<std::string> notes;
    appendTo(folder, kResultsLog, "line\r\n", &notes);
    EXPECT_EQ(dir.read("kind/resultate.txt"), "line\r\n");
    EXPECT_EQ(notes, std::vector<std::string>{
                         "Die Datei „" + dir.file("kind/resultate.txt") +
                         "“ war keine gewöhnliche Datei. Kalumo hat sie als "
                         "„resultate.txt.beschaedigt-2026-12-15-090000“ beiseitegelegt und neu "
                         "begonnen."});
    EXPECT_TRUE(fs::is_fifo(dir.file("kind/resultate.txt.beschaedigt-2026-12-15-090000")));
    // A save replaces the link itself; its target stays as it was.
    folder.save(kScoreFile, "5\r\n");
    EXPECT_EQ(elsewhere.read("ziel.txt"), "geheim");
    EXPECT_FALSE(fs::is_symlink(dir.file("kind/basis.lrn")));
    EXPECT_EQ(dir.read("kind/basis.lrn"), "5\r\n");
}

// What a damaged score or settings file becomes, with and without a good
// previous version, and what the teacher is told.
TEST(ChildFolderTest, ADamagedFileIsSetAsideAndTheLastGoodOrStartingOneTakesItsPlace) {
    Lines good(100, "3");
    Lines badLine = good;
    badLine[37] = "drei";
    const std::string starting = test::kStartingFiles;
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> spoil;
        bool goodCopy;
        const char* why; // as told
        bool setAside;
        bool fromGoodCopy;
    };
    const Case cases[] = {
        {"a line that is no number", [&](const TempDir& d) { d.write("basis.lrn", crlf(badLine)); },
         true, "Zeile 38 ist keine Zahl", true, true},
        {"too short, no copy", [](const TempDir& d) { d.write("basis.lrn", crlf(Lines(12, "1"))); },
         false, "hat nur 12 von 100 Zeilen", true, false},
        {"missing", [](const TempDir& d) { fs::remove(d.file("basis.lrn")); }, true, "fehlt", false,
         true},
        {"a folder in its place",
         [](const TempDir& d) {
             fs::remove(d.file("basis.lrn"));
             fs::create_directory(d.file("basis.lrn"));
         },
         true, "ist keine gewöhnliche Datei", true, true},
        {"a planted copy is no good copy",
         [](const TempDir& d) {
             d.write("basis.lrn", "");
             d.write(".basis.lrn.gut", crlf(Lines(99, "9")));
         },
         true, "hat nur 0 von 100 Zeilen", true, false},
    };
    std::tm now{};
    now.tm_year = 126;
    now.tm_mon = 11;
    now.tm_mday = 15;
    now.tm_hour = 9;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("einstellungen.lrn",
                  test::crlf({"120", "5", "2", "2", "true", "false", "false", "false", "false",
                              "false", "false", "false", "false", "false"}));
        dir.write("basis.lrn", crlf(good));
        ChildFolder folder(dir.path(), starting);
        if (c.goodCopy)
            saveDataFile(folder, folder.step(), *dataFileRule(kScoreFile), crlf(Lines(100, "7")));
        c.spoil(dir);
        const auto told = mendBeforePlay(folder, now);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(
            told[0].rfind("Die Punktedatei „" + dir.file("basis.lrn") + "“ " + c.why + ".", 0), 0u)
            << told[0];
        EXPECT_EQ(told[0].find("beiseitegelegt") != std::string::npos, c.setAside);
        EXPECT_EQ(dir.exists("basis.lrn.beschaedigt-2026-12-15-090000"), c.setAside);
        EXPECT_FALSE(damage(folder, kScoreFile));
        if (c.fromGoodCopy) {
            EXPECT_EQ(dir.read("basis.lrn"), crlf(Lines(100, "7")));
            EXPECT_TRUE(told[0].ends_with("eine frühere Fassung wieder eingesetzt.")) << told[0];
        } else {
            EXPECT_EQ(dir.read("basis.lrn"), readBytes(dataPath(starting, kScoreFile)));
            EXPECT_NE(told[0].find("beginnen wieder bei 0"), std::string::npos);
        }
        EXPECT_TRUE(mendBeforePlay(folder, now).empty()) << "mended once";
    }
}

// A set-aside never replaces an entry: a name taken by an earlier one (or
// by anything a pupil put there) gets "-2". Both ways of renaming, the
// kernel's flag and the reservation where a file system refuses it.
TEST(ChildFolderTest, ASetAsideNeverReplacesAnything) {
    TempDir dir;
    // With sound settings in place, the one note is about the score file.
    dir.write(kSettingsFile, readBytes(dataPath(test::kStartingFiles, kSettingsFile)));
    dir.write("basis.lrn", "kaputt");
    dir.write("basis.lrn.beschaedigt-2026-12-15-090000", "das erste");
    ChildFolder folder(dir.path(), test::kStartingFiles);
    const auto told = mendBeforePlay(folder, morning());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("„basis.lrn.beschaedigt-2026-12-15-090000-2“"), std::string::npos);
    EXPECT_EQ(dir.read("basis.lrn.beschaedigt-2026-12-15-090000"), "das erste");
    EXPECT_EQ(dir.read("basis.lrn.beschaedigt-2026-12-15-090000-2"), "kaputt");

    for (const auto rename : {renameNoReplace, renameByReservation}) {
        dir.write("a", "a");
        dir.write("b", "b");
        // The names are relative to the open folder, and the result is an errno value, with 0 for
        // success.
        EXPECT_EQ(rename(folder.fd(), "a", "b"), EEXIST);
        EXPECT_EQ(dir.read("b"), "b");
        EXPECT_EQ(rename(folder.fd(), "a", "c"), 0);
        EXPECT_EQ(dir.read("c"), "a");
        EXPECT_FALSE(dir.exists("a"));
        // rename cannot put a folder over a plain file, so reserving the new name with a plain
        // file would not do for a folder.
        std::filesystem::create_directory(dir.file("ordner"));
        EXPECT_EQ(rename(folder.fd(), "ordner", "d"), 0) << "a folder too";
        EXPECT_TRUE(std::filesystem::is_directory(dir.file("d")));
        // The second way of renaming needs these names free again.
        for (const char* name : {"b", "c", "d"})
            std::filesystem::remove(dir.file(name));
    }
}

// A full disk or a file-size limit cuts an append short: what it wrote is
// taken back, so that "4100" ms never becomes a line saying 4.
TEST(ChildFolderTest, AnAppendCutShortIsTakenBackAndTheNextOneStartsOnAWholeLine) {
    TempDir dir;
    const ChildFolder folder(dir.path());
    appendTo(folder, kAnswerLog, answerLines({2100}));
    const std::string before = dir.read(kAnswerLogFile);
    // The limit is set in a child process because it holds for the whole process, and a lowered
    // hard limit cannot be raised again without privileges.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // This leaves 40 bytes of room, too few for two answer lines, so the append stops
        // part-way. With SIGXFSZ ignored, the write fails with an error instead of killing the
        // process.
        const rlimit limit{before.size() + 40, before.size() + 40};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child leaves through _exit on each path, so neither the destructors of this test's
        // objects nor the rest of the test run happen twice.
        try {
            appendTo(folder, kAnswerLog, answerLines({4100, 4100}));
        } catch (const Error& e) {
            ::_exit(std::string(e.what()).ends_with(
                        "nicht schreiben: die Datei würde größer, als dieser Computer es erlaubt.")
                        ? 0
                        : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the file-size limit";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error, 2: not the German text";
    // The parent reads the file after the child has ended: the bytes that did fit must be gone
    // again.
    EXPECT_EQ(dir.read(kAnswerLogFile), before);

    appendTo(folder, kAnswerLog, answerLines({4100}));
    const auto lines = splitLines(dir.read(kAnswerLogFile));
    // The header, the 2100 line and the new 4100 line; a leftover of the failed append would show
    // up as an extra or garbled line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[2].ends_with(";4100;0;mal"));
}

// A line torn by a crash stays torn: the next append cuts it instead of
// completing it into a line that reads as a real one ("…;85" read as 85 ms).
// It is looked for from the end, at most 64 KiB back, whatever the log's size.
TEST(ChildFolderTest, ATornLineIsCutBeforeTheNextAppend) {
    const std::string header = std::string(kAnswerLogHeader) + "\n";
    const std::string whole = answerLines({2100});
    // Cutting three bytes takes the line end and the last two letters, so the line stops at
    // ";2100;0;m" instead of ";2100;0;mal".
    const std::string torn = whole.substr(0, whole.size() - 3);
    // 70000 bytes are more than the 65536 searched from the end, so the last line end lies out of
    // reach.
    const std::string tooLong(70000, 'x');
    // before is the log as found, and after is what must stand ahead of the new lines. A results
    // line lacking only its LF is complete in content, so it is finished rather than cut.
    struct Case {
        const char* what;
        const LogRule* rule;
        std::string before;
        std::string after; // before the new lines
    };
    const Case cases[] = {
        {"a torn answer line", &kAnswerLog, header + whole + torn, header + whole},
        {"a torn header", &kAnswerLog, "zeit;a;", header},
        {"a whole log", &kAnswerLog, header + whole, header + whole},
        {"a results line torn between CR and LF", &kResultsLog, "24.06.2004 10:15:07 Uhr\r",
         "24.06.2004 10:15:07 Uhr\r\n"},
        {"a torn results line", &kResultsLog, "24.06.2004 10:15:07 Uhr\r\n24.06.2004 10:1",
         "24.06.2004 10:15:07 Uhr\r\n"},
        {"more than 64 KiB without a line end: ended, not cut", &kAnswerLog,
         header + whole + tooLong, header + whole + tooLong + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write(c.rule->name, c.before);
        const ChildFolder folder(dir.path());
        const std::string lines = c.rule == &kAnswerLog ? answerLines({4100}) : "neu\r\n";
        // The reported start must count the mended log, not the old size: a cut moves it back and
        // an added line end moves it on.
        EXPECT_EQ(appendTo(folder, *c.rule, lines), c.after.size()) << "where the lines begin";
        EXPECT_EQ(dir.read(c.rule->name), c.after + lines);
    }
}

// A pupil's `truncate -s 4G antworten.csv` costs no disk space and must cost
// no time: only the log's last 64 KiB are read before the append.
TEST(ChildFolderTest, AnAppendToAHugeSparseLogReadsOnlyItsEnd) {
    TempDir dir;
    dir.write(kAnswerLogFile, std::string(kAnswerLogHeader) + "\n");
    // The cast comes before the shift, because 4 << 30 does not fit in an int. The result is 4
    // GiB.
    const off_t huge = off_t{4} << 30;
    ASSERT_EQ(::truncate(dir.file(kAnswerLogFile).c_str(), huge), 0);
    const ChildFolder folder(dir.path());
    const std::string lines = answerLines({4100});
    // The last 64 KiB hold only zeros and no line end, so the log is not cut. One line feed is
    // added, and the new lines begin at 4 GiB + 1.
    EXPECT_EQ(appendTo(folder, kAnswerLog, lines), static_cast<std::uint64_t>(huge) + 1)
        << "the zeros are ended by a line end of their own";
    struct stat st {};
    ASSERT_EQ(::stat(dir.file(kAnswerLogFile).c_str(), &st), 0);
    EXPECT_EQ(st.st_size, huge + 1 + static_cast<off_t>(lines.size()));
    // st_blocks counts units of 512 bytes, so less than 1 MiB is really in use; filling the hole
    // with written zeros would take about 4 GiB.
    EXPECT_LT(st.st_blocks * 512, 1 << 20) << "still sparse";
}

// A huge sparse log linked from elsewhere: what it still holds of the child's
// answers at its end goes into the child's new log, read within the log's
// bound (the zeros cut at its start are no line), and what lies before stays
// in the file set aside.
TEST(ChildFolderTest, AHugeLinkedLogGivesItsNewestReadableLinesToTheNewOne) {
    TempDir dir;
    const std::string lines = answerLines({2100, 2200, 2300});
    dir.write(kAnswerLogFile, std::string(kAnswerLogHeader) + "\n");
    const off_t huge = off_t{4} << 30;
    ASSERT_EQ(::truncate(dir.file(kAnswerLogFile).c_str(), huge), 0);
    {
        const int fd = ::open(dir.file(kAnswerLogFile).c_str(), O_WRONLY | O_APPEND);
        const std::string tail = "\nkeine Antwort\n" + lines + "3;4;5\n" + lines;
        ASSERT_EQ(::write(fd, tail.data(), tail.size()), static_cast<ssize_t>(tail.size()));
        ::close(fd);
    }
    ASSERT_EQ(::link(dir.file(kAnswerLogFile).c_str(), dir.file(".anderswo").c_str()), 0);
    const ChildFolder folder(dir.path());
    std::vector<std::string> notes;
    const std::string added = answerLines({2400});
    appendTo(folder, kAnswerLog, added, &notes);
    EXPECT_EQ(dir.read(kAnswerLogFile),
              std::string(kAnswerLogHeader) + "\n" + lines + lines + added);
    EXPECT_EQ(fs::hard_link_count(dir.file(kAnswerLogFile)), 1u);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("beiseitegelegt und ihre 6 lesbaren Zeilen in eine neue Datei "
                            "übernommen. 2 Zeilen darin waren beschädigt und fehlen in der neuen "
                            "Datei. Ihre älteren Zeilen waren zu viele"),
              std::string::npos)
        << notes[0];
    EXPECT_EQ(fs::file_size(dir.file(".anderswo")),
              fs::file_size(dir.file("antworten.csv.beschaedigt-2026-12-15-090000")));
}

// Killed saves leave temporary files; a later save clears the stale ones but
// never one that another computer's save may still be writing.
TEST(ChildFolderTest, ASaveRemovesOnlyClearlyStaleLeftoversOfKilledSaves) {
    TempDir dir;
    const ChildFolder folder(dir.path());
    dir.write(".basis.lrn.abcd1234", "left by a killed save");
    // This one keeps its fresh time, so it has the right form of name but is too young to be
    // removed.
    dir.write(".basis.lrn.efgh5678", "another computer writing now");
    dir.write(".basis.lrn.kurz", "not a name a save uses");
    dir.write(".resultate.txt.abcd1234", "another file's");
    // Both the access and the modification time are set 7200 seconds back.
    const timespec twoHoursAgo[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    for (const char* old : {".basis.lrn.abcd1234", ".basis.lrn.kurz", ".resultate.txt.abcd1234"})
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(old).c_str(), twoHoursAgo, 0), 0);
    folder.save(kScoreFile, "1\r\n");
    // Only ".basis.lrn.abcd1234" is gone: it alone is old, belongs to the saved file and has an
    // eight-character ending.
    EXPECT_EQ(dir.entries(), (Lines{".basis.lrn.efgh5678", ".basis.lrn.kurz",
                                    ".resultate.txt.abcd1234", "basis.lrn"}));
}

TEST(ChildFolderTest, KnowsWhenItsPathNamesAnotherFolderNow) {
    TempDir dir;
    fs::create_directory(dir.file("kind"));
    ChildFolder folder(dir.file("kind"));
    EXPECT_TRUE(folder.stillAtPath());
    fs::rename(dir.file("kind"), dir.file("alt"));
    EXPECT_FALSE(folder.stillAtPath());
    fs::create_directory(dir.file("kind"));
    EXPECT_FALSE(folder.stillAtPath());
    folder.reopen();
    EXPECT_TRUE(folder.stillAtPath());
    folder.save(kNameFile, "Mia\n");
    EXPECT_TRUE(dir.exists("kind/name.txt"));
}

} // namespace
} // namespace kalumo
