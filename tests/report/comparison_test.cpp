// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// How a child's game compares with the ones before, as the result page says
// it and a screen reader speaks it: like with like, in whole numbers.

#include "childfolder.h"
#include "childsave.h"
#include "comparison.h"
#include "gamelog.h"
#include "logread.h"
#include "progress.h"
#include "resultspeech.h"
#include "tempdir.h"
#include "unheard.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace kalumo::report {
namespace {

using test::TempDir;

PlayedGame timed(int seconds, int right) {
    return {seconds, right, false};
}
PlayedGame calm(int seconds, int right) {
    return {seconds, right, true};
}

struct Case {
    const char* what;
    std::vector<PlayedGame> earlier; // oldest first
    PlayedGame now;
    const char* said;
};

const Case kCases[] = {
    {"no game before", {}, timed(60, 9), "Das war dein erstes Spiel."},
    {"more", {timed(60, 7)}, timed(60, 9), "2 mehr als beim letzten Mal."},
    {"as many", {timed(60, 9)}, timed(60, 9), "Genauso viele wie beim letzten Mal."},
    {"fewer, kindly",
     {timed(60, 9)},
     timed(60, 8),
     "Beim letzten Mal waren es 9. Jedes Spiel ist anders."},
    {"the newest of the same length, not the newest game",
     {timed(60, 7), timed(120, 20)},
     timed(60, 8),
     "1 mehr als beim letzten Mal."},
    {"the newest of several of the same length",
     {timed(60, 7), timed(60, 10)},
     timed(60, 8),
     "Beim letzten Mal waren es 10. Jedes Spiel ist anders."},
    {"another length: per minute, whole",
     {timed(60, 14)},
     timed(30, 9),
     "Pro Minute 18 richtige, 4 mehr als beim letzten Mal."},
    {"another length, rounded to the same",
     {timed(120, 29)},
     timed(90, 22),
     "Pro Minute 15 richtige, genauso viele wie beim letzten Mal."},
    {"another length, fewer",
     {timed(30, 9)},
     timed(60, 14),
     "Pro Minute 14 richtige, beim letzten Mal 18. Jedes Spiel ist anders."},
    {"another length: the newest game of the mode",
     {timed(30, 9), timed(120, 20)},
     timed(60, 12),
     "Pro Minute 12 richtige, 2 mehr als beim letzten Mal."},
    {"a calm game is never set beside a timed one",
     {timed(60, 20)},
     calm(60, 5),
     "Das war dein erstes ruhiges Spiel."},
    {"nor a timed one beside a calm one",
     {calm(60, 5)},
     timed(60, 9),
     "Das war dein erstes Spiel mit Uhr."},
    {"calm with calm, past a newer timed game",
     {calm(60, 5), timed(60, 20)},
     calm(60, 6),
     "1 mehr als beim letzten Mal."},
    {"calm per minute, though a timed game has the length",
     {calm(120, 8), timed(60, 20)},
     calm(60, 6),
     "Pro Minute 6 richtige, 2 mehr als beim letzten Mal."},
};

TEST(ComparisonTest, LikeWithLikeInWholeNumbers) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EarlierGames earlier;
        for (const auto& g : c.earlier)
            earlier.add(g);
        EXPECT_EQ(comparison(earlier, c.now), c.said);
    }
}

// A child's folder with its results log and its game log, as windows of
// different versions left them.
struct Folder {
    TempDir dir;
    std::string results, records;
    int minute = 0; // each game a minute after the one before
    // A game of a child's window as its save writes it; without `logged`
    // one from before the game log, or whose record was lost; without
    // `resulted` one whose results line is gone.
    void play(PlayedGame g, bool logged = true, bool resulted = true) {
        const std::tm when = test::calendar(2026, 12, 15, 9, minute++, 0);
        if (resulted) results += childResultsLine(when, g.length, g.right, 1, 0) + "\r\n";
        if (logged)
            records +=
                gameRecordLine({recordTime(when), g.length, g.calm, 0, g.right, 1, 0}) + "\n";
    }
    AfterGame after(PlayedGame g) const {
        dir.write(kResultsFile, results);
        if (!records.empty()) dir.write(kGameLogFile, std::string(kGameLogHeader) + "\n" + records);
        return readAfterGame(ChildFolder(dir.path()), {"", "", g.length, g.right, 1, 0}, g.calm,
                             std::nullopt, test::calendar(2026, 12, 15));
    }
};

