// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The facts a game's end names as newly known come from the cache beside the
// answer log and this game's lines alone, and are always the ones the report
// names for the same files: whatever became of the cache, the log wins.

#include "childsave.h"
#include "factcache.h"
#include "facts.h"
#include "journal.h"
#include "kinds.h"
#include "progress.h"
#include "tempdir.h"
#include "tempo.h"
#include "testpassword.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo {
namespace {

using test::crlf;
using test::TempDir;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// A classmate's account on the share.
constexpr unsigned kClassmate = 4461;

std::tm day(int d, int hour = 9) {
    return test::calendar(2026, 12, d, hour, 0, 0);
}

// A right answer to a · b (or a : b) within `ms`, at hh:mm of December `d`.
AnswerRecord answer(int d, int hour, int a, int b, int ms = 1500, bool divided = false,
                    AnswerRecord::Verdict verdict = AnswerRecord::Verdict::Right) {
    AnswerRecord r;
    char when[40];
    std::snprintf(when, sizeof when, "2026-12-%02dT%02d:00:00+01:00", d, hour);
    r.when = when;
    r.a = a;
    r.b = b;
    r.op = divided ? AnswerRecord::Op::Divided : AnswerRecord::Op::Times;
    const int result = divided ? a / b : a * b;
    r.verdict = verdict;
    r.typed = verdict == AnswerRecord::Verdict::Right   ? std::to_string(result)
              : verdict == AnswerRecord::Verdict::Wrong ? std::to_string(result + 1)
                                                        : "";
    r.firstChange = 300;
    r.answered = ms;
    return r;
}

// Ten days of 10 · 10 before: a log longer than what the cache's checks
// cover at its beginning and before its last game.
std::string history() {
    std::string log = std::string(kAnswerLogHeader) + "\n";
    for (int d = 1; d <= 10; ++d)
        for (int i = 0; i < 40; ++i)
            log += answerLine(answer(d, 8, 10, 10, 1000)) + "\n";
    return log;
}

void seedChild(const TempDir& dir, bool withHistory = false) {
    if (withHistory) dir.write(kAnswerLogFile, history());
    dir.write(kSettingsFile, crlf({"60", "5", "2", "2", "true", "true", "true", "true", "true",
                                   "true", "true", "true", "true", "true"}));
    dir.write(kScoreFile, crlf(Lines(100, "10")));
    dir.write(kKindsFile, "mal\r\ngeteilt\r\nnull\r\n");
}

// A game of these answers saved as a child's window saves it; where its
// answers begin.
std::uint64_t play(const TempDir& dir, const std::tm& when, std::vector<AnswerRecord> answers) {
    ChildFolder folder(dir.path(), test::kStartingFiles);
    GameEnd game;
    game.resultsLine = childResultsLine(when, 60, static_cast<int>(answers.size()), 0, 0);
    game.answers = std::move(answers);
    const SaveOutcome saved = saveGameEnd(folder, game, when);
    EXPECT_EQ(saved.problem, "");
    EXPECT_TRUE(saved.answersFrom.has_value());
    return saved.answersFrom.value_or(0);
}

// Day one's game: 3 · 4, 2 · 5, 42 : 7 and 0 · 7 quick, 7 · 8 slow.
std::vector<AnswerRecord> dayOne() {
    return {answer(14, 9, 3, 4), answer(14, 9, 2, 5), answer(14, 9, 42, 7, 1200, true),
            answer(14, 9, 0, 7), answer(14, 9, 7, 8, 5000)};
}

// Day two's: the same again, and 9 · 9 wrong.
std::vector<AnswerRecord> dayTwo() {
    return {answer(15, 9, 3, 4, 2000),
            answer(15, 9, 2, 5),
            answer(15, 9, 42, 7, 1800, true),
            answer(15, 9, 0, 7),
            answer(15, 9, 7, 8, 5000),
            answer(15, 9, 9, 9, 1500, false, AnswerRecord::Verdict::Wrong)};
}

// What the report says the game added: the facts known by heart in the
// whole log that are not in the log as it stood before the game.
struct Newly {
    std::vector<int> times, division, zero;
    bool operator==(const Newly&) const = default;
};

void PrintTo(const Newly& n, std::ostream* out) {
    for (const auto* kind : {&n.times, &n.division, &n.zero}) {
        *out << "{";
        for (const int line : *kind)
            *out << " " << line;
        *out << " }";
    }
}

std::vector<int> added(const std::array<report::FactTempo, 100>& before,
                       const std::array<report::FactTempo, 100>& after) {
    std::vector<int> lines;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i].known() && !before[i].known()) lines.push_back(static_cast<int>(i));
    return lines;
}

