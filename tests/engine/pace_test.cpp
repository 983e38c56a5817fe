// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A child's extra time in the game: the warm-up that measures it, when it
// runs, and the late verdict that waits for it.

#include "driver.h"
#include "gamelog.h"
#include "linefile.h"
#include "warmup.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kalumo {
namespace {

using namespace std::chrono_literals;
using test::GameDriver;
using test::settingsLines;
using Lines = std::vector<std::string>;

// The fake clock's day, 24 June 2004 (the engine tests run in UTC).
const long long kToday = daysFromCivil(2004, 6, 24);

std::string paceFile(int ms, const std::string& day, const std::string& mode) {
    return ms < 0 ? "" : std::to_string(ms) + "\r\n" + day + "\r\n" + mode + "\r\n";
}

TEST(WarmUpTest, TheMedianLessAQuickTypistsTimeWithinZeroAndTenSeconds) {
    const struct {
        std::vector<long long> times;
        int extra;
    } cases[] = {
        {{1500, 1500, 1500, 1500, 1500}, 0},
        {{900, 1000, 1100, 1200, 1300}, 0}, // quicker than the floor: none
        {{3000, 3100, 2900, 3300, 2800}, 1500},
        {{1000, 9000, 3500, 2000, 60000}, 2000}, // one slip or pause does not count
        {{3500, 3500, 3500, 3500, 3500}, 2000},
        {{11400, 11500, 11600, 12000, 11000}, 10000}, // capped
        {{20000, 20000, 20000, 20000, 20000}, 10000},
        {{11499, 11499, 11499, 11499, 11499}, 9999},
        {{2000, 4000}, 1500}, // two: their mean
        {{}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extraFromWarmUp(c.times), c.extra) << ::testing::PrintToString(c.times);
}

TEST(WarmUpTest, ItRunsWhenTheTeacherChoseToMeasureAndNothingRecentIsKnown) {
    using Mode = Pace::Mode;
    const struct {
        const char* name;
        std::optional<Pace> pace;
        bool due;
    } cases[] = {
        {"no file", std::nullopt, false},
        {"not measured yet", Pace{0, std::nullopt, Mode::Measure}, true},
        {"measured today", Pace{800, kToday, Mode::Measure}, false},
        {"7 days old", Pace{800, kToday - 7, Mode::Measure}, false},
        {"8 days old", Pace{800, kToday - 8, Mode::Measure}, true},
        {"a year old", Pace{800, kToday - 365, Mode::Measure}, true},
        {"tomorrow", Pace{800, kToday + 1, Mode::Measure}, true},
        {"fixed, long ago", Pace{800, kToday - 100, Mode::Fixed}, false},
        {"fixed, never dated", Pace{0, std::nullopt, Mode::Fixed}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(warmUpDue(c.pace, kToday), c.due) << c.name;
}

// The late verdict comes the extra time later, in whole ticks rounded up;
// without the file, and always in the program started in a folder, as before.
TEST(PaceGameTest, TheLateVerdictWaitsTheExtraTimeRoundedUp) {
    const struct {
        const char* name;
        int answerTime;
        std::string file;
        bool child;
        int lateAt;
    } cases[] = {
        {"2 s extra", 8, paceFile(2000, "2004-06-24", "fest"), true, 10},
        {"1.2 s extra is 2 s of clock", 8, paceFile(1200, "2004-06-24", "fest"), true, 10},
        {"1 s extra", 5, paceFile(1000, "2004-06-20", "messen"), true, 6},
        {"10 s extra", 5, paceFile(10000, "2004-06-24", "fest"), true, 15},
        {"no extra", 8, paceFile(0, "2004-06-24", "fest"), true, 8},
        {"no file", 8, "", true, 8},
        {"a damaged file", 8, paceFile(99000, "2004-06-24", "fest"), true, 8},
        {"the program started in a folder", 8, paceFile(2000, "2004-06-24", "fest"), false, 8},
    };
    for (const auto& c : cases) {
        GameDriver g(settingsLines(60, c.answerTime, 1, 1, {3}), Lines(100, "0"), c.child);
        if (!c.file.empty()) g.dir.write(kPaceFile, c.file);
        ASSERT_EQ(g.start(), "") << c.name;
        ASSERT_FALSE(g.warmingUp()) << c.name;
        g.tick(c.lateAt - 1);
        EXPECT_EQ(g.game.state.slowCount, 0) << c.name << ": late too early";
        g.tick();
        EXPECT_EQ(g.game.state.slowCount, 1) << c.name << ": not late at " << c.lateAt << " s";
    }
}

int shownNumber(const GameDriver& g) {
    const std::string& text = g.window.WarmUp.text;
    EXPECT_TRUE(text.starts_with("Zum Aufwärmen: ")) << text;
    return std::stoi(text.substr(text.rfind(' ') + 1));
}

// Five numbers typed where a problem stands; then the game, which gives the
// measured time and logs it with every answer. Nothing of the warm-up is
// logged or scored.
TEST(PaceGameTest, AWarmUpBeforeTheGameMeasuresTheExtraTime) {
    GameDriver g(settingsLines(30, 5, 1, 1, {3}), Lines(100, "0"), true);
    g.dir.write(kPaceFile, paceFile(0, "", "messen"));
    ASSERT_EQ(g.start(), "");
    ASSERT_TRUE(g.warmingUp());
    EXPECT_TRUE(g.window.WarmUp.visible);
    EXPECT_FALSE(g.window.timerOn()) << "the game's time does not run yet";
    EXPECT_TRUE(g.window.Edit1.enabled);
    EXPECT_EQ(g.window.events.back(), "focus Edit1");
    EXPECT_TRUE(g.window.lfa1.text.empty() && g.window.lfa2.text.empty());
    EXPECT_FALSE(g.window.Button2.enabled);

    const long long times[] = {2600, 3400, 3100, 9000, 2900}; // median 3100
    std::vector<int> numbers;
    for (long long ms : times) {
        const int shown = shownNumber(g);
        numbers.push_back(shown);
        EXPECT_GE(shown, 12);
        EXPECT_LE(shown, 99);
        g.clock.steady += std::chrono::milliseconds(ms / 2);
        ASSERT_EQ(g.answer(std::to_string(shown + 1)), "");
        EXPECT_EQ(g.window.Slip.text, "Tippe " + std::to_string(shown) + " ein.");
        EXPECT_EQ(shownNumber(g), shown) << "a wrong number is typed again";
        g.clock.steady += std::chrono::milliseconds(ms - ms / 2);
        ASSERT_EQ(g.answer(std::to_string(shown)), "");
    }
    EXPECT_NE(numbers[0], numbers[1]);
    EXPECT_FALSE(g.warmingUp());
    EXPECT_FALSE(g.window.WarmUp.visible);
    EXPECT_FALSE(g.window.Slip.visible);
    EXPECT_TRUE(g.window.timerOn()) << "the game follows at once";
    EXPECT_TRUE(g.window.lfa1.text == "3" || g.window.lfa2.text == "3");
    EXPECT_EQ(g.child->extraMs(), 1600);
    EXPECT_EQ(g.dir.read(kPaceFile), "1600\r\n2004-06-24\r\nmessen\r\n");
    EXPECT_FALSE(std::filesystem::exists(g.dir.file(kAnswerLogFile)));

    g.tick(6); // 5 s and 2 s of extra time: late at the 7th tick
    EXPECT_EQ(g.game.state.slowCount, 0);
    g.tick();
    EXPECT_EQ(g.game.state.slowCount, 1);
    g.tick(2); // the correction's time
    ASSERT_TRUE(g.window.Edit1.enabled);
    ASSERT_EQ(g.answerRight(), "");
    g.tick(30);
    ASSERT_TRUE(g.window.Result.visible);
    const Lines log = g.fileLines(kAnswerLogFile);
    const auto& st = g.game.state;
    ASSERT_EQ(st.correctCount, 1);
    ASSERT_EQ(log.size(), 1u + st.correctCount + st.wrongCount + st.slowCount)
        << "the header and the game's answers, no warm-up";
    EXPECT_EQ(log[0], kAnswerLogHeader);
    for (std::size_t i = 1; i < log.size(); ++i) {
        EXPECT_TRUE(log[i].ends_with(";1600;mal")) << log[i];
        const auto answer = parseAnswerLine(log[i]);
        ASSERT_TRUE(answer) << log[i];
        EXPECT_TRUE(answer->a == 3 || answer->b == 3) << "a problem of row 3: " << log[i];
    }
    const Lines records = readLines(g.dir.file(kGameLogFile));
    ASSERT_EQ(records.size(), 2u);
    const auto record = parseGameRecordLine(records[1]);
    ASSERT_TRUE(record) << records[1];
    EXPECT_EQ(record->extraMs, 1600) << "the game's record names the extra time it was played with";
    const Lines scores = g.fileLines(kScoreFile);
    int changed = 0;
    for (const auto& s : scores)
        changed += s != "0";
    EXPECT_EQ(changed, 1) << "only the game's right answer raised a score";

    // Measured today: the next game starts at once.
    ASSERT_EQ(g.start(), "");
    EXPECT_FALSE(g.warmingUp());
    EXPECT_EQ(g.child->extraMs(), 1600);
}

// Enter on a text that is no number says so; the time of the number runs on.
TEST(PaceGameTest, AWarmUpNumberIsTimedFromItsShowingToItsOwnEnter) {
    GameDriver g(settingsLines(30, 5, 1, 1, {3}), Lines(100, "0"), true);
    g.dir.write(kPaceFile, paceFile(700, "2004-06-10", "messen")); // 14 days old
    ASSERT_EQ(g.start(), "");
    ASSERT_TRUE(g.warmingUp());
    for (int i = 0; i < kWarmUpItems; ++i) {
        g.clock.steady += 2s;
        ASSERT_EQ(g.answer("x"), "");
        EXPECT_EQ(g.window.Slip.text, "Bitte nur Ziffern eingeben.");
        g.clock.steady += 2500ms;
        ASSERT_EQ(g.answer(std::to_string(shownNumber(g))), "");
    }
    EXPECT_EQ(g.child->extraMs(), 3000);
    EXPECT_EQ(g.dir.read(kPaceFile), "3000\r\n2004-06-24\r\nmessen\r\n");
}

} // namespace
} // namespace kalumo
