// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A classmate on a class share, with an id of his own, against Mia's folder:
// each of his attacks between or during her games, each of her games played
// by her own id, then every game replayed against her files and her report.
#include "childdata.h"
#include "childfiles.h"
#include "driver.h"
#include "factcache.h"
#include "journal.h"
#include "kinds.h"
#include "testpassword.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr unsigned kClass = 4400;
constexpr unsigned kTeacher = 4401; // made the children's folders
constexpr unsigned kMia = 4402;
constexpr unsigned kBen = 4403;
constexpr int kRights = 4; // right answers in each of Mia's games before a pause

// A process with ids of its own whose body's text comes back through a pipe.
struct Ran {
    int code = 0;
    std::string text;
};
Ran runAs(unsigned uid, const std::function<int(std::string&)>& body,
          const std::function<void()>& meanwhile = {}) {
    int out[2];
    if (::pipe(out) != 0) return {100, ""};
    const int pid = test::startAsId(uid, kClass, [&] {
        ::close(out[0]);
        std::string text;
        const int code = body(text);
        (void)!::write(out[1], text.data(), text.size());
        return code;
    });
    ::close(out[1]);
    if (meanwhile) meanwhile();
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    return {test::exitCode(pid), text};
}

Lines linesOf(const std::string& path) {
    return splitLines(readBytes(path));
}

