// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "answerlog.h"

#include "errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo {

namespace {

std::string_view verdictWord(AnswerRecord::Verdict v) {
    switch (v) {
    case AnswerRecord::Verdict::Right:
        return "richtig";
    case AnswerRecord::Verdict::Wrong:
        return "falsch";
    case AnswerRecord::Verdict::Late:
        break;
    }
    return "zu langsam";
}

} // namespace

std::string csvCell(std::string_view text) {
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::string answerLine(const AnswerRecord& r) {
    std::string line = r.when;
    line.append(";").append(std::to_string(r.a));
    line.append(";").append(std::to_string(r.b));
    line.append(";").append(csvCell(r.typed));
    line.append(";").append(verdictWord(r.verdict));
    line.append(";").append(r.repeat ? "ja" : "nein");
    line.append(";").append(r.firstChange < 0 ? std::string() : std::to_string(r.firstChange));
    line.append(";").append(std::to_string(r.answered));
    return line;
}

void appendAnswers(const std::string& path, const std::vector<AnswerRecord>& records) {
    if (records.empty()) return;
    const auto fail = [&path](int error) {
        return Error("Kalumo kann „" + path + "“ nicht schreiben: " + systemReason(error) + ".");
    };
    constexpr int kFlags = O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.c_str(), kFlags);
    if (fd < 0 && errno == ENOENT) {
        // A new log takes the group's bits of its folder (a class share set
        // up for a class's group), never any for others, whatever the umask.
        const std::string folder = path.substr(0, path.find_last_of('/') + 1) + ".";
        struct stat dir {};
        const mode_t mode = ::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_IWGRP) != 0
                                ? 0660
                                : 0600;
        fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, mode);
        if (fd >= 0) ::fchmod(fd, mode);
        else if (errno == EEXIST)
            fd = ::open(path.c_str(), kFlags); // another window was quicker
    }
    if (fd < 0) throw fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw fail(EINVAL);
    }
    std::string text;
    if (st.st_size == 0) {
        text.append(kAnswerLogHeader).append("\n");
    } else {
        char last = '\n';
        // Read back, as a crash may have torn the last line mid-way.
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') text += '\n';
    }
    for (const auto& r : records)
        text.append(answerLine(r)).append("\n");
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            throw fail(error);
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !synced) throw fail(synced ? errno : error);
}

} // namespace kalumo
