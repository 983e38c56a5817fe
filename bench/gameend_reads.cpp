// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// What a game's end reads with a 1-GB answer log: the bytes the result page's
// reading takes (its read calls, as /proc/self/io's rchar counts them, and of
// those the answer log's), without the fact cache as every game's end read
// before there was one, and with it; and the save step's own reads, writes
// and time, the one that builds the cache and the next one.
//   gameend_reads [FOLDER] [GIB]
// The log is a sparse gigabyte whose newest 48 MiB are real answer lines:
// every reader reads only a log's newest part, so it reads this one as a
// real log of that length. FOLDER (default: a new one under /tmp) is removed
// afterwards.
#include "childsave.h"
#include "factcache.h"
#include "progress.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace kalumo;

struct Io {
    unsigned long long rchar = 0;
    unsigned long long wchar = 0;
};

Io io() {
    std::ifstream in("/proc/self/io");
    Io now;
    std::string key;
    unsigned long long value = 0;
    while (in >> key >> value) {
        if (key == "rchar:") now.rchar = value;
        if (key == "wchar:") now.wchar = value;
    }
    return now;
}

void fail(const std::string& what) {
    std::perror(what.c_str());
    std::exit(2);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out.flush()) fail(path);
}

// A hole of `size` less `real` bytes, then about `real` bytes of answer lines.
void writeLog(const std::string& path, unsigned long long size, unsigned long long real) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size - real)) != 0) fail(path);
    if (::lseek(fd, 0, SEEK_END) < 0) fail(path);
    std::string chunk = "\n";
    unsigned x = 12345;
    unsigned long long written = 0;
    for (int k = 0; written < real; ++k) {
        x = x * 1103515245u + 12345u;
        const int a = static_cast<int>(x >> 16) % 10 + 1;
        const int b = static_cast<int>(x >> 8) % 10 + 1;
        const int ms = 700 + static_cast<int>(x % 2900);
        const int day = 1 + (k / 4000) % 28;
        char line[128];
        const int n = std::snprintf(line, sizeof line,
                                    "2026-%02d-%02dT10:%02d:00+01:00;%d;%d;%d;richtig;nein;%d;%d;0;"
                                    "mal\n",
                                    (k / 112000) % 11 + 1, day, k % 60, a, b, a * b, ms / 3, ms);
        chunk.append(line, static_cast<std::size_t>(n));
        if (chunk.size() >= (1 << 20)) {
            if (::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size()))
                fail(path);
            written += chunk.size();
            chunk.clear();
        }
    }
    ::close(fd);
}

GameEnd aGame(const std::tm& when, int minute) {
    GameEnd game;
    for (int i = 0; i < 40; ++i) {
        AnswerRecord r;
        char at[40];
        std::snprintf(at, sizeof at, "2026-12-%02dT%02d:%02d:%02d+01:00", when.tm_mday,
                      when.tm_hour, minute, i);
        r.when = at;
        r.a = i % 10 + 1;
        r.b = i / 10 + 3;
        r.typed = std::to_string(r.a * r.b);
        r.firstChange = 300;
        r.answered = 1400;
        game.answers.push_back(r);
        game.steps.push_back({kScoreFile, (r.a % 10) * 10 + r.b % 10, +1});
    }
    game.resultsLine = childResultsLine(when, 60, 40, 0, 0);
    return game;
}

struct Timed {
    Io io;
    double ms = 0;
};

template <typename F> Timed measure(F&& f) {
    const Io before = io();
    const auto start = std::chrono::steady_clock::now();
    f();
    const auto end = std::chrono::steady_clock::now();
    const Io after = io();
    return {{after.rchar - before.rchar, after.wchar - before.wchar},
            std::chrono::duration<double, std::milli>(end - start).count()};
}