Newly reportSays(const TempDir& dir, std::uint64_t answersFrom, const std::tm& today) {
    TempDir earlier;
    earlier.write(kAnswerLogFile, dir.read(kAnswerLogFile).substr(0, answersFrom));
    const report::AnswerHistory before = report::readAnswers(ChildFolder(earlier.path()), today);
    const report::AnswerHistory after = report::readAnswers(ChildFolder(dir.path()), today);
    Newly n{added(before.facts, after.facts), added(before.division, after.division), {}};
    for (std::size_t i = 0; i < after.zero.size(); ++i)
        if (after.zero[i].known() && !before.zero[i].known()) n.zero.push_back(static_cast<int>(i));
    return n;
}

// The grids the result page shows are the report's too.
void expectTheReportsGrids(const TempDir& dir, const report::Progress& shown,
                           const std::tm& today) {
    const report::AnswerHistory h = report::readAnswers(ChildFolder(dir.path()), today);
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_EQ(shown.known[i], h.facts[i].known()) << i;
        EXPECT_EQ(shown.onTheWay[i], !h.facts[i].known() && h.facts[i].onTheWay()) << i;
        EXPECT_EQ(shown.divisionKnown[i], h.division[i].known()) << i;
    }
    for (std::size_t i = 0; i < h.zero.size(); ++i)
        EXPECT_EQ(shown.zeroKnown[i], h.zero[i].known()) << i;
    EXPECT_EQ(shown.skipped, h.skipped);
}

// The cache of the folder as written, with 7 · 8 known by heart.
std::string forgedCache(const TempDir& dir) {
    auto cache = parseFactCache(dir.read(kFactCacheFile));
    EXPECT_TRUE(cache.has_value());
    if (!cache) return "";
    FactState& f = cache->facts.of(Kind::Times, 78);
    f = {};
    f.add(true, 1000, {20436, 20436 * 86400LL});
    f.add(true, 1000, {20437, 20437 * 86400LL});
    f.add(true, 1000, {20437, 20437 * 86400LL + 1});
    EXPECT_TRUE(f.known());
    return factCacheText(*cache);
}

void plant(const TempDir& dir, const std::string& bytes, unsigned mode, unsigned owner) {
    fs::remove(dir.file(kFactCacheFile));
    dir.write(kFactCacheFile, bytes);
    ASSERT_EQ(::chmod(dir.file(kFactCacheFile).c_str(), mode), 0);
    ASSERT_EQ(::chown(dir.file(kFactCacheFile).c_str(), owner, owner), 0);
}

struct Case {
    const char* name;
    // What happens between day one's game and day two's.
    std::function<void(const TempDir&)> between;
    Newly expected;
    // The result page's reading comes from a cache the save step wrote.
    bool fromCache = true;
    // What happens after day two's save, before the result page reads.
    std::function<void(const TempDir&)> after = {};
    bool needsRoot = false; // gives a file to another account
};

const Newly kDayTwo{{factIndex(2, 5), factIndex(3, 4)}, {factIndex(6, 7)}, {7}};

