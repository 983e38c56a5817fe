// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// `kalumo --report` end to end at a school's scale, against reading the
// same files with read(2) in this process: the median of interleaved runs
// of each, warm cache, and the ratio of the medians; then the report's peak
// memory (its VmHWM, as wait4 tells the child's maxrss).
//   report_scale KALUMO CHILDREN ANSWERS [RUNS]
// The folders are made in a temporary folder and removed afterwards; every
// child holds the same year of practice, which the report cannot know.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kFiles[] = {"basis.lrn", "einstellungen.lrn", "resultate.txt",
                                  "antworten.csv"};

// `count` answers over a year, written to `path` a piece at a time: this
// process stays small, so that the report's peak memory shows (see main).
void writeAnswerLog(const std::string& path, int count) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::perror(path.c_str());
        std::exit(2);
    }
    std::fputs("zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art\n",
               out);
    unsigned x = 12345;
    for (int k = 0; k < count; ++k) {
        x = x * 1103515245u + 12345u;
        const int a = static_cast<int>(x >> 16) % 10 + 1;
        const int b = static_cast<int>(x >> 8) % 10 + 1;
        const int ms = 700 + a * b * 40 + static_cast<int>(x % 900);
        const bool right = x % 7 != 0;
        const int day = k * 365 / count;
        std::fprintf(out, "2026-%02d-%02dT10:%02d:00+01:00;%d;%d;%d;%s;nein;%d;%d;0;mal\n",
                     day / 31 % 12 + 1, day % 28 + 1, k % 60, a, b, right ? a * b : a * b + 1,
                     right ? "richtig" : "falsch", ms / 3, ms);
    }
    if (std::fclose(out) != 0) {
        std::perror(path.c_str());
        std::exit(2);
    }
}

void writeFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::perror(path.c_str());
        std::exit(2);
    }
    ::close(fd);
}

std::vector<std::string> makeClass(const std::string& root, int children, int answers) {
    std::string scores, games;
    for (int i = 0; i < 100; ++i)
        scores += std::to_string(i * 7 % 13) + "\r\n";
    for (int g = 0; g < answers / 100; ++g)
        games += std::to_string(g % 28 + 1) + ".0" + std::to_string(g % 9 + 1) +
                 ".2026 10:15:07 Uhr: Zeit: 120  //  Richtig: " + std::to_string(g % 17) +
                 "  //   Falsch: " + std::to_string(g % 5) +
                 " // zu langsam: " + std::to_string(g % 3) + "\r\n";
    const std::string settings =
        "120\r\n5\r\n2\r\n2\r\ntrue\r\ntrue\r\ntrue\r\nfalse\r\nfalse\r\nfalse\r\ntrue\r\nfalse\r\n"
        "false\r\nfalse\r\n";
    std::vector<std::string> folders;
    for (int c = 0; c < children; ++c) {
        const std::string d = root + "/kind" + std::to_string(c);
        std::filesystem::create_directory(d);
        writeFile(d + "/basis.lrn", scores);
        writeFile(d + "/einstellungen.lrn", settings);
        writeFile(d + "/resultate.txt", games);
        if (c == 0)
            writeAnswerLog(d + "/antworten.csv", answers);
        else
            std::filesystem::copy_file(folders.front() + "/antworten.csv", d + "/antworten.csv");
        folders.push_back(d);
    }
    return folders;
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Every byte of the children's files, through a buffer of 1 MiB.
double readBytes(const std::vector<std::string>& folders) {
    static std::vector<char> buffer(1 << 20);
    const auto start = std::chrono::steady_clock::now();
    unsigned long long total = 0;
    for (const auto& d : folders)
        for (const char* f : kFiles) {
            const int fd = ::open((d + "/" + f).c_str(), O_RDONLY);
            for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
                total += static_cast<unsigned long long>(n);
            ::close(fd);
        }
    const double s = seconds(std::chrono::steady_clock::now() - start);
    if (total == 0) std::exit(2);
    return s;
}

// The same, each file into memory of its own, all kept until every one is
// read, as a program that reads its input before working on it.
double readBytesKept(const std::vector<std::string>& folders) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> kept;
    for (const auto& d : folders)
        for (const char* f : kFiles) {
            const int fd = ::open((d + "/" + f).c_str(), O_RDONLY);
            struct stat st {};
            ::fstat(fd, &st);
            std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
            std::size_t size = 0;
            for (ssize_t n; size < bytes.size() &&
                            (n = ::read(fd, bytes.data() + size, bytes.size() - size)) > 0;)
                size += static_cast<std::size_t>(n);
            bytes.resize(size);
            ::close(fd);
            kept.push_back(std::move(bytes));
        }
    const double s = seconds(std::chrono::steady_clock::now() - start);
    if (kept.empty() || kept.back().empty()) std::exit(2);
    return s;
}

// The report's time and its peak memory in KiB.
std::pair<double, long> report(const std::string& kalumo, const std::vector<std::string>& folders,
                               const std::string& output) {
    std::vector<std::string> args{kalumo};
    if (folders.empty()) {
        args.push_back("--version"); // the floor: starting the program
    } else {
        args.push_back("--report");
        args.insert(args.end(), folders.begin(), folders.end());
        args.push_back("--output");
        args.push_back(output);
    }
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, kalumo.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const double s = seconds(std::chrono::steady_clock::now() - start);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        std::fprintf(stderr, "kalumo --report failed (%d)\n", status);
        std::exit(2);
    }
    return {s, usage.ru_maxrss};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s KALUMO CHILDREN ANSWERS [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string kalumo = argv[1];
    const int children = std::atoi(argv[2]);
    const int answers = std::atoi(argv[3]);
    const int runs = argc > 4 ? std::atoi(argv[4]) : 7;
    char tmpl[] = "/tmp/kalumo-scale-XXXXXX";
    const std::string root = ::mkdtemp(tmpl);
    const auto folders = makeClass(root, children, answers);
    const std::string output = root + "/bericht.html";
    // The peak memory first: a spawned child's maxrss includes what this
    // process held when it spawned it, which is least now.
    rusage self{};
    ::getrusage(RUSAGE_SELF, &self);
    const long peak = report(kalumo, folders, output).second;
    readBytes(folders);
    std::vector<double> reports, reads, keptReads, starts;
    for (int r = 0; r < runs; ++r) {
        reports.push_back(report(kalumo, folders, output).first);
        reads.push_back(readBytes(folders));
        keptReads.push_back(readBytesKept(folders));
        starts.push_back(report(kalumo, {}, output).first);
    }
    const double mr = median(reports), mb = median(reads), mk = median(keptReads);
    std::printf("%d children x %d answers, %d runs: report %.4f s; read(2) through one buffer "
                "%.4f s, ratio %.2f; read(2) each file kept %.4f s, ratio %.2f; "
                "report peak memory %.1f MiB (this process held %.1f MiB); HTML %.1f MB; "
                "kalumo --version %.4f s\n",
                children, answers, runs, mr, mb, mr / mb, mk, mr / mk,
                static_cast<double>(peak) / 1024.0, static_cast<double>(self.ru_maxrss) / 1024.0,
                static_cast<double>(std::filesystem::file_size(output)) / 1e6, median(starts));
    std::filesystem::remove_all(root);
    return 0;
}