double mib(unsigned long long bytes) {
    return static_cast<double>(bytes) / (1 << 20);
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const std::string folder =
        argc > 1 ? argv[1]
                 : (fs::temp_directory_path() / ("kalumo-gameend-" + std::to_string(::getpid())))
                       .string();
    const unsigned long long gib = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    fs::create_directories(folder);
    std::string scores;
    for (int i = 0; i < 100; ++i)
        scores += "3\r\n";
    writeFile(folder + "/basis.lrn", scores);
    writeFile(
        folder + "/einstellungen.lrn",
        "60\r\n5\r\n2\r\n2\r\ntrue\r\ntrue\r\ntrue\r\ntrue\r\ntrue\r\ntrue\r\ntrue\r\ntrue\r\n"
        "true\r\ntrue\r\n");
    writeFile(folder + "/resultate.txt", "");
    writeLog(folder + "/antworten.csv", gib << 30, 48ULL << 20);

    std::tm when{};
    when.tm_year = 126;
    when.tm_mon = 11;
    when.tm_mday = 15;
    when.tm_hour = 10;
    ChildFolder child(folder);
    SaveOutcome first, second;
    const Timed build = measure([&] { first = saveGameEnd(child, aGame(when, 1), when); });
    when.tm_hour = 17; // a second game, later that day
    const Timed save = measure([&] { second = saveGameEnd(child, aGame(when, 2), when); });
    if (!first.problem.empty() || !second.problem.empty() || !second.answersFrom) {
        std::fprintf(stderr, "the games were not saved: %s %s\n", first.problem.c_str(),
                     second.problem.c_str());
        return 1;
    }
    const ResultsEntry entry = *parseResultsLine(childResultsLine(when, 60, 40, 0, 0));
    // The result page's reading, as ui/progressreader calls it.
    report::AfterGame cached, uncached;
    FactReading withCache, withoutCache;
    const Timed after = measure(
        [&] { cached = report::readAfterGame(child, entry, false, second.answersFrom, when); });
    withCache = readFactsAfterGame(child, *second.answersFrom, when);
    const auto cacheSize = fs::file_size(folder + "/" + std::string(kFactCacheFile));
    fs::remove(folder + "/" + std::string(kFactCacheFile));
    const Timed before = measure(
        [&] { uncached = report::readAfterGame(child, entry, false, second.answersFrom, when); });
    withoutCache = readFactsAfterGame(child, *second.answersFrom, when);
    const bool same = cached.progress.newlyKnown == uncached.progress.newlyKnown &&
                      cached.progress.known == uncached.progress.known &&
                      cached.progress.onTheWay == uncached.progress.onTheWay;

    std::printf("answer log: %.0f MiB (%llu GiB sparse, its newest 48 MiB answer lines)\n",
                mib(fs::file_size(folder + "/antworten.csv")), gib);
    std::printf("result page after a game's end, bytes read (rchar):\n");
    std::printf("  before (no cache, the log's newest part): %10.3f MiB, %7.1f ms "
                "(answer log %.3f MiB)\n",
                mib(before.io.rchar), before.ms, mib(withoutCache.bytesRead));
    std::printf("  after  (the fact cache):                  %10.3f MiB, %7.1f ms "
                "(answer log %.3f MiB)\n",
                mib(after.io.rchar), after.ms, mib(withCache.bytesRead));
    std::printf("  ratio before/after: %.0fx fewer bytes; same grids and newly known: %s\n",
                static_cast<double>(before.io.rchar) / static_cast<double>(after.io.rchar),
                same ? "yes" : "NO");
    std::printf("save step building the cache once:  read %8.3f MiB, wrote %7.1f KiB, %7.1f ms\n",
                mib(build.io.rchar), static_cast<double>(build.io.wchar) / 1024, build.ms);
    std::printf("save step with the cache:           read %8.3f MiB, wrote %7.1f KiB, %7.1f ms\n",
                mib(save.io.rchar), static_cast<double>(save.io.wchar) / 1024, save.ms);
    std::printf("  of which the fact cache (%s), written whole: %.1f KiB\n",
                std::string(kFactCacheFile).c_str(), static_cast<double>(cacheSize) / 1024);
    if (argc <= 1) fs::remove_all(folder);
    return same ? 0 : 1;
}
