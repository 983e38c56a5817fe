// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The game's handlers against the one-second tick they must fit in.
// Run: build/bench/engine_bench
#include "convert.h"
#include "driver.h"

#include <benchmark/benchmark.h>

namespace kalumo {
namespace {

using test::GameDriver;
using test::settingsLines;

const auto kAllRows = settingsLines(600, 20, 5, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});

// A tick in which no check fires: the counters are put back where they
// cannot meet their settings, which costs a few stores.
void BM_TickWithoutCheck(benchmark::State& bench) {
    GameDriver g(kAllRows);
    g.start();
    auto& s = g.game.state;
    for (auto _ : bench) {
        s.elapsedSeconds = s.questionSeconds = 0;
        s.feedbackSeconds = kFeedbackParked;
        s.correctionSeconds = kCorrectionParked;
        g.game.Timer1Timer();
    }
}
BENCHMARK(BM_TickWithoutCheck);

// The tick that ends a verdict and draws the next problem.
void BM_TickDrawingTheNextProblem(benchmark::State& bench) {
    GameDriver g(kAllRows);
    g.start();
    auto& s = g.game.state;
    for (auto _ : bench) {
        s.elapsedSeconds = 0;
        s.feedbackSeconds = s.feedbackTime - 1;
        g.game.Timer1Timer();
    }
}
BENCHMARK(BM_TickDrawingTheNextProblem);

// Enter with the right product: judging, raising the score and the scan.
void BM_RightAnswer(benchmark::State& bench) {
    GameDriver g(kAllRows);
    g.start();
    const std::string right = intToText(g.product());
    for (auto _ : bench) {
        g.window.Edit1.enabled = true;
        g.window.Edit1.text = right;
        g.game.Edit1KeyDown(kEnter);
    }
}
BENCHMARK(BM_RightAnswer);

// A whole 600-second game answered right at every problem, with the start's
// reads and the end's writes of the score file and the results log.
void BM_WholeGame(benchmark::State& bench) {
    GameDriver g(kAllRows);
    for (auto _ : bench) {
        g.start();
        while (g.window.timerOn()) {
            if (g.window.Edit1.enabled) g.answerRight();
            g.tick();
        }
        g.dir.write(kResultsFile, ""); // keep the log from growing across runs
    }
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kalumo

BENCHMARK_MAIN();
