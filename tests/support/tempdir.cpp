// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "tempdir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalumo::test {

namespace fs = std::filesystem;

// Gives tests a directory of their own, child processes under other user ids, and small helpers
// for dates and line endings. A TempDir creates its directory when constructed and removes it with
// its contents when destroyed. The process helpers fork, switch ids, run the body and pass its
// result back as an exit code.
TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "kalumo-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code, remove_all reports a failure here instead of throwing from the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when flushed; a file that could not be opened is caught here
    // too.
    if (!out.flush()) throw std::runtime_error("cannot write test file");
}

std::string TempDir::read(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read test file " + std::string(name));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempDir::exists(std::string_view name) const {
    return fs::exists(file(name));
}

std::vector<std::string> TempDir::entries() const {
    return entriesOf(path_);
}

std::vector<std::string> TempDir::entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list instead of an exception.
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(folder, missing))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Codes from 100 up report trouble outside the body: 100 no fork, 101 ids not switched, 102 wait
// failed, 110 plus the signal number if killed, such as 119 for signal 9. Bodies should return
// smaller values.
int asOrdinaryUser(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) return 100;
    if (pid == 0) {
        // The user id goes last, because without root the groups could no longer be changed. A
        // caller who is not root keeps its own ids.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(101);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return 102;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 110 + WTERMSIG(status);
}

// Returns while the child may still be running; hand the pid to exitCode once to collect it. A
// negative pid from a failed fork becomes 100 there.
int startAsId(unsigned uid, unsigned gid, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::umask(077);
        // Real, effective and saved ids are all set, so the body cannot switch back.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
            ::setresuid(uid, uid, uid) != 0)
            ::_exit(101);
        ::_exit(body());
    }
    return pid;
}

int exitCode(int pid) {
    if (pid < 0) return 100;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return 102;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 110 + WTERMSIG(status);
}

int asId(unsigned uid, unsigned gid, const std::function<int()>& body) {
    return exitCode(startAsId(uid, gid, body));
}

std::tm calendar(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return tm;
}

// The last line gets its ending too; an empty list gives an empty string.
std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += line + "\r\n";
    return out;
}

} // namespace kalumo::test