TEST(FactCacheTest, TheResultPagesNewlyKnownIsTheReportsForTheSameFiles) {
    const bool root = ::geteuid() == 0;
    const auto nothing = [](const TempDir&) {};
    const Case cases[] = {
        {"the second day makes facts sicher", nothing, kDayTwo},
        {"a missing cache", [](const TempDir& d) { fs::remove(d.file(kFactCacheFile)); }, kDayTwo},
        {"a damaged cache",
         [](const TempDir& d) {
             std::string bytes = d.read(kFactCacheFile);
             bytes[bytes.size() / 2] ^= 1;
             plant(d, bytes, 0600, ::geteuid());
         },
         kDayTwo},
        {"a cache cut short",
         [](const TempDir& d) {
             plant(d, d.read(kFactCacheFile).substr(0, 300), 0600, ::geteuid());
         },
         kDayTwo},
        {"a stale cache: the log begun anew, shorter than recorded",
         [](const TempDir& d) {
             d.write(kAnswerLogFile,
                     std::string(kAnswerLogHeader) + "\n" + answerLine(answer(14, 9, 3, 4)) + "\n");
         },
         {{factIndex(3, 4)}, {}, {}}},
        {"a stale cache: the log's last game changed, the cache's tail",
         [](const TempDir& d) {
             std::string log = d.read(kAnswerLogFile);
             log.replace(log.rfind(";1500;"), 6, ";9000;"); // 0 · 7 slow on day one
             d.write(kAnswerLogFile, log);
         },
         {{factIndex(2, 5), factIndex(3, 4)}, {factIndex(6, 7)}, {}}},
        {"a stale cache: the log's first line damaged, the cache's head",
         [](const TempDir& d) {
             std::string log = d.read(kAnswerLogFile);
             log.replace(log.find("richtig"), 7, "richtxg");
             d.write(kAnswerLogFile, log);
         },
         kDayTwo},
        {"lines another window appended without the cache",
         [](const TempDir& d) {
             d.write(kAnswerLogFile,
                     d.read(kAnswerLogFile) + answerLine(answer(14, 23, 8, 8)) + "\n");
         },
         kDayTwo},
        {"a planted cache claiming 7 · 8 known: another account's",
         [&](const TempDir& d) { plant(d, forgedCache(d), 0600, kClassmate); },
         kDayTwo,
         true,
         {},
         true},
        {"a planted cache claiming 7 · 8 known: a link to it",
         [&](const TempDir& d) {
             d.write("gefaelscht", forgedCache(d));
             ::chmod(d.file("gefaelscht").c_str(), 0600);
             fs::remove(d.file(kFactCacheFile));
             fs::create_symlink("gefaelscht", d.file(kFactCacheFile));
         },
         kDayTwo},
        {"a planted cache claiming 7 · 8 known: a second name of it",
         [&](const TempDir& d) {
             d.write("gefaelscht", forgedCache(d));
             ::chmod(d.file("gefaelscht").c_str(), 0600);
             fs::remove(d.file(kFactCacheFile));
             fs::create_hard_link(d.file("gefaelscht"), d.file(kFactCacheFile));
         },
         kDayTwo},
        {"a planted cache claiming 7 · 8 known, planted after the save", nothing, kDayTwo, false,
         [&](const TempDir& d) { plant(d, forgedCache(d), 0600, kClassmate); }, true},
        {"a folder planted in the cache's place",
         [](const TempDir& d) {
             fs::remove(d.file(kFactCacheFile));
             fs::create_directory(d.file(kFactCacheFile));
         },
         kDayTwo, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) continue; // only root can give a file to another account
        TempDir dir;
        seedChild(dir, true);
        play(dir, day(14), dayOne());
        ASSERT_TRUE(dir.exists(kFactCacheFile)) << "the first game's end writes it";
        c.between(dir);
        const std::uint64_t from = play(dir, day(15), dayTwo());
        if (c.after) c.after(dir);

        const ChildFolder folder(dir.path());
        const FactReading read = readFactsAfterGame(folder, from, day(15));
        EXPECT_EQ(read.fromCache, c.fromCache);
        EXPECT_LE(read.bytesRead, kFactCacheReach);
        const report::Progress shown = report::readProgress(folder, day(15), from);
        const Newly page{shown.newlyKnown, shown.newlyKnownDivision, shown.newlyKnownZero};
        EXPECT_EQ(page, reportSays(dir, from, day(15)));
        EXPECT_EQ(page, c.expected);
        expectTheReportsGrids(dir, shown, day(15));
    }
}

// A child's very first game: the save step builds the cache from nothing,
// and nothing is known by heart after one day.
TEST(FactCacheTest, AFirstGameBuildsTheCacheAndKnowsNothingYet) {
    TempDir dir;
    seedChild(dir);
    const std::uint64_t from = play(dir, day(14), dayOne());
    EXPECT_EQ(from, kAnswerLogHeader.size() + 1);
    const ChildFolder folder(dir.path());
    const FactReading read = readFactsAfterGame(folder, from, day(14));
    EXPECT_TRUE(read.fromCache);
    const report::Progress shown = report::readProgress(folder, day(14), from);
    EXPECT_EQ((Newly{shown.newlyKnown, shown.newlyKnownDivision, shown.newlyKnownZero}), Newly{});
    EXPECT_EQ(reportSays(dir, from, day(14)), Newly{});
    EXPECT_TRUE(shown.onTheWay[factIndex(3, 4)]);
    expectTheReportsGrids(dir, shown, day(14));
    struct stat st {};
    ASSERT_EQ(::stat(dir.file(kFactCacheFile).c_str(), &st), 0);
    struct stat log {};
    ASSERT_EQ(::stat(dir.file(kAnswerLogFile).c_str(), &log), 0);
    EXPECT_EQ(st.st_mode & 0777, log.st_mode & 0777) << "as every file of the folder";
    // The folder's table knows it: --output refuses it, a move knows it.
    for (const auto& name : dir.entries())
        EXPECT_TRUE(ownsName(name)) << name;
}

