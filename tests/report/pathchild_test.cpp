// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childfolder.h"
#include "driver.h"
#include "facts.h"
#include "game.h"
#include "pace.h"
#include "pathfile.h"
#include "pathreport.h"
#include "tempdir.h"
#include "testpassword.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace kalumo {
namespace {

using namespace std::chrono;

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

// A child on the learning path, played through the real game in a child's
// folder on the supplied clock: the answer log, the save step and
// lernweg.txt are the real ones, and "sicher" is the report's rule.
class PathChild {
public:
    PathChild()
        : driver_(test::settingsLines(120, 5, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
                  std::vector<std::string>(100, "0"), true),
          dir(driver_.dir), window(driver_.window), clock(driver_.clock),
          folder_(std::make_shared<ChildFolder>(dir.path(), test::kStartingFiles)) {
        dir.write(kPathFile, startingPathBytes());
    }

private:
    test::GameDriver driver_;

public:
    test::TempDir& dir;
    test::FakeWindow& window;
    test::FakeClock& clock;

    // Day `day` (from 0) at `hour`, universal time.
    void at(int day, int hour) {
        clock.time = system_clock::time_point(seconds(kFirstDay + day * 86400LL + hour * 3600LL));
    }

    // One game: every problem answered after 1.5 s, right except each tenth.
    // Returns the facts it asked.
    std::vector<Fact> play() {
        std::vector<Fact> asked;
        driver_.game.Button3Click();
        EXPECT_TRUE(window.messages.empty()) << window.messages.back();
        while (!driver_.game.state.gameOver) {
            if (window.Edit1.enabled) {
                asked.push_back(current());
                pass(milliseconds(1500));
                const bool right = ++answers_ % 10 != 0;
                window.Edit1.text = std::to_string(driver_.game.state.product + (right ? 0 : 1));
                driver_.game.Edit1KeyDown(kEnter);
            }
            pass(milliseconds(1000));
            driver_.game.Timer1Timer();
        }
        driver_.child->WeiterClick();
        return asked;
    }

    PathRecord path() const { return *readPath(*folder_); }
    // As the report reads the log, apart from the cache the game reads.
    PathMarks marks() const {
        return report::pathMarksOf(report::readAnswers(*folder_, localTime(clock.time)));
    }

private:
    // 4 January 2027, 00:00 universal time.
    static constexpr long long kFirstDay = 1799020800;

    Fact current() const {
        const std::string sign = window.Sign;
        const int a = driver_.game.state.factorA, b = driver_.game.state.factorB;
        if (a == 0 || (b == 0 && sign != ":")) {
            for (int line = 0; line < kZeroFacts; ++line)
                if (operationOf({Kind::Zero, line}) ==
                    Operation{a, sign == ":" ? Operation::Op::Divided : Operation::Op::Times, b,
                              driver_.game.state.product})
                    return {Kind::Zero, line};
        }
        if (sign == ":") return *factOf({a, Operation::Op::Divided, b, driver_.game.state.product});
        return {Kind::Times, factIndex(a, b)};
    }

    void pass(milliseconds ms) {
        clock.time += ms;
        clock.steady += ms;
    }

    std::shared_ptr<ChildFolder> folder_;
    long long answers_ = 0;
};

class PathChildTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

// Two 120-s games a day, 90 % right within 3 s: the child reaches the last
// stage within 30 days, never meets more than 4 new facts in a game, meets
// nothing beyond the stages open, and no stage opens on the first day.
TEST_F(PathChildTest, ThirtyDaysReachTheLastStageFourNewFactsAtATime) {
    PathChild child;
    int reachedOnDay = -1;
    for (int day = 0; day < 30 && reachedOnDay < 0; ++day)
        for (int hour : {8, 15}) {
            child.at(day, hour);
            const PathMarks before = child.marks();
            const int open = std::max(child.path().stagesReached(), 1);
            const std::vector<Fact> asked = child.play();
            ASSERT_GT(asked.size(), 20u) << "day " << day;
            std::set<int> fresh;
            for (const Fact& f : asked) {
                ASSERT_EQ(f.kind, Kind::Times) << "no other kind chosen";
                EXPECT_LE(stageOf(f), open) << "day " << day;
                if (!before[0].everRight[at(f.line)]) fresh.insert(f.line);
            }
            EXPECT_LE(fresh.size(), 4u) << "day " << day << " " << hour << " h";
            if (day == 0 && hour == 8) {
                EXPECT_EQ(fresh.size(), 4u) << "a first game asks 4";
            }
            if (day == 0) {
                EXPECT_EQ(child.path().stagesReached(), 1) << "not on the first day";
            }
            if (child.path().stagesReached() == kStages && reachedOnDay < 0) reachedOnDay = day;
        }
    EXPECT_GE(reachedOnDay, 1);
    const PathRecord path = child.path();
    ASSERT_EQ(path.stagesReached(), kStages);
    for (std::size_t s = 1; s < path.reached.size(); ++s)
        EXPECT_GE(path.reached[s], path.reached[s - 1]);
    EXPECT_GT(path.reached[1], path.reached[0]) << "Stufe 2 after the first day";
    std::cout << "Stufe 5 on day " << reachedOnDay + 1 << ": ";
    for (long long d : path.reached)
        std::cout << dayText(d) << " ";
    std::cout << "\n";
}

} // namespace
} // namespace kalumo
