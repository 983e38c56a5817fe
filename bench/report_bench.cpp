// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The report of a class of 30 children with 2,000 games and 20,000 answer
// times each (a year of daily practice), against just reading those files'
// bytes. Quote the ratio of the medians; the HTML's size is reported as a
// counter. Also one child whose answer log has grown to 256 MB, of which
// only the newest part within the log's bound is read: the report's time
// and the process's peak memory.
#include "childdata.h"
#include "childfolder.h"
#include "html.h"
#include "tempo.h"
#include "linefile.h"
#include "tempdir.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace kalumo;

constexpr const char* kFiles[] = {"basis.lrn", "einstellungen.lrn", "resultate.txt",
                                  "antworten.csv"};

// `count` answers over about a year, slower for larger products.
std::string answerLog(int count, int seed) {
    std::string log = "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort\n";
    unsigned x = static_cast<unsigned>(seed) * 2654435761u + 1;
    for (int k = 0; k < count; ++k) {
        x = x * 1103515245u + 12345u;
        const int a = static_cast<int>(x >> 16) % 10 + 1;
        const int b = static_cast<int>(x >> 8) % 10 + 1;
        const int ms = 700 + a * b * 40 + static_cast<int>(x % 900);
        const bool right = x % 7 != 0;
        const int day = k / 60;
        char line[128];
        std::snprintf(line, sizeof line, "2026-%02d-%02dT10:%02d:00+01:00;%d;%d;%d;%s;nein;%d;%d\n",
                      day / 28 % 12 + 1, day % 28 + 1, k % 60, a, b, right ? a * b : a * b + 1,
                      right ? "richtig" : "falsch", ms / 3, ms);
        log += line;
    }
    return log;
}

// After the last answer of answerLog.
const std::tm kToday = test::calendar(2027, 1, 15);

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
            d->write(child + "/antworten.csv", answerLog(20000, c));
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
            for (const char* f : kFiles)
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
            children.push_back(
                report::readChild(dir.file("kind" + std::to_string(c)), "Kind", kToday));
        benchmark::DoNotOptimize(children.data());
    }
}
BENCHMARK(BM_ReadChildrenOnly)->Unit(benchmark::kMillisecond);

void BM_ClassReport(benchmark::State& state) {
    const auto& dir = classFolder();
    std::size_t size = 0;
    for (auto _ : state) {
        std::vector<report::ChildData> children;
        for (int c = 0; c < 30; ++c)
            children.push_back(
                report::readChild(dir.file("kind" + std::to_string(c)), "Kind", kToday));
        const std::string html = report::renderReport(children, kToday);
        size = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["html_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ClassReport)->Unit(benchmark::kMillisecond);

// A log a broken or hostile writer let grow: read in pieces, kept per fact.
void BM_HugeAnswerLog(benchmark::State& state) {
    static const auto dir = [] {
        auto d = std::make_unique<test::TempDir>();
        std::ofstream out(d->file("antworten.csv"), std::ios::binary);
        const std::string block = answerLog(100000, 1);
        for (std::size_t written = 0; written < (256u << 20); written += block.size())
            out << block;
        return d;
    }();
    long long lines = 0;
    for (auto _ : state) {
        const auto answers = report::readAnswers(ChildFolder(dir->path()), kToday);
        lines = answers.lines;
        benchmark::DoNotOptimize(answers.facts.data());
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HugeAnswerLog)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
