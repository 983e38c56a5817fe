// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A child's game on a class share: two windows on one child, a folder moved
// away, a full disk, a file a pupil replaced.

#include "convert.h"
#include "driver.h"
#include "hint.h"
#include "linefile.h"
#include "savepoint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace kalumo {
namespace {

using test::GameDriver;
using test::settingsLines;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

int sum(const GameState& s) {
    return s.correctCount + s.wrongCount + s.slowCount;
}

// Whatever the lock said (a pupil removed it, a mount kept it on one
// computer), both games' score changes, results and answers are kept.
TEST(ChildGameTest, TwoGamesAtOnceOnOneChildLoseNothing) {
    GameDriver a(settingsLines(30, 20, 1, 2, {3, 7}), Lines(100, "10"), true);
    GameDriver b(GameDriver::SharedFolder{a.folder});
    b.clock.time += std::chrono::milliseconds(4321); // its own draws
    ASSERT_EQ(a.start(), "");
    ASSERT_EQ(b.start(), "");
    for (int turn = 0; turn < 6; ++turn) {
        a.answerRight();
        a.tick(1);
        b.answerWrong();
        b.tick(2);
    }
    a.tick(60); // A ends first and saves; B then finds A's scores on disk
    b.tick(60);
    ASSERT_FALSE(a.window.timerOn());
    ASSERT_FALSE(b.window.timerOn());
    EXPECT_TRUE(a.errors.empty() && b.errors.empty());

    // Each window's list holds the file it started from with its own changes.
    const Lines onDisk = a.fileLines(kScoreFile);
    ASSERT_EQ(onDisk.size(), 100u);
    int changed = 0;
    for (int i = 0; i < 100; ++i) {
        const int expected = 10 + (a.scoreInList(i) - 10) + (b.scoreInList(i) - 10);
        EXPECT_EQ(lineToInt(onDisk[static_cast<std::size_t>(i)]), expected) << "fact " << i;
        changed += a.scoreInList(i) != 10 || b.scoreInList(i) != 10;
    }
    EXPECT_GT(changed, 1);
    const Lines results = a.fileLines(kResultsFile);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_NE(results[0].find("Richtig: " + std::to_string(a.game.state.correctCount)),
              std::string::npos);
    EXPECT_NE(results[1].find("Falsch: " + std::to_string(b.game.state.wrongCount)),
              std::string::npos);
    const Lines answers = readLines(a.dir.file(kAnswerLogFile));
    EXPECT_EQ(answers.size(), 1u + sum(a.game.state) + sum(b.game.state));
}

// Each game of a child leaves one record of how it was played, at its
// results line's time; the program started in a folder writes none.
TEST(ChildGameTest, EachGameLeavesARecordOfItsModeAtItsResultsLinesTime) {
    GameDriver g(settingsLines(30, 20, 1, 2, {3}), Lines(100, "0"), true);
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm);
        ChildFolder(g.folder).saveCalm(calm);
        ASSERT_EQ(g.start(), "");
        g.answerRight();
        g.tick(2);
        g.answerWrong();
        g.tick(60);
        ASSERT_TRUE(g.window.Result.visible);
        EXPECT_EQ(g.window.Result.calm, calm);
        g.child->WeiterClick();
    }
    const Lines records = readLines(g.dir.file(kGameLogFile));
    const Lines results = g.fileLines(kResultsFile);
    ASSERT_EQ(records.size(), 3u);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(records[0], kGameLogHeader);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto record = parseGameRecordLine(records[i + 1]);
        const auto result = parseResultsLine(results[i]);
        ASSERT_TRUE(record && result) << records[i + 1] << " / " << results[i];
        EXPECT_EQ(record->calm, i == 1);
        EXPECT_EQ(record->extraMs, 0);
        EXPECT_EQ(std::tie(record->seconds, record->right, record->wrong, record->late),
                  std::tie(result->length, result->right, result->wrong, result->slow));
        // "15.12.2026" and "09:14:03" as "2026-12-15T09:14:03".
        const std::string& d = result->date;
        EXPECT_EQ(record->when,
                  d.substr(6) + "-" + d.substr(3, 2) + "-" + d.substr(0, 2) + "T" + result->time);
    }

    GameDriver folder(settingsLines(30, 20, 1, 2, {3}));
    ASSERT_EQ(folder.start(), "");
    folder.tick(60);
    EXPECT_FALSE(folder.dir.exists(kGameLogFile));
}