// A long history: after a game only the cache, the log's first bytes and
// the game's lines are read, however long the log.
TEST(FactCacheTest, AfterAGameOnlyTheGamesLinesOfALongLogAreRead) {
    TempDir dir;
    seedChild(dir);
    std::string history = std::string(kAnswerLogHeader) + "\n";
    for (int d = 1; d <= 13; ++d)
        for (int i = 0; history.size() < static_cast<std::size_t>(d) * 250'000; ++i)
            history += answerLine(answer(d, 8 + i % 10, 1 + i % 10, 1 + (i / 10) % 10)) + "\n";
    dir.write(kAnswerLogFile, history);
    play(dir, day(14), dayOne()); // builds the cache from the log, once
    const std::uint64_t from = play(dir, day(15), dayTwo());
    const ChildFolder folder(dir.path());
    const FactReading read = readFactsAfterGame(folder, from, day(15));
    EXPECT_TRUE(read.fromCache);
    EXPECT_LT(read.bytesRead, 12'000u) << "of a log of " << dir.read(kAnswerLogFile).size();
    const report::Progress shown = report::readProgress(folder, day(15), from);
    EXPECT_EQ((Newly{shown.newlyKnown, shown.newlyKnownDivision, shown.newlyKnownZero}),
              reportSays(dir, from, day(15)));
    expectTheReportsGrids(dir, shown, day(15));
}

// A line dated ahead is forged on the day the cache was written, and an
// answer like any other once its day has come: the cache is built anew.
TEST(FactCacheTest, ALineDatedAheadCountsOnceItsDayHasCome) {
    TempDir dir;
    seedChild(dir);
    dir.write(kAnswerLogFile,
              std::string(kAnswerLogHeader) + "\n" + answerLine(answer(17, 9, 4, 4)) + "\n");
    play(dir, day(14), {answer(14, 9, 2, 2)});
    const auto cache = parseFactCache(dir.read(kFactCacheFile));
    ASSERT_TRUE(cache.has_value());
    EXPECT_EQ(cache->futureSkipped, 1);
    const std::uint64_t from = play(dir, day(16), {answer(16, 9, 4, 4)});
    const report::Progress shown = report::readProgress(ChildFolder(dir.path()), day(16), from);
    EXPECT_EQ(shown.newlyKnown, reportSays(dir, from, day(16)).times);
    EXPECT_EQ(shown.newlyKnown, std::vector<int>{factIndex(4, 4)}) << "the 17th now counts";
    expectTheReportsGrids(dir, shown, day(16));
}

// The cache's text: what it writes it reads back, and anything else is damage.
TEST(FactCacheFormatTest, WhatIsWrittenIsReadBackAndNothingElse) {
    FactCache c;
    c.from = 0;
    c.at = 123;
    c.length = 456;
    c.headSum = 18'000'000'000'000'000'000ULL;
    c.tailSum = 7;
    c.skipped = 2;
    c.lastDay = 20437;
    c.newestDay = 20436;
    c.facts.of(Kind::Times, 34).add(true, 1200, {20436, 1'765'000'000});
    c.facts.of(Kind::Times, 34).add(false, 0, {20436, 1'765'000'100});
    c.facts.of(Kind::Zero, 30).add(true, 0, {20435, 1'764'900'000}, true);
    const std::string text = factCacheText(c);
    EXPECT_LT(text.size(), kFactCacheLimit);
    ASSERT_EQ(parseFactCache(text), c);

    // A fact line with its summe made right again: only the format can refuse it.
    const auto withFact = [&](const std::string& from, const std::string& to) {
        std::string t = text.substr(0, text.rfind("summe "));
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        t.replace(at, from.size(), to);
        return t + "summe " + std::to_string(checksum(t)) + "\n";
    };
    EXPECT_TRUE(parseFactCache(withFact("\nm 0 0 0 0\n", "\nm 0 0 0 0\n")).has_value());
    const struct {
        const char* name;
        std::string text;
    } damaged[] = {
        {"empty", ""},
        {"no summe", text.substr(0, text.rfind("summe "))},
        {"a wrong summe", text.substr(0, text.size() - 2) + "0\n"},
        {"CR LF", withFact("\nm 0 0 0 0\n", "\nm 0 0 0 0\r\n")},
        {"a leading zero", withFact("\nm 0 0 0 0\n", "\nm 00 0 0 0\n")},
        {"two spaces", withFact("\nm 0 0 0 0\n", "\nm 0  0 0 0\n")},
        {"a sign", withFact("\nm 0 0 0 0\n", "\nm +0 0 0 0\n")},
        {"more right than answers", withFact("\nm 0 0 0 0\n", "\nm 0 1 0 0\n")},
        {"four recent answers", withFact("\nm 2 1 2 ", "\nm 2 1 4 ")},
        {"a word too many", withFact("\nm 0 0 0 0\n", "\nm 0 0 0 0 0\n")},
        {"the wrong kind", withFact("\nm 0 0 0 0\n", "\ng 0 0 0 0\n")},
        {"a fact too many", withFact("\nm 0 0 0 0\n", "\nm 0 0 0 0\nm 0 0 0 0\n")},
        {"a fact too few", withFact("\nm 0 0 0 0\n", "\n")},
        {"another version", withFact("kalumo-sicher 1\n", "kalumo-sicher 2\n")},
        {"a time beyond any answer", withFact(" 1200 ", " 600001 ")},
        {"too long", text + std::string(kFactCacheLimit, '#')},
    };
    for (const auto& d : damaged)
        EXPECT_FALSE(parseFactCache(d.text).has_value()) << d.name;
}

// One owner of which fact a line of the log is: the engine's own mapping.
TEST(FactStateTest, EveryFactOfEveryKindIsJudgedAtItsLineLessItsExtraTime) {
    for (const Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line) {
            const Operation o = operationOf({kind, line});
            AnswerView v;
            v.a = o.left;
            v.b = o.right;
            v.op = o.op == Operation::Op::Divided ? AnswerRecord::Op::Divided
                                                  : AnswerRecord::Op::Times;
            v.answered = 4000;
            v.extraMs = 1500;
            const auto j = judgeAnswer(v);
            ASSERT_TRUE(j.has_value()) << line;
            EXPECT_EQ((Fact{j->kind, j->line}), (Fact{kind, line}));
            EXPECT_EQ(j->ms, 2500) << "within kQuickMs once the extra time is taken off";
        }
    AnswerView late;
    late.a = 3;
    late.b = 4;
    late.verdict = AnswerRecord::Verdict::Late;
    EXPECT_FALSE(judgeAnswer(late)->right);
    late.extraMs = 9000;
    EXPECT_EQ(judgeAnswer(late)->ms, 0) << "never below 0";
}

// What a learning path asks at a game's start, each kind by its lines.
TEST(FactStateTest, AGamesStartReadsKnownOnTheWayAndEverRightPerKind) {
    TempDir dir;
    seedChild(dir);
    play(dir, day(14), dayOne());
    play(dir, day(15), dayTwo());
    const FactReading read = readFacts(ChildFolder(dir.path()), day(16));
    EXPECT_TRUE(read.fromCache);
    const FactStates& f = read.facts;
    EXPECT_TRUE(f.of(Kind::Times, factIndex(3, 4)).known());
    EXPECT_TRUE(f.of(Kind::Division, factIndex(6, 7)).known());
    EXPECT_TRUE(f.of(Kind::Zero, 7).known());
    EXPECT_FALSE(f.of(Kind::Times, factIndex(7, 8)).known());
    EXPECT_FALSE(f.of(Kind::Times, factIndex(7, 8)).onTheWay()) << "right, but slow";
    EXPECT_TRUE(f.of(Kind::Times, factIndex(7, 8)).everRight());
    EXPECT_FALSE(f.of(Kind::Times, factIndex(9, 9)).everRight()) << "answered wrong only";
    EXPECT_EQ(f.of(Kind::Times, factIndex(9, 9)).answers, 1);
    EXPECT_THROW((void)f.of(Kind::Zero, kZeroFacts), std::out_of_range);
    EXPECT_FALSE(readFacts(ChildFolder(TempDir().path()), day(16)).present);
}

} // namespace
} // namespace kalumo
