// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The report of a class of 30 children with 2,000 games each, against just
// reading those files' bytes. Quote the ratio of the medians; the HTML's
// size is reported as a counter.
#include "childdata.h"
#include "html.h"
#include "linefile.h"
#include "tempdir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace kalumo;

// Thirty children's folders, made once for all runs.
const test::TempDir& classFolder() {
    static const auto dir = [] {
        auto d = std::make_unique<test::TempDir>();
        for (int c = 0; c < 30; ++c) {
            const std::string child = "kind" + std::to_string(c);
            std::filesystem::create_directories(d->file(child));
            std::vector<std::string> scores, games;
            for (int i = 0; i < 100; ++i)
                scores.push_back(std::to_string((i * 7 + c) % 13));
            for (int g = 0; g < 2000; ++g)
                games.push_back(std::to_string(g % 28 + 10) + ".0" + std::to_string(g % 9 + 1) +
                                ".2026 10:15:07 Uhr: Zeit: 120  //  Richtig: " +
                                std::to_string(g % 17) + "  //   Falsch: " + std::to_string(g % 5) +
                                " // zu langsam: " + std::to_string(g % 3));
            d->write(child + "/basis.lrn", test::crlf(scores));
            d->write(child + "/einstellungen.lrn",
                     test::crlf({"120", "5", "2", "2", "true", "true", "true", "false", "false",
                                 "false", "true", "false", "false", "false"}));
            d->write(child + "/resultate.txt", test::crlf(games));
        }
        return d;
    }();
    return *dir;
}

void BM_ReadBytesOnly(benchmark::State& state) {
    const auto& dir = classFolder();
    // The bytes are kept until all are read, as the report keeps what it read.
    for (auto _ : state) {
        std::vector<std::string> bytes;
        for (int c = 0; c < 30; ++c)
            for (const char* f : {"basis.lrn", "einstellungen.lrn", "resultate.txt"})
                bytes.push_back(readBytes(dir.file("kind" + std::to_string(c) + "/" + f)));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadBytesOnly)->Unit(benchmark::kMillisecond);

void BM_ReadChildrenOnly(benchmark::State& state) {
    const auto& dir = classFolder();
    for (auto _ : state) {
        std::vector<report::ChildData> children;
        for (int c = 0; c < 30; ++c)
            children.push_back(report::readChild(dir.file("kind" + std::to_string(c)), "Kind"));
        benchmark::DoNotOptimize(children.data());
    }
}
BENCHMARK(BM_ReadChildrenOnly)->Unit(benchmark::kMillisecond);

void BM_ClassReport(benchmark::State& state) {
    const auto& dir = classFolder();
    const std::tm today = test::calendar(2026, 12, 15);
    std::size_t size = 0;
    for (auto _ : state) {
        std::vector<report::ChildData> children;
        for (int c = 0; c < 30; ++c)
            children.push_back(report::readChild(dir.file("kind" + std::to_string(c)), "Kind"));
        const std::string html = report::renderReport(children, today);
        size = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["html_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ClassReport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