// The replay keeps the game's own rules on a file changed meanwhile: never
// below 0, a negative score left alone, lines after the 100th as on disk.
TEST(ChildGameTest, TheReplayAppliesTheGamesRulesToTheFileAsItIsNow) {
    GameDriver g(settingsLines(30, 20, 1, 2, {1}), Lines(100, "0"), true);
    ASSERT_EQ(g.start(), "");
    for (int i = 0; i < 4; ++i) {
        g.answerWrong();
        g.tick(2);
    }
    Lines meanwhile(100, "1");
    meanwhile.at(0) = "-3";
    meanwhile.emplace_back("extra from the other window");
    // Another window saved while this one played: every 1x fact at 1.
    g.dir.write(kScoreFile, test::crlf(meanwhile));
    g.tick(60);
    const Lines after = g.fileLines(kScoreFile);
    ASSERT_EQ(after.size(), 101u);
    EXPECT_EQ(after.back(), "extra from the other window");
    EXPECT_EQ(after.at(0), "-3") << "10 x 10 is no 1x fact, and -3 would stay anyway";
    int lowered = 0;
    for (int i = 1; i < 100; ++i)
        lowered += after[static_cast<std::size_t>(i)] == "0";
    EXPECT_GE(lowered, 1);
    for (int i = 1; i < 100; ++i)
        EXPECT_TRUE(after[static_cast<std::size_t>(i)] == "0" ||
                    after[static_cast<std::size_t>(i)] == "1");
}

TEST(ChildGameTest, AFolderMovedAwayDuringAGameIsToldAndTheGameGoesToThePath) {
    GameDriver g(settingsLines(30, 20, 1, 2, {3}), Lines(100, "0"), true);
    ASSERT_EQ(g.start(), "");
    g.answerRight();
    // A backup restored over the folder while the child plays.
    const std::string away = g.folder + ".alt";
    fs::rename(g.folder, away);
    fs::create_directory(g.folder);
    for (std::string_view file : {kSettingsFile, kScoreFile, kResultsFile})
        fs::copy_file(dataPath(away, file), dataPath(g.folder, file));
    g.tick(60);
    EXPECT_TRUE(g.window.messages.empty());
    EXPECT_NE(g.window.Result.problem.find("verschoben oder ersetzt worden"), std::string::npos);
    EXPECT_EQ(g.fileLines(kResultsFile).size(), 1u);
    EXPECT_EQ(readLines(dataPath(away, kResultsFile)).size(), 0u);
    fs::remove_all(away);
}