// The games before, read from both logs; the last game saved is this one.
TEST(ComparisonTest, EachGameIsComparedAsItsRecordSaysItWasPlayed) {
    const std::string kLocaleLine =
        "12/14/26 3:05:09 PM Uhr: Zeit: 60  //  Richtig: 3  //   Falsch: 1 // zu langsam: 0\r\n";
    const struct {
        const char* what;
        std::function<void(Folder&)> before;
        PlayedGame now;
        bool logged, resulted; // how this game was saved
        const char* said;
    } cases[] = {
        {"results only, in a locale's format: a timed game",
         [&](Folder& f) { f.results = kLocaleLine; }, timed(60, 5), true, true,
         "2 mehr als beim letzten Mal."},
        {"results only: never set beside a calm game",
         [&](Folder& f) {
             f.results = kLocaleLine;
             f.play(timed(60, 9), false);
         },
         calm(60, 5), true, true, "Das war dein erstes ruhiges Spiel."},
        {"results only, of another length: per minute",
         [&](Folder& f) {
             f.results = kLocaleLine;
             f.play(timed(120, 10), false);
         },
         timed(30, 4), true, true, "Pro Minute 8 richtige, 3 mehr als beim letzten Mal."},
        {"a calm record makes its results line a calm game",
         [](Folder& f) {
             f.play(calm(60, 5));
             f.play(timed(60, 9));
         },
         calm(60, 6), true, true, "1 mehr als beim letzten Mal."},
        {"and a timed record a timed one",
         [](Folder& f) {
             f.play(timed(60, 9));
             f.play(calm(60, 5));
         },
         timed(60, 7), true, true, "Beim letzten Mal waren es 9. Jedes Spiel ist anders."},
        {"a record whose results line is gone is a game of its own",
         [](Folder& f) {
             f.play(timed(60, 2), false);
             f.play(calm(60, 5), true, false);
         },
         calm(60, 7), true, true, "2 mehr als beim letzten Mal."},
        {"in the order of their times",
         [](Folder& f) {
             f.play(calm(60, 5), true, false);
             f.play(calm(60, 3));
         },
         calm(60, 7), true, true, "4 mehr als beim letzten Mal."},
        {"this game's results line lost: its record is this game",
         [](Folder& f) { f.play(timed(60, 4)); }, timed(60, 6), true, false,
         "2 mehr als beim letzten Mal."},
        {"this game's record lost: its results line is this game",
         [](Folder& f) { f.play(calm(60, 4)); }, calm(60, 6), false, true,
         "2 mehr als beim letzten Mal."},
        {"this game not saved at all", [](Folder& f) { f.play(calm(60, 4)); }, calm(60, 6), false,
         false, "2 mehr als beim letzten Mal."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        c.before(f);
        f.play(c.now, c.logged, c.resulted);
        const AfterGame after = f.after(c.now);
        EXPECT_EQ(after.comparison, c.said);
        EXPECT_EQ(after.problem, "");
    }
}

// A later version's columns are read past; a line no game wrote is left
// out and counted, and the lines after it are read.
TEST(ComparisonTest, TheGameLogOfALaterVersionOrDamagedIsReadOn) {
    Folder f;
    f.play(calm(60, 5));
    f.records.pop_back();
    f.records += ";1200;neu\nkaputt\n";
    f.records += std::string(1, '\0') + "\n";
    f.play(calm(60, 8));
    const AfterGame after = f.after(calm(60, 8));
    EXPECT_EQ(after.comparison, "3 mehr als beim letzten Mal.");
    EXPECT_EQ(after.problem, "2 Zeilen in der Spielliste sind beschädigt und wurden ausgelassen.");
}

double cpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A pupil's `truncate -s 4G spiele.csv`, or both logs filled with one game
// again and again: read within their bounds, in a moment.
TEST(ComparisonTest, AHugeGameLogCostsNoMoreThanItsBound) {
    {
        SCOPED_TRACE("sparse");
        Folder f;
        f.play(calm(60, 5));
        f.play(calm(60, 8));
        f.dir.write(kResultsFile, f.results);
        const std::string path = f.dir.file(kGameLogFile);
        f.dir.write(kGameLogFile, std::string(kGameLogHeader) + "\n");
        ASSERT_EQ(::truncate(path.c_str(), off_t{4} << 30), 0);
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        const std::string tail = "\n" + f.records;
        ASSERT_EQ(::write(fd, tail.data(), tail.size()), static_cast<ssize_t>(tail.size()));
        ::close(fd);
        const double before = cpuSeconds();
        const AfterGame after = readAfterGame(ChildFolder(f.dir.path()), {"", "", 60, 8, 1, 0},
                                              true, std::nullopt, test::calendar(2026, 12, 15));
        EXPECT_LT(cpuSeconds() - before, 1.0);
        EXPECT_EQ(after.comparison, "3 mehr als beim letzten Mal.");
        EXPECT_EQ(after.problem, "Die Spielliste ist zu lang, um sie ganz zu lesen: der Vergleich "
                                 "kennt nur die neuesten Spiele.");
    }
    {
        SCOPED_TRACE("one game again and again");
        TempDir dir;
        const std::tm when = test::calendar(2026, 12, 15, 9, 0, 0);
        const std::string result = childResultsLine(when, 60, 5, 1, 0) + "\r\n";
        const std::string record = gameRecordLine({recordTime(when), 60, true, 0, 5, 1, 0}) + "\n";
        std::string results, records;
        while (results.size() < kResultsLogBound.bytes)
            results += result;
        while (records.size() < kGameLogBound.bytes)
            records += record;
        dir.write(kResultsFile, results);
        dir.write(kGameLogFile, records);
        const double before = cpuSeconds();
        const EarlierGames earlier = gamesBefore(ChildFolder(dir.path()), {"", "", 60, 6, 1, 0});
        // About 100,000 games each: matching them pair by pair would take
        // hours, one pass about a second (two under the sanitizers on a busy
        // machine). The bound tells the two apart with room for any machine.
        EXPECT_LT(cpuSeconds() - before, 30.0);
        ASSERT_TRUE(earlier.last(true).has_value());
        EXPECT_EQ(earlier.last(true)->right, 5);
        EXPECT_FALSE(earlier.last(false).has_value()) << "every results line found its record";
    }
}

// The progress a window shows: the kinds practised, the first `known` facts
// of each known by heart, `newly` of them newly.
Progress progressOf(bool division, bool zero, int known, int newly) {
    Progress p;
    p.timesPractised = true;
    p.divisionPractised = division;
    p.zeroPractised = zero;
    for (int i = 0; i < known; ++i) {
        p.known[static_cast<std::size_t>(i)] = true;
        if (division) p.divisionKnown[static_cast<std::size_t>(i)] = true;
        if (zero && i < static_cast<int>(kZeroFacts)) p.zeroKnown[static_cast<std::size_t>(i)] = true;
    }
    for (int i = 0; i < newly; ++i)
        (i % 2 == 0 || !division ? p.newlyKnown : p.newlyKnownDivision).push_back(i);
    return p;
}

// At most 25 words, a number one, whatever the comparison and the kinds;
// what "sicher" means once; no sign a synthesizer reads out.
TEST(ComparisonTest, TheSpokenResultIsShortAndSaysTheRuleOnce) {
    struct Shown {
        const char* what;
        std::optional<Progress> progress;
    };
    const Shown shown[] = {
        {"progress not read yet", std::nullopt},
        {"the Malaufgaben", progressOf(false, false, 100, 0)},
        {"the Malaufgaben, newly known", progressOf(false, false, 100, 12)},
        {"with the Geteiltaufgaben", progressOf(true, false, 100, 40)},
        {"all three kinds", progressOf(true, true, 100, 99)},
    };
    for (const auto& [what, progress] : shown)
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(what) + ", " + c.what);
            const Progress* p = progress ? &*progress : nullptr;
            const std::string spoken = spokenResult(140, 140, 10, "", c.said, p, false);
            EXPECT_LE(wordCount(spoken), kResultWords) << spoken;
            EXPECT_EQ(test::readOutSign(spoken), "") << spoken;
            EXPECT_TRUE(spoken.starts_with("140 richtig, 140 falsch, 10 nicht gelöst.")) << spoken;
            EXPECT_EQ(spoken.find(kSureRule), std::string::npos);
            if (p == nullptr) continue;
            const std::size_t newly = p->newlyKnown.size() + p->newlyKnownDivision.size();
            if (newly > 0) {
                EXPECT_NE(spoken.find(std::to_string(newly) + " neu sicher."), std::string::npos)
                    << spoken;
            }
            if (p->shows(Kind::Division)) {
                EXPECT_NE(spoken.find("100 Geteiltaufgaben"), std::string::npos) << spoken;
            }
            if (p->shows(Kind::Zero)) {
                EXPECT_NE(spoken.find("31 mit 0"), std::string::npos) << spoken;
            }
        }
    const Progress times34 = progressOf(false, false, 34, 2);
    EXPECT_EQ(spokenResult(9, 2, 1, "", "2 mehr als beim letzten Mal.", &times34, false),
              "9 richtig, 2 falsch, 1 nicht gelöst. 2 mehr als beim letzten Mal. 2 neu sicher. "
              "34 Aufgaben kannst du sicher.");
    const Progress one = progressOf(false, false, 1, 0);
    EXPECT_EQ(spokenResult(0, 1, 0, "", "", &one, false),
              "0 richtig, 1 falsch, 0 nicht gelöst. 1 Aufgabe kannst du sicher.");
    const Progress none = progressOf(false, false, 0, 0);
    EXPECT_EQ(spokenResult(0, 1, 0, "", "", &none, false),
              "0 richtig, 1 falsch, 0 nicht gelöst. Noch keine Aufgabe ist sicher.");
    const Progress kinds = progressOf(true, true, 3, 3);
    EXPECT_EQ(spokenResult(5, 0, 0, "", "Beim letzten Mal waren es 9. Jedes Spiel ist anders.",
                           &kinds, false),
              "5 richtig, 0 falsch, 0 nicht gelöst. Beim letzten Mal waren es 9. 3 neu sicher. "
              "Sicher 3 Malaufgaben, 3 Geteiltaufgaben und 3 mit 0.")
        << "the consolation gives way first";
    const std::string perMinute =
        "Pro Minute 15 richtige, beim letzten Mal 16. Jedes Spiel ist anders.";
    EXPECT_EQ(spokenResult(5, 0, 0, "", perMinute, &kinds, false),
              "5 richtig, 0 falsch, 0 nicht gelöst. 3 neu sicher. Sicher 3 Malaufgaben, 3 "
              "Geteiltaufgaben und 3 mit 0.")
        << "then the comparison";
    const Progress two = progressOf(true, false, 3, 3);
    EXPECT_EQ(spokenResult(5, 0, 0, "", perMinute, &two, false),
              "5 richtig, 0 falsch, 0 nicht gelöst. Pro Minute 15 richtige, beim letzten Mal 16. "
              "3 neu sicher. Sicher 3 Malaufgaben und 3 Geteiltaufgaben.");
    EXPECT_EQ(spokenResult(3, 0, 0, "Die Punkte konnten nicht gespeichert werden.", "", nullptr,
                           false),
              "3 richtig, 0 falsch, 0 nicht gelöst. Die Punkte konnten nicht gespeichert werden.")
        << "what was lost is said, what is not known yet is not";

    ResultSpeech speech;
    const std::string first = speech.next(3, 0, 0, "", "Das war dein erstes Spiel.", &none);
    EXPECT_EQ(first, "3 richtig, 0 falsch, 0 nicht gelöst. Das war dein erstes Spiel. "
                     "Noch keine Aufgabe ist sicher. " +
                         std::string(kSureRule));
    for (int game = 2; game <= 3; ++game) {
        const std::string later = speech.next(4, 0, 0, "", "1 mehr als beim letzten Mal.", &none);
        EXPECT_EQ(later.find(kSureRule), std::string::npos) << game;
        EXPECT_LE(wordCount(later), kResultWords);
    }
}

