// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The answer log's reader and parser as they were before they read in
// place, word for word, for answerread_test to hold the new ones to.
#include "previousread.h"

#include "answerlog.h"
#include "convert.h"
#include "pace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo {
namespace previous {

using kalumo::AnswerRecord;
using kalumo::AnswerTime;
using kalumo::LineEnds;
using kalumo::LogBound;
using kalumo::LogLine;
using kalumo::LogReading;
namespace {

// Read backwards in blocks of this size to find the part that fits the
// bounds; a log no longer than one block is simply read once.
constexpr std::uint64_t kBlock = 256 * 1024;
// Room for the lines another window appends while a log is read; what a
// writer adds beyond it belongs to the next reading.
constexpr std::uint64_t kGrowth = 1 << 20;

// Up to `n` bytes at `at`; fewer only at the end of the file. -1 with
// errno set when the read fails.
long long readAt(int file, char* into, std::uint64_t n, std::uint64_t at) {
    std::uint64_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(file, into + got, n - got, static_cast<off_t>(at + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        got += static_cast<std::uint64_t>(r);
    }
    return static_cast<long long>(got);
}

// Cuts the bytes read forwards into lines and hands them on.
class Cutter {
public:
    Cutter(LineEnds ends, std::size_t maxLine, const std::function<void(const LogLine&)>& line,
           bool dropFirst, std::uint64_t at)
        : asSaved_(ends == LineEnds::AsSaved), maxLine_(maxLine), line_(line), dropping_(dropFirst),
          lineStart_(at) {}

    void feed(const char* bytes, std::size_t n, std::uint64_t at) {
        nextLf_ = nextCr_ = kUnknown;
        std::size_t i = 0;
        if (afterCr_) {
            afterCr_ = false;
            // The LF of a CR LF split between two reads ends no further line.
            if (n > 0 && bytes[0] == '\n') {
                i = 1;
                lineStart_ = at + 1;
            }
        }
        while (i < n) {
            const std::size_t end = findBreak(bytes, i, n);
            if (!dropping_) keep(bytes + i, end - i);
            if (end == n) return;
            if (dropping_)
                dropping_ = false; // the line cut at the part's start goes
            else
                hand(true);
            std::size_t next = end + 1;
            if (asSaved_ && bytes[end] == '\r') {
                if (next == n)
                    afterCr_ = true;
                else if (bytes[next] == '\n')
                    ++next;
            }
            lineStart_ = at + next;
            i = next;
        }
    }

    // A last line without its end.
    void finish() {
        if (!dropping_ && length_ > 0) hand(false);
    }

private:
    // memchr, so that a long stretch without a line end (a sparse file's
    // zeros) is passed quickly; each byte is searched once per character.
    static std::size_t next(const char* bytes, std::size_t from, std::size_t n, char c,
                            std::size_t& found) {
        if (found == kUnknown || found < from) {
            const void* p = std::memchr(bytes + from, c, n - from);
            found =
                p != nullptr ? static_cast<std::size_t>(static_cast<const char*>(p) - bytes) : n;
        }
        return found;
    }

    std::size_t findBreak(const char* bytes, std::size_t from, std::size_t n) {
        const std::size_t lf = next(bytes, from, n, '\n', nextLf_);
        return asSaved_ ? std::min(lf, next(bytes, from, n, '\r', nextCr_)) : lf;
    }

    void keep(const char* bytes, std::size_t n) {
        if (n == 0) return;
        nul_ = nul_ || std::memchr(bytes, '\0', n) != nullptr;
        // Only as much of a long line is kept as can be handed, and its last byte.
        const std::size_t room = maxLine_ + 1 - std::min(maxLine_ + 1, text_.size());
        text_.append(bytes, std::min(n, room));
        length_ += n;
        lastByte_ = bytes[n - 1];
    }

    void hand(bool ended) {
        std::uint64_t length = length_;
        if (!asSaved_ && ended && lastByte_ == '\r') --length;
        const std::string_view text(text_.data(),
                                    static_cast<std::size_t>(std::min<std::uint64_t>(
                                        length, std::min<std::uint64_t>(maxLine_, text_.size()))));
        line_(LogLine{text, lineStart_, length > maxLine_, ended, nul_});
        text_.clear();
        length_ = 0;
        lastByte_ = 0;
        nul_ = false;
    }

    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    std::size_t nextLf_ = kUnknown; // where the chunk's next LF or CR lies, once searched
    std::size_t nextCr_ = kUnknown;
    const bool asSaved_;
    const std::size_t maxLine_;
    const std::function<void(const LogLine&)>& line_;
    bool dropping_;
    std::uint64_t lineStart_;
    std::string text_;
    std::uint64_t length_ = 0; // of the whole line, however much of it is kept
    char lastByte_ = 0;
    bool nul_ = false;
    bool afterCr_ = false;
};

} // namespace

LogReading readLogIn(int file, LineEnds ends, std::size_t maxLine, const LogBound& bound,
                     const std::function<void(const LogLine&)>& line) {
    LogReading reading;
    struct stat st {};
    if (::fstat(file, &st) != 0) {
        reading.error = errno;
        return reading;
    }
    if (!S_ISREG(st.st_mode)) {
        reading.error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return reading;
    }
    const std::uint64_t size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    const std::unique_ptr<char[]> buffer(new char[kBlock]);

    // The newest part the bounds allow, found from the end. Whatever stops
    // it, what was read is the newest part.
    std::uint64_t start = size - std::min(size, bound.bytes);
    if (size - start > kBlock) {
        const auto deadline = std::chrono::steady_clock::now() + bound.time;
        std::uint64_t at = size;
        while (at > start) {
            const std::uint64_t n = std::min(kBlock, at - start);
            const long long got = readAt(file, buffer.get(), n, at - n);
            if (got < 0) {
                reading.error = errno;
                return reading;
            }
            reading.bytesRead += static_cast<std::uint64_t>(got);
            if (static_cast<std::uint64_t>(got) < n) break; // cut shorter meanwhile
            at -= n;
            if (std::chrono::steady_clock::now() >= deadline) break;
        }
        start = at;
    }
    reading.from = start;
    reading.olderLeftOut = start > 0;

    // Forwards from the byte before the part: when that is a line end, the
    // part begins with a whole line; otherwise its first line is cut and goes.
    std::uint64_t at = start > 0 ? start - 1 : 0;
    const std::uint64_t last = size + kGrowth;
    Cutter cutter(ends, maxLine, line, start > 0, at);
    while (at < last) {
        const std::uint64_t n = std::min(kBlock, last - at);
        const long long got = readAt(file, buffer.get(), n, at);
        if (got < 0) {
            reading.error = errno;
            return reading; // the lines handed stay handed
        }
        reading.bytesRead += static_cast<std::uint64_t>(got);
        cutter.feed(buffer.get(), static_cast<std::size_t>(got), at);
        at += static_cast<std::uint64_t>(got);
        if (static_cast<std::uint64_t>(got) < n) break;
    }
    cutter.finish();
    return reading;
}

namespace {

// The log's words, written and read here only.
constexpr std::string_view kRight = "richtig";
constexpr std::string_view kWrong = "falsch";
constexpr std::string_view kLate = "zu langsam";
constexpr std::string_view kYes = "ja";
constexpr std::string_view kNo = "nein";
constexpr std::string_view kTimes = "mal";
constexpr std::string_view kDivided = "geteilt";
// A cell of a line, RFC 4180: quoted when it holds a separator or a quote.
bool nextCell(std::string_view& rest, std::string& cell, bool& more) {
    cell.clear();
    if (!rest.empty() && rest.front() == '"') {
        std::size_t i = 1;
        for (;; ++i) {
            if (i >= rest.size()) return false;
            if (rest[i] != '"') {
                cell += rest[i];
            } else if (i + 1 < rest.size() && rest[i + 1] == '"') {
                cell += '"';
                ++i;
            } else {
                break;
            }
        }
        rest.remove_prefix(i + 1);
        if (!rest.empty() && rest.front() != ';') return false;
    } else {
        const auto end = rest.find(';');
        cell.assign(rest.substr(0, end));
        if (cell.find('"') != std::string::npos) return false;
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    more = !rest.empty();
    if (more) rest.remove_prefix(1);
    return true;
}

int digits(std::string_view t, std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (i >= t.size() || t[i] < '0' || t[i] > '9') return -1;
        v = v * 10 + (t[i] - '0');
    }
    return v;
}

// What a child could have typed for the verdict: the game judges a text by
// the one conversion it uses for answers, and logs a late problem empty.
bool typedFits(std::string_view typed, AnswerRecord::Verdict verdict, int product) {
    if (verdict == AnswerRecord::Verdict::Late) return typed.empty();
    const auto number = parseInt(typed);
    return number && (*number == product) == (verdict == AnswerRecord::Verdict::Right);
}

} // namespace
std::optional<AnswerTime> answerTime(std::string_view t) {
    const int y = digits(t, 0, 4), mo = digits(t, 5, 2), d = digits(t, 8, 2);
    const int h = digits(t, 11, 2), mi = digits(t, 14, 2), s = digits(t, 17, 2);
    if (t.size() < 20 || y < 0 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 ||
        mi < 0 || mi > 59 || s < 0 || s > 60 || t[4] != '-' || t[7] != '-' || t[10] != 'T' ||
        t[13] != ':' || t[16] != ':')
        return std::nullopt;
    const std::string_view zone = t.substr(19);
    int offset = 0;
    if (zone != "Z") {
        const int oh = digits(zone, 1, 2), om = digits(zone, 4, 2);
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' || oh < 0 ||
            om < 0)
            return std::nullopt;
        offset = (zone[0] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
    }
    AnswerTime at;
    at.day = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    at.instant = at.day * 86400 + h * 3600 + mi * 60 + s - offset;
    return at;
}

std::optional<AnswerRecord> parseAnswerLine(std::string_view line) {
    // The ninth cell, the extra time, and the tenth, the operation, are
    // missing from lines written before them.
    std::string cells[10];
    bool more = true;
    int n = 0;
    while (more && n < 10) {
        if (!nextCell(line, cells[n], more)) return std::nullopt;
        ++n;
    }
    if (more || n < 8) return std::nullopt;
    const auto extra = n > 8 ? countCell(cells[8], kMaxExtraMs) : std::optional<long long>(0);
    const bool withOp = n > 9;
    if (withOp && cells[9] != kTimes && cells[9] != kDivided) return std::nullopt;
    const bool divided = withOp && cells[9] == kDivided;
    // Before the operation, only the hundred facts of 1 to 10 were asked.
    const long long least = withOp ? 0 : 1;
    const auto a = countCell(cells[1], divided ? 100 : 10);
    const auto b = countCell(cells[2], 10);
    const auto first =
        cells[6].empty() ? std::optional<long long>(-1) : countCell(cells[6], kAbsurdMs);
    const auto ms = countCell(cells[7], kAbsurdMs);
    const auto at = answerTime(cells[0]);
    const std::string& verdict = cells[4];
    // What a child types holds no control character; a line with one is damage.
    const bool typedText = std::none_of(cells[3].begin(), cells[3].end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (!typedText || !at || at->day < daysFromCivil(kFirstAnswerYear, 1, 1) || !a || !b ||
        *a < least || *b < least || (divided && (*b == 0 || *a % *b != 0 || *a / *b > 10)) ||
        !first || !ms || !extra || (verdict != kRight && verdict != kWrong && verdict != kLate) ||
        (cells[5] != kYes && cells[5] != kNo))
        return std::nullopt;
    AnswerRecord r;
    r.when = std::move(cells[0]);
    r.a = static_cast<int>(*a);
    r.b = static_cast<int>(*b);
    r.typed = std::move(cells[3]);
    r.verdict = verdict == kRight   ? AnswerRecord::Verdict::Right
                : verdict == kWrong ? AnswerRecord::Verdict::Wrong
                                    : AnswerRecord::Verdict::Late;
    r.repeat = cells[5] == kYes;
    r.firstChange = *first;
    r.answered = *ms;
    r.extraMs = *extra;
    r.op = divided ? AnswerRecord::Op::Divided : AnswerRecord::Op::Times;
    if (!typedFits(r.typed, r.verdict, resultOf(r))) return std::nullopt;
    return r;
}

std::optional<AnswerRecord> parseAnswerLine(std::string_view line, const std::tm& today) {
    auto r = parseAnswerLine(line);
    const long long tomorrow =
        daysFromCivil(today.tm_year + 1900LL, static_cast<unsigned>(today.tm_mon + 1),
                      static_cast<unsigned>(today.tm_mday)) +
        1;
    if (r && answerTime(r->when)->day > tomorrow) return std::nullopt;
    return r;
}

} // namespace previous
} // namespace kalumo
