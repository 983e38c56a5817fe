// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// Starts a program with firstframe preloaded and prints, on one line, the
// milliseconds from the start to its first window picture on the X server,
// the size of that picture, and the program's resident memory (KiB) once it
// has been idle for IDLE_MS; then ends it.
// Usage: frame_watch SHIM IDLE_MS PROGRAM [ARGS...]
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "Usage: frame_watch SHIM IDLE_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    int frame[2];
    if (pipe(frame) != 0) return std::perror("pipe"), 1;
    const long long start = nowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(frame[0]);
        setenv("KALUMO_FIRST_FRAME_FD", std::to_string(frame[1]).c_str(), 1);
        setenv("LD_PRELOAD", argv[1], 1);
        execv(argv[3], argv + 3);
        std::perror(argv[3]);
        _exit(127);
    }
    close(frame[1]);
    pollfd wait{frame[0], POLLIN, 0};
    char line[64] = {};
    long long at = 0;
    unsigned width = 0;
    unsigned height = 0;
    if (poll(&wait, 1, 30000) == 1 && read(frame[0], line, sizeof line - 1) > 0)
        std::sscanf(line, "%lld %u %u", &at, &width, &height);
    int status = 0;
    if (at == 0) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        std::fprintf(stderr, "frame_watch: %s showed no window\n", argv[3]);
        return 1;
    }
    usleep(static_cast<useconds_t>(std::atoi(argv[2])) * 1000);
    const long rss = residentKiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    std::printf("%.2f %ux%u %ld\n", (at - start) / 1e6, width, height, rss);
    return 0;
}