// The start screen tells the last game by the counts it shows.
TEST(ResultSpeechTest, TheLastGameIsToldByItsCounts) {
    EXPECT_EQ(lastGameSpoken("3", "1", "0"), "Letztes Spiel, 3 richtig, 1 falsch, 0 nicht gelöst.");
    EXPECT_EQ(lastGameSpoken("12", "0", "7"),
              "Letztes Spiel, 12 richtig, 0 falsch, 7 nicht gelöst.");
}

// The window hands over what it shows; the child hears it without the signs
// a synthesizer would read out and with its sums in words.
TEST(ResultSpeechTest, WhatTheWindowShowsIsHeardInWords) {
    const Progress none = progressOf(false, false, 0, 0);
    ResultSpeech speech;
    const std::string first = speech.heard(
        2, 1, 0, "Die Punkte „basis.lrn“ konnten nicht gespeichert werden: voll.", "", nullptr);
    EXPECT_EQ(first, "2 richtig, 1 falsch, 0 nicht gelöst. Die Punkte basis.lrn konnten nicht "
                     "gespeichert werden, voll. " +
                         std::string(kSureRule));
    const std::string later = speech.heard(1, 0, 0, "", "Heute 3 · 4 = 12.", &none);
    EXPECT_EQ(later, "1 richtig, 0 falsch, 0 nicht gelöst. Heute 3 mal 4 gleich 12. "
                     "Noch keine Aufgabe ist sicher.")
        << "the rule was said with the first result only";
    for (const std::string& heard : {first, later})
        for (const char* sign : {":", "–", "/", "(", ")", ";", "„", "·", "="})
            EXPECT_EQ(heard.find(sign), std::string::npos) << sign;
}

} // namespace
} // namespace kalumo::report