// A full disk or a quota: one German message that names what was lost, and
// "Beenden" closes all the same. Run under a file-size limit of 0 bytes.
TEST(ChildGameTest, WhatCouldNotBeSavedIsToldOnceInGermanAndBeendenStillCloses) {
    GameDriver g(settingsLines(30, 20, 1, 2, {3}), Lines(100, "0"), true);
    const std::string scoresBefore = g.dir.read(kScoreFile);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        g.start();
        g.answerRight();
        g.tick(60);
        g.quit();
        const auto& m = g.window.messages;
        const auto& problem = g.window.Result.problem;
        const bool told =
            m.size() == 1 && g.window.Result.visible && !g.window.Result.answersFrom &&
            problem.starts_with("Die Punkte, das Ergebnis, die Antwortzeiten und die Eckdaten "
                                "dieses Spiels konnten nicht gespeichert werden. Kalumo kann") &&
            problem.find("die Datei würde größer, als dieser Computer es erlaubt") !=
                std::string::npos &&
            m[0].starts_with("Die Übersicht der Punkte konnte nicht gespeichert werden.");
        const bool closed = !g.window.events.empty() && g.window.events.back() == "close";
        ::_exit(!g.errors.empty() ? 3 : !told ? 2 : !closed ? 4 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not told as expected, 3: an error box, 4: no close";
    EXPECT_EQ(g.dir.read(kScoreFile), scoresBefore);
    EXPECT_EQ(g.dir.read(kResultsFile), "");
}

// Whatever goes wrong inside the save step, of any kind, ends in a German
// sentence on the result page; the rest is saved, the main buttons come
// back and the next game starts.
TEST(ChildGameTest, AnythingThrownWhileSavingIsToldOnTheResultPage) {
    struct Case {
        const char* what;
        std::function<void(GameDriver&)> atScoresRead;
        std::string problem;
    };
    const Case cases[] = {
        {"an exception that is not the program's own",
         [](GameDriver&) { throw std::out_of_range("vector::_M_range_check"); },
         "Die Punkte dieses Spiels konnten nicht gespeichert werden. Kalumo ist dabei auf einen "
         "unerwarteten Fehler gestoßen."},
        {"the score file shortened under the step",
         [](GameDriver& g) { g.dir.write(kScoreFile, test::crlf(Lines(50, "0"))); },
         "Die Punktedatei „"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameDriver g(settingsLines(30, 20, 1, 2, {3}), Lines(100, "0"), true);
        ASSERT_EQ(g.start(), "");
        g.answerRight();
        bool once = false;
        setSaveHook([&](SavePoint p, std::string_view) {
            if (p == SavePoint::ScoresRead && !std::exchange(once, true)) c.atScoresRead(g);
        });
        g.tick(30);
        setSaveHook(nullptr);
        EXPECT_TRUE(g.errors.empty());
        EXPECT_TRUE(g.window.messages.empty()) << "no box over the result";
        EXPECT_TRUE(g.window.Result.visible);
        EXPECT_TRUE(g.window.Result.problem.starts_with(c.problem)) << g.window.Result.problem;
        EXPECT_TRUE(g.window.Button2.enabled && g.window.Button1.enabled);
        EXPECT_EQ(g.fileLines(kResultsFile).size(), 1u) << "the results line is saved";
        EXPECT_TRUE(g.window.Result.answersFrom.has_value()) << "and the answers";
        g.child->WeiterClick();
        EXPECT_EQ(g.start(), "");
        EXPECT_TRUE(g.window.timerOn());
    }
}

// A child's results line has the date day first whatever the locale's
// formats; the program started in a folder keeps the user's.
TEST(ChildGameTest, AChildsResultsLineIsDayFirstWhateverTheLocale) {
    const TimeFormatter american("%m/%d/%y", "%I:%M:%S %p");
    for (const bool child : {true, false}) {
        SCOPED_TRACE(child);
        test::TempDir dir;
        dir.write(kSettingsFile, test::crlf(settingsLines(30, 20, 1, 2, {3})));
        dir.write(kScoreFile, test::crlf(Lines(100, "0")));
        dir.write(kResultsFile, "");
        test::FakeWindow window;
        test::FakeClock clock;
        const Environment environment{clock, american, [&] { return dir.path(); },
                                      child ? std::make_shared<ChildFolder>(dir.path()) : nullptr};
        std::optional<ChildGame> rules;
        if (child) rules.emplace(window, environment);
        Game game(window, environment, rules ? *rules : folderRules());
        game.FormCreate();
        game.Button3Click();
        for (int i = 0; i < 30; ++i)
            game.Timer1Timer();
        EXPECT_TRUE(
            readLines(dir.file(kResultsFile))
                .at(0)
                .starts_with(child ? "24.06.2004 10:15:07 Uhr" : "06/24/04 10:15:07 AM Uhr"));
    }
}

// A pupil replaced the score file by a link: set aside, the child told
// before the game, the link's target untouched, and the game played.
TEST(ChildGameTest, AScoreFileReplacedByALinkIsSetAsideAndTheGameGoesOn) {
    GameDriver g(settingsLines(30, 20, 1, 2, {3}), Lines(100, "4"), true);
    g.dir.write(".basis.lrn.gut", test::crlf(Lines(100, "4")));
    test::TempDir elsewhere;
    elsewhere.write("ziel.txt", "nicht anfassen");
    fs::remove(g.dir.file(kScoreFile));
    fs::create_symlink(elsewhere.file("ziel.txt"), g.dir.file(kScoreFile));
    ASSERT_EQ(g.start(), "");
    ASSERT_EQ(g.window.messages.size(), 1u);
    EXPECT_EQ(g.window.messages[0],
              "Die Punktedatei „" + g.dir.file(kScoreFile) +
                  "“ ist eine Verknüpfung, keine Datei. Kalumo hat sie als "
                  "„basis.lrn.beschaedigt-2004-06-24-101507“ beiseitegelegt und eine frühere "
                  "Fassung wieder eingesetzt.");
    EXPECT_TRUE(g.window.timerOn());
    g.answerRight();
    g.tick(60);
    EXPECT_EQ(elsewhere.read("ziel.txt"), "nicht anfassen");
    EXPECT_TRUE(fs::is_symlink(g.dir.file("basis.lrn.beschaedigt-2004-06-24-101507")));
    EXPECT_FALSE(fs::is_symlink(g.dir.file(kScoreFile)));
    int raised = 0;
    for (const auto& line : g.fileLines(kScoreFile))
        raised += line == "5";
    EXPECT_EQ(raised, 1);
}

} // namespace
} // namespace kalumo

