// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// One check of the teacher password against its Argon2id hash: it runs on
// the window's thread, so it must stay well below a noticeable pause.
#include "password.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

namespace {

void BM_PasswordCheck(benchmark::State& state) {
    const std::string file = "/tmp/kalumo-bench-passwort";
    std::ofstream(file) << kalumo::profiles::hashPassword("Tafel 7") << "\n";
    const kalumo::profiles::TeacherPassword password({"", file}, "");
    for (auto _ : state)
        benchmark::DoNotOptimize(password.matches("Tafel 7"));
    std::remove(file.c_str());
}
BENCHMARK(BM_PasswordCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