class ClassmateTest : public testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "ids of their own need root";
        ::chmod(dir.path().c_str(), 0755);
        for (const std::string& f : {mia, ben}) {
            fs::create_directory(f);
            ASSERT_EQ(::chown(f.c_str(), kTeacher, kClass), 0);
            ASSERT_EQ(::chmod(f.c_str(), 02770), 0);
        }
        // The installation's starting files where a pupil's id reaches them,
        // wherever the checkout lies.
        fs::create_directory(starting);
        for (const auto& entry : fs::directory_iterator(test::kStartingFiles))
            if (entry.is_regular_file()) {
                const std::string to = starting + "/" + entry.path().filename().string();
                fs::copy_file(entry.path(), to);
                ASSERT_EQ(::chmod(to.c_str(), 0644), 0);
            }
        // The teacher's settings: 20 s, time enough for every problem, all rows.
        const std::string settings =
            test::crlf(test::settingsLines(20, 60, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        for (const std::string& f : {mia, ben})
            for (const auto& [name, bytes] :
                 {std::pair<std::string_view, std::string>{kSettingsFile, settings},
                  {kScoreFile, test::crlf(Lines(100, "0"))},
                  {kResultsFile, ""}}) {
                const std::string path = f + "/" + std::string(name);
                writeBytes(path, bytes);
                ASSERT_EQ(::chown(path.c_str(), kTeacher, kClass), 0);
                ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
            }
    }

    // One game of Mia's in her own window; `meanwhile` runs (as root, to act
    // as others) while the game is paused after its answers. 0 when it was
    // saved; the text is what the result page says went wrong.
    Ran playMia(const std::function<void()>& meanwhile = {}) {
        int paused[2], resume[2];
        if (::pipe(paused) != 0 || ::pipe(resume) != 0) return {100, ""};
        const std::string folder = mia;
        Ran ran = runAs(
            kMia,
            [&](std::string& text) {
                test::GameDriver g(test::GameDriver::SharedFolder{folder, starting});
                char go = 0;
                const std::string refused = g.start();
                const bool started = refused.empty();
                if (!started) text = "the game did not start: " + refused;
                for (int i = 0; started && i < kRights; ++i) {
                    g.answerRight();
                    g.tick(1);
                }
                (void)!::write(paused[1], &go, 1);
                if (!started) return 1;
                (void)!::read(resume[0], &go, 1);
                // Right to the end: every answer steps a score up.
                while (started && g.window.timerOn()) {
                    g.answerRight();
                    g.tick(1);
                }
                text = g.window.Result.problem;
                for (const auto& m : g.window.messages)
                    text += "\nmessage: " + m;
                return g.window.Result.visible && g.errors.empty() ? 0 : 2;
            },
            [&] {
                char go = 0;
                // Closed here, so that a game that died cannot keep this waiting.
                ::close(std::exchange(paused[1], -1));
                (void)!::read(paused[0], &go, 1);
                if (meanwhile) meanwhile();
                (void)!::write(resume[1], &go, 1);
            });
        for (int fd : {paused[0], paused[1], resume[0], resume[1]})
            if (fd >= 0) ::close(fd);
        ++games;
        return ran;
    }

    // What Ben does, as Ben.
    void asBen(const std::function<bool()>& attack) {
        ASSERT_EQ(test::asId(kBen, kClass, [&] { return attack() ? 0 : 1; }), 0);
    }

    // The teacher's report of Mia, read with the teacher's id.
    report::ChildData reportOfMia() {
        report::ChildData data;
        const std::string folder = mia;
        const Ran ran = runAs(kTeacher, [&](std::string& text) {
            const auto child = report::readChild(folder, "Mia", test::calendar(2004, 6, 24));
            text = std::to_string(child.games.games) + "\n" + std::to_string(child.answers.lines) +
                   "\n";
            for (const auto& p : child.problems)
                text += p + "\n";
            return 0;
        });
        EXPECT_EQ(ran.code, 0);
        Lines lines = splitLines(ran.text);
        if (lines.size() < 2) return data;
        data.games.games = std::stoll(lines[0]);
        data.answers.lines = std::stoll(lines[1]);
        data.problems.assign(lines.begin() + 2, lines.end());
        return data;
    }

    // Every game replayed against Mia's files: each game's results line and
    // record, each answer in the answer log, and each score file holding
    // exactly the answers' steps from 0.
    void replayMia() {
        Lines answers = linesOf(mia + "/antworten.csv");
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(answers.front(), kAnswerLogHeader);
        answers.erase(answers.begin());
        std::map<Kind, std::vector<int>> expected;
        for (Kind kind : kKinds)
            expected[kind].assign(static_cast<std::size_t>(factCount(kind)), 0);
        for (const auto& line : answers) {
            const auto record = parseAnswerLine(line);
            ASSERT_TRUE(record) << line;
            EXPECT_EQ(record->verdict, AnswerRecord::Verdict::Right) << line;
            Operation o{record->a,
                        record->op == AnswerRecord::Op::Times ? Operation::Op::Times
                                                              : Operation::Op::Divided,
                        record->b, resultOf(*record)};
            const auto fact = factOf(o);
            ASSERT_TRUE(fact) << line;
            ++expected[fact->kind][static_cast<std::size_t>(fact->line)];
        }
        const Lines results = linesOf(mia + "/resultate.txt");
        EXPECT_EQ(results.size(), static_cast<std::size_t>(games)) << "every game's result";
        std::size_t right = 0;
        for (const auto& line : results) {
            const auto entry = parseResultsLine(line);
            ASSERT_TRUE(entry) << line;
            EXPECT_EQ(entry->wrong + entry->slow, 0) << line;
            right += static_cast<std::size_t>(entry->right);
        }
        EXPECT_EQ(answers.size(), right) << "every answer of every game";
        EXPECT_EQ(linesOf(mia + "/spiele.csv").size(), static_cast<std::size_t>(games) + 1);
        for (Kind kind : kKinds) {
            const std::string file = mia + "/" + std::string(scoreRule(kind).name);
            if (kind != Kind::Times && !fs::exists(file)) {
                EXPECT_EQ(expected[kind], std::vector<int>(expected[kind].size(), 0));
                continue;
            }
            const Lines scores = linesOf(file);
            ASSERT_EQ(scores.size(), expected[kind].size()) << file;
            for (std::size_t i = 0; i < scores.size(); ++i)
                EXPECT_EQ(scores[i], std::to_string(expected[kind][i])) << file << " line " << i;
        }
    }

    bool noteSays(std::string_view text) const {
        return readBytes(mia + "/hinweise.txt").find(text) != std::string::npos;
    }

    test::TempDir dir;
    std::string mia = dir.file("mia");
    std::string ben = dir.file("ben");
    std::string starting = dir.file("start");
    int games = 0;
};

