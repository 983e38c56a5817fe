// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo::test {

// A fresh directory under the system's temporary folder, removed with all its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const;

    void write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;
    bool exists(std::string_view name) const;
    // Every entry of the directory, hidden ones included, sorted.
    std::vector<std::string> entries() const;
    // The same for any folder; none when it is missing.
    static std::vector<std::string> entriesOf(const std::string& folder);

private:
    std::string path_;
};

// Runs `body` in a child process as an ordinary user (as nobody when the
// tests run as root, where permissions would not apply) and returns its
// exit code; a crash or a failed fork is reported as 100 and above.
int asOrdinaryUser(const std::function<int()>& body);

// Runs `body` in a child process with ids of its own, as a second account
// (no further groups, the private umask 077 of a pupil's login), and
// returns its exit code; 100 and above when it could not switch or crashed.
// Switching ids needs root; startAsId does not wait (see exitCode).
int asId(unsigned uid, unsigned gid, const std::function<int()>& body);
int startAsId(unsigned uid, unsigned gid, const std::function<int()>& body);
// The exit code of a process started above, as asId gives it.
int exitCode(int pid);

// A calendar time, for code that takes the date from its caller.
std::tm calendar(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);

// Lines joined with CR LF after each, as the program saves them.
std::string crlf(const std::vector<std::string>& lines);

} // namespace kalumo::test