namespace kalumo {
namespace {

using test::GameDriver;
using test::settingsLines;
using Lines = std::vector<std::string>;

// A child's window tells a typing slip in a German line and keeps the text;
// the answer is not judged. Its time runs on, however often the Enter comes,
// while the program started in a folder starts it again after its
// conversion error box.
TEST(ChildGameTest, ATypingSlipIsALineUnderTheFieldNotAnErrorBox) {
    for (const std::string typed : {"5o", "", "  ", "zwölf", "3 4"}) {
        SCOPED_TRACE("typed: '" + typed + "'");
        GameDriver child(settingsLines(60, 5, 1, 2, {1, 2, 3}), Lines(100, "0"), true);
        GameDriver folder(settingsLines(60, 5, 1, 2, {1, 2, 3}));
        for (GameDriver* g : {&child, &folder}) {
            ASSERT_EQ(g->start(), "");
            g->tick(3);
        }
        EXPECT_EQ(child.answer(typed), "");
        EXPECT_TRUE(child.window.Slip.visible);
        EXPECT_EQ(child.window.Slip.text, "Bitte nur Ziffern eingeben.");
        EXPECT_EQ(child.window.Edit1.text, typed);
        EXPECT_TRUE(child.window.Edit1.enabled);
        EXPECT_FALSE(child.window.Label12.visible);
        EXPECT_TRUE(child.window.messages.empty());
        EXPECT_TRUE(child.child->pendingAnswers().empty());

        EXPECT_NE(folder.answer(typed), "");
        EXPECT_FALSE(folder.window.Slip.visible);
        // The folder's answer time started again: 4 more seconds are not late.
        EXPECT_EQ(folder.game.state.questionSeconds, 0);
        folder.tick(4);
        EXPECT_EQ(folder.game.state.slowCount, 0);
        folder.tick(1);
        EXPECT_EQ(folder.game.state.slowCount, 1);

        // The child's runs on past Enters each second: 2 more seconds are late.
        EXPECT_EQ(child.game.state.questionSeconds, 3);
        child.tick(1);
        EXPECT_EQ(child.answer(typed), "");
        EXPECT_EQ(child.window.Slip.text, "Bitte nur Ziffern eingeben.");
        EXPECT_EQ(child.game.state.slowCount, 0);
        child.tick(1);
        EXPECT_EQ(child.game.state.slowCount, 1);
        EXPECT_FALSE(child.window.Slip.visible); // the late verdict replaces it
        EXPECT_EQ(child.child->pendingAnswers().size(), 1u) << "only the late answer";
    }
}

// Calmly: no answer runs out, a miss is typed right with a hint before the
// game goes on, and the typed correction is neither judged nor logged.
TEST(ChildGameTest, TheCalmModeWaitsAndAsksForTheRightProductAfterAMiss) {
    GameDriver g(settingsLines(120, 3, 1, 2, {7}), Lines(100, "3"), true);
    ChildFolder(g.folder).saveCalm(true);
    ASSERT_EQ(g.start(), "");
    ASSERT_TRUE(g.child->calm());
    g.clock.steady += std::chrono::seconds(75);
    g.tick(20); // far past the answer time
    EXPECT_EQ(g.game.state.slowCount, 0);
    EXPECT_TRUE(g.window.Edit1.enabled);

    const int missed = g.game.state.factIndex;
    const int product = g.product();
    const std::string typeIt = "Tippe " + std::to_string(product) + " ein.";
    g.answerWrong();
    EXPECT_EQ(g.window.Label12.text, "FALSCH");
    EXPECT_TRUE(g.window.Label11.visible);
    EXPECT_TRUE(g.correcting());
    EXPECT_TRUE(g.window.Edit1.enabled);
    EXPECT_EQ(g.window.Edit1.text, "");
    // What to do is said with the verdict, not only after a wrong correction.
    EXPECT_TRUE(g.window.Slip.visible);
    EXPECT_EQ(g.window.Slip.text, typeIt);
    EXPECT_TRUE(g.window.Hint.visible);
    const HintPlan plan = hintPlan(g.game.state.factorA, g.game.state.factorB);
    EXPECT_EQ(g.window.Hint.picture, plan.picture);
    EXPECT_EQ(g.window.Hint.sentence, hintSentence(plan));
    g.tick(30); // the correction time is long gone
    EXPECT_TRUE(g.correcting());
    EXPECT_EQ(g.scoreInList(missed), 3);

    // Whatever else is typed is cleared, so that the product typed next
    // stands alone ("91" then "81" is no "9181"); the line stays.
    for (const std::string& typed : {std::to_string(product + 1), std::string("x"), std::string(""),
                                     std::to_string(product) + "0", std::to_string(product + 10)}) {
        g.answer(typed);
        EXPECT_TRUE(g.correcting()) << typed;
        EXPECT_TRUE(g.window.Slip.visible);
        EXPECT_EQ(g.window.Slip.text, typeIt);
        EXPECT_EQ(g.window.Edit1.text, "") << typed;
    }
    EXPECT_EQ(g.game.state.wrongCount, 1);
    g.answer(std::to_string(product));
    EXPECT_FALSE(g.correcting());
    EXPECT_FALSE(g.window.Hint.visible);
    EXPECT_FALSE(g.window.Slip.visible);
    EXPECT_FALSE(g.window.Label12.visible);
    EXPECT_EQ(g.scoreInList(missed), 2); // lowered when the correction ended
    EXPECT_EQ(g.game.state.correctCount, 0);
    EXPECT_EQ(g.window.Edit1.text, "");

    // The repeat of the missed fact comes after the next right answer, as always.
    g.answerRight();
    g.tick(1);
    EXPECT_EQ(g.game.state.factIndex, missed);

    const auto& log = g.child->pendingAnswers();
    ASSERT_EQ(log.size(), 2u); // the miss and the right answer, not the correction
    EXPECT_EQ(log[0].verdict, AnswerRecord::Verdict::Wrong);
    EXPECT_EQ(log[0].answered, 75000); // longer than a minute, kept
    EXPECT_EQ(log[1].verdict, AnswerRecord::Verdict::Right);

    g.tick(200);
    const Lines saved = readLines(g.dir.file(kAnswerLogFile));
    ASSERT_EQ(saved.size(), 3u);
    const auto first = parseAnswerLine(saved[1]);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->answered, 75000);
}

// A correction still waiting when the time is up lowers the score as its end would.
TEST(ChildGameTest, AGameEndingDuringACalmCorrectionLowersTheScore) {
    GameDriver g(settingsLines(30, 3, 1, 2, {4}), Lines(100, "5"), true);
    ChildFolder(g.folder).saveCalm(true);
    ASSERT_EQ(g.start(), "");
    const int missed = g.game.state.factIndex;
    g.answerWrong();
    g.tick(30);
    EXPECT_FALSE(g.window.timerOn());
    EXPECT_FALSE(g.correcting());
    EXPECT_FALSE(g.window.Hint.visible);
    EXPECT_EQ(g.fileLines(kScoreFile).at(static_cast<std::size_t>(missed)), "4");
}

// A child's game ends in the window: the result stays until "Weiter", and no
// box waits for an Enter the child meant for the last problem.
TEST(ChildGameTest, TheEndIsAResultInTheWindow) {
    GameDriver g(settingsLines(30, 5, 1, 2, {2}), Lines(100, "0"), true);
    ASSERT_EQ(g.start(), "");
    g.answerRight();
    g.tick(2);
    g.answerWrong();
    g.tick(3);
    g.tick(30);
    ASSERT_FALSE(g.window.timerOn());
    EXPECT_TRUE(g.window.messages.empty());
    EXPECT_TRUE(g.window.Result.visible);
    EXPECT_EQ(g.window.Result.seconds, 30);
    EXPECT_EQ(g.window.Result.right, 1);
    EXPECT_EQ(g.window.Result.wrong, 1);
    EXPECT_EQ(g.window.Result.late, g.game.state.slowCount);
    EXPECT_FALSE(g.window.Label11.visible);
    g.child->WeiterClick();
    EXPECT_FALSE(g.window.Result.visible);

    GameDriver folder(settingsLines(30, 5, 1, 2, {2}));
    ASSERT_EQ(folder.start(), "");
    folder.tick(30);
    EXPECT_EQ(folder.window.messages, Lines{"Die Übungsszeit ist abgelaufen"});
    EXPECT_FALSE(folder.window.Result.visible);
}

} // namespace
} // namespace kalumo