bool pageSays(const report::ChildData& data, std::string_view text) {
    return std::any_of(data.problems.begin(), data.problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

// Ben hides Mia's history from her report: each log replaced by a hard link
// of his, a classmate's read-only copy, or a link to where he moved it. Her
// next game keeps every line it can read in her own new log, and her page
// says what was set aside, why, and what of it is counted.
TEST_F(ClassmateTest, ALogALinkOrACopyNeverHidesAChildsHistory) {
    struct Case {
        const char* what;
        std::function<bool(const std::string& mia, const std::string& ben, const char* log)> plant;
        const char* why; // as the page says it
        bool kept;       // the lines stay in Mia's log
    };
    const Case cases[] = {
        {"a hard link in Ben's folder",
         [](const std::string& m, const std::string& b, const char* log) {
             return ::link((m + "/" + log).c_str(), (b + "/.x-" + log).c_str()) == 0;
         },
         "mit einer anderen Datei verknüpft war (ein harter Link)", true},
        {"Ben's read-only copy moved over it",
         [](const std::string& m, const std::string& b, const char* log) {
             const std::string copy = b + "/.copy-" + log;
             writeBytes(copy, readBytes(m + "/" + log));
             return ::chmod(copy.c_str(), 0440) == 0 &&
                    ::rename(copy.c_str(), (m + "/" + log).c_str()) == 0;
         },
         "schreibgeschützt war", true},
        {"moved to Ben's folder, a link in its place",
         [](const std::string& m, const std::string& b, const char* log) {
             const std::string moved = b + "/.weg-" + log;
             return ::rename((m + "/" + log).c_str(), moved.c_str()) == 0 &&
                    ::symlink(moved.c_str(), (m + "/" + log).c_str()) == 0;
         },
         "eine Verknüpfung war, keine Datei", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir.path()))
            fs::remove_all(e.path());
        games = 0;
        SetUp();
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(playMia().code, 0);
        const std::string before = readBytes(mia + "/antworten.csv");
        asBen([&] {
            return c.plant(mia, ben, "antworten.csv") && c.plant(mia, ben, "resultate.txt");
        });
        const Ran game = playMia();
        EXPECT_EQ(game.code, 0) << game.text;
        for (const char* log : {"antworten.csv", "resultate.txt"}) {
            struct stat st {};
            ASSERT_EQ(::lstat((mia + "/" + log).c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_nlink, 1u);
            EXPECT_EQ(st.st_uid, kMia) << "the child's own log now";
        }
        const auto page = reportOfMia();
        for (const char* log : {"„antworten.csv“", "„resultate.txt“"}) {
            EXPECT_TRUE(pageSays(page, std::string(log) + " (")) << log;
            EXPECT_TRUE(pageSays(page, c.why)) << log;
        }
        if (c.kept) {
            replayMia();
            EXPECT_EQ(page.games.games, 4);
            EXPECT_EQ(page.answers.lines,
                      static_cast<long long>(linesOf(mia + "/antworten.csv").size()) - 1);
            EXPECT_GT(page.answers.lines, 3 * kRights);
            EXPECT_TRUE(
                pageSays(page, "Alle stehen auch in der neuen Datei und sind hier gezählt"));
            EXPECT_TRUE(noteSays("lesbaren Zeilen in eine neue Datei übernommen."));
        } else {
            // Never read through: its target is Ben's file now, and untouched.
            EXPECT_EQ(readBytes(ben + "/.weg-antworten.csv"), before);
            EXPECT_EQ(page.games.games, 1);
            EXPECT_TRUE(pageSays(page, "Ihr Ziel liest der Bericht nicht"));
        }
    }
}

// A copy that cannot be read is set aside, and both the note and the page
// say it could not be read.
TEST_F(ClassmateTest, ALogNooneButTheClassmateCanReadIsToldAsUnreadable) {
    ASSERT_EQ(playMia().code, 0);
    asBen([&] {
        const std::string copy = ben + "/.copy";
        writeBytes(copy, readBytes(mia + "/antworten.csv"));
        return ::chmod(copy.c_str(), 0400) == 0 &&
               ::rename(copy.c_str(), (mia + "/antworten.csv").c_str()) == 0;
    });
    ASSERT_EQ(playMia().code, 0);
    EXPECT_TRUE(noteSays("und neu begonnen. Lesen konnte Kalumo sie nicht."));
    const auto page = reportOfMia();
    EXPECT_TRUE(pageSays(page, "„antworten.csv“ (die Antwortzeiten) musste am 24.06.2004 "
                               "beiseitegelegt werden, weil die Datei schreibgeschützt war"));
    EXPECT_TRUE(pageSays(page, "Der Bericht kann sie nicht lesen."));
    EXPECT_EQ(page.answers.lines,
              static_cast<long long>(linesOf(mia + "/antworten.csv").size()) - 1)
        << "this game's only";
}

// During Mia's game Ben replaces her last good copies and deletes her score
// files: the game's end puts back what the game began with, plus its steps,
// for every kind; his copy is never used.
TEST_F(ClassmateTest, AScoreFileGoneDuringAGameComesBackAsTheGameBeganWithItsSteps) {
    struct Case {
        const char* what;
        std::function<bool(const std::string& good, const std::string& bens)> plant;
    };
    const Case cases[] = {
        {"a link to Ben's score file",
         [](const std::string& good, const std::string& bens) {
             return ::symlink(bens.c_str(), good.c_str()) == 0;
         }},
        {"a hard link to Ben's score file",
         [](const std::string& good, const std::string& bens) {
             return ::link(bens.c_str(), good.c_str()) == 0;
         }},
        {"Ben's own file, newer",
         [](const std::string& good, const std::string& bens) {
             writeBytes(good, readBytes(bens));
             return ::chmod(good.c_str(), 0660) == 0;
         }},
        {"nothing", [](const std::string&, const std::string&) { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir.path()))
            fs::remove_all(e.path());
        games = 0;
        SetUp();
        writeBytes(mia + "/aufgaben.txt", "mal\r\ngeteilt\r\nnull\r\n");
        ASSERT_EQ(::chown((mia + "/aufgaben.txt").c_str(), kTeacher, kClass), 0);
        ASSERT_EQ(::chmod((mia + "/aufgaben.txt").c_str(), 0660), 0);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(playMia().code, 0);
        const Ran game = playMia([&] {
            asBen([&] {
                for (Kind kind : kKinds) {
                    const std::string name(scoreRule(kind).name);
                    // Ben's own table of the kind: every fact at 9.
                    const std::string bens = ben + "/" + name;
                    writeBytes(bens,
                               test::crlf(Lines(static_cast<std::size_t>(factCount(kind)), "9")));
                    const std::string good = mia + "/" + goodCopyOf(name);
                    if (::unlink(good.c_str()) != 0 || !c.plant(good, bens) ||
                        ::unlink((mia + "/" + name).c_str()) != 0)
                        return false;
                }
                return true;
            });
        });
        EXPECT_EQ(game.code, 0) << game.text;
        EXPECT_NE(
            game.text.find("die Punkte wieder eingesetzt, mit denen dieses Spiel begonnen hat"),
            std::string::npos)
            << game.text;
        EXPECT_EQ(game.text.find("beginnen wieder bei 0"), std::string::npos) << game.text;
        replayMia();
        for (Kind kind : kKinds) {
            const Lines scores = linesOf(mia + "/" + std::string(scoreRule(kind).name));
            EXPECT_TRUE(std::any_of(scores.begin(), scores.end(), [](const std::string& l) {
                return l != "0";
            })) << "each kind played, so that each has points to lose";
            struct stat st {};
            const std::string good = mia + "/" + goodCopyOf(scoreRule(kind).name);
            ASSERT_EQ(::lstat(good.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == kMia)
                << "the child's own good copy again";
            EXPECT_EQ(readBytes(good), readBytes(mia + "/" + std::string(scoreRule(kind).name)));
        }
    }
}

// Only where neither the table the game began with nor a good copy of the
// child's own is left does the starting file go in, and the teacher is told.
TEST_F(ClassmateTest, TheStartingFileGoesInOnlyWhereNothingOfTheChildsIsLeftAndTheTeacherIsTold) {
    ASSERT_EQ(playMia().code, 0);
    // Before the next game: no game began with a table, and the good copy is Ben's.
    asBen([&] {
        const std::string good = mia + "/.basis.lrn.gut";
        writeBytes(ben + "/basis.lrn", test::crlf(Lines(100, "9")));
        return ::unlink(good.c_str()) == 0 &&
               ::link((ben + "/basis.lrn").c_str(), good.c_str()) == 0 &&
               ::unlink((mia + "/basis.lrn").c_str()) == 0;
    });
    const Ran game = playMia();
    EXPECT_EQ(game.code, 0);
    EXPECT_NE(game.text.find("Die Punkte dieses Kindes beginnen wieder bei 0."), std::string::npos)
        << game.text;
    EXPECT_TRUE(noteSays("Die Punkte dieses Kindes beginnen wieder bei 0."));
    Lines scores = linesOf(mia + "/basis.lrn");
    ASSERT_EQ(scores.size(), 100u);
    EXPECT_EQ(std::count(scores.begin(), scores.end(), "9"), 0) << "never Ben's table";
}

// Ben deletes Mia's fact cache, or plants one that claims every Malaufgabe
// known, true to her log's length and checksums: her result page and grids
// go by her log, as her report does, and her next game's end writes her own.
TEST_F(ClassmateTest, APlantedOrDeletedFactCacheNeverMakesAFactSicher) {
    const std::tm today = test::calendar(2004, 6, 24);
    const std::string cache = mia + "/" + std::string(kFactCacheFile);
    const auto forge = [&] {
        const std::string log = readBytes(mia + "/antworten.csv");
        FactCache forged;
        forged.at = forged.length = log.size();
        forged.headSum = checksum(std::string_view(log).substr(0, 4096));
        forged.tailSum = checksum(
            std::string_view(log).substr(log.size() - std::min<std::size_t>(log.size(), 4096)));
        forged.lastDay = lastAnswerDay(today);
        for (auto& f : forged.facts.times)
            for (long long d : {12590, 12591})
                f.add(true, 900, {d, d * 86400});
        writeBytes(ben + "/.sicher", factCacheText(forged));
        return ::chmod((ben + "/.sicher").c_str(), 0644) == 0; // for Mia to read
    };
    // Mia's window reading her facts: how many are known, and whether from a cache.
    const auto miaSees = [&] {
        const std::string folder = mia;
        return runAs(kMia,
                     [&](std::string& text) {
                         const FactReading read = readFacts(ChildFolder(folder), today);
                         int known = 0;
                         for (const auto& f : read.facts.times)
                             known += f.known() ? 1 : 0;
                         text = std::to_string(known) + (read.fromCache ? " cache" : " log");
                         return 0;
                     })
            .text;
    };
    ASSERT_EQ(playMia().code, 0);
    ASSERT_EQ(miaSees(), "0 cache");
    asBen([&] { return ::unlink(cache.c_str()) == 0; });
    EXPECT_EQ(miaSees(), "0 log");
    asBen([&] { return forge() && ::rename((ben + "/.sicher").c_str(), cache.c_str()) == 0; });
    EXPECT_EQ(miaSees(), "0 log") << "not Mia's own";
    const Ran game = playMia();
    EXPECT_EQ(game.code, 0) << game.text;
    struct stat st {};
    ASSERT_EQ(::lstat(cache.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kMia) << "her next game's end wrote her own";
    EXPECT_EQ(st.st_mode & 07, 0u) << "nothing for others";
    EXPECT_EQ(miaSees(), "0 cache");
    // A link in its place to a forgery that Mia's own account could have written.
    asBen([&] { return forge() && ::unlink(cache.c_str()) == 0; });
    ASSERT_EQ(::chown((ben + "/.sicher").c_str(), kMia, kClass), 0);
    asBen([&] { return ::symlink((ben + "/.sicher").c_str(), cache.c_str()) == 0; });
    EXPECT_EQ(miaSees(), "0 log") << "never read through a link";
    replayMia();
    EXPECT_EQ(reportOfMia().games.games, 2);
}

} // namespace
} // namespace kalumo
