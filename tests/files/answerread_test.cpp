// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The answer log's reader against the one it replaced, kept here as it was:
// for logs with every kind of damage, at every bound, the same lines at the
// same offsets, the same records and the same counts.
#include "answerlog.h"
#include "convert.h"
#include "fd.h"
#include "logread.h"
#include "pace.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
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

namespace {

const std::tm kToday = test::calendar(2026, 12, 15);
constexpr const char* kHeader =
    "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art";

// Lines of every kind the log may hold, sound and damaged.
std::vector<std::string> kinds() {
    return {
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00Z;3;4;12;richtig;nein;;900;0;mal",
        "2026-12-14T09:00:00-05:30;42;7;6;richtig;ja;1;900;200;geteilt",
        "2026-12-14T09:00:00+01:00;0;7;0;richtig;nein;1;900;0;geteilt",
        "2026-12-14T09:00:00+01:00;0;7;1;falsch;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;7;0;;zu langsam;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;300;900",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;300;900;0",
        "2026-12-14T09:00:00+01:00;0;4;0;richtig;nein;300;900",
        "2026-12-14T09:00:00+01:00;3;4;\"12\";richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;\"1\"\"2\";falsch;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;\"1;2\";falsch;nein;1;900;0;mal",
        "\"2026-12-14T09:00:00+01:00\";\"3\";4;12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;\"12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;\"12\"x;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;1\"2;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4; 12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;0x0c;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;012;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;+12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;-12;falsch;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;$c;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;X;falsch;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;0000000012;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;4294967308;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;12\t;richtig;nein;1;900;0;mal",
        std::string("2026-12-14T09:00:00+01:00;3;4;1\0"
                    "2;richtig;nein;1;900;0;mal",
                    58),
        std::string("2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal\0", 58),
        "2026-12-16T23:59:59+01:00;3;4;12;richtig;nein;1;900;0;mal",
        "2026-12-17T00:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal",
        "1999-12-31T23:59:59+01:00;3;4;12;richtig;nein;1;900;0;mal",
        "2000-01-01T00:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal",
        "2026-13-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal",
        "2026-12-32T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal",
        "2026-12-14T24:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:60:00+01:00;3;4;12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:60+01:00;3;4;12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:61+01:00;3;4;12;richtig;nein;1;900;0;mal",
        "2026-12-14 09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+0100;3;4;12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:0;3;4;12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00*01:00;3;4;12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00ZZ;3;4;12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00;3;4;12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;600000;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;600001;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;" + std::to_string(kMaxExtraMs) +
            ";mal",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;" + std::to_string(kMaxExtraMs + 1) +
            ";mal",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal;",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal;x",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;Mal",
        "2026-12-14T09:00:00+01:00;3;4;12;Richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;vielleicht;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;13;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;12;falsch;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;12;zu langsam;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;11;4;44;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;43;7;6;richtig;nein;1;900;0;geteilt",
        "2026-12-14T09:00:00+01:00;77;7;11;richtig;nein;1;900;0;geteilt",
        "2026-12-14T09:00:00+01:00;7;0;0;richtig;nein;1;900;0;geteilt",
        "2026-12-14T09:00:00+01:00;-3;4;-12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;0003;4;12;richtig;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;0000000900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;x;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;0",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1",
        "2026-12-14T09:00:00+01:00",
        "",
        ";;;;;;;;;",
        kHeader,
        "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort",
        "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal\r",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig\r;nein;1;900;0;mal",
        "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal" + std::string(600, ' '),
        "ä€\xff\xfe;3;4;12;richtig;nein;1;900;0;mal",
    };
}

// A log of `count` lines drawn from kinds(), mostly sound ones, with the
// line ends a damaged file may have; `seed` varies it.
std::string log(std::size_t count, unsigned seed) {
    const auto all = kinds();
    std::string bytes = std::string(kHeader) + "\n";
    unsigned x = seed;
    for (std::size_t i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        const std::size_t pick = (x >> 16) % 4 == 0 ? (x >> 4) % all.size() : (x >> 8) % 3;
        bytes += all[pick];
        const unsigned end = (x >> 12) % 23;
        bytes += end == 0 ? "\r\n" : end == 1 ? "\r" : end == 2 ? "\n\n" : "\n";
        if ((x >> 20) % 5000 == 0) bytes += std::string(300000, 'x') + "\n"; // a line of blocks
        if ((x >> 20) % 7000 == 1) bytes += std::string(1000, '\0');
    }
    return bytes;
}

struct Read {
    std::vector<std::tuple<std::string, std::uint64_t, bool, bool, bool>> lines;
    LogReading reading;
};

template <typename Reader>
Read readWith(Reader reader, const std::string& path, LineEnds ends, std::size_t maxLine,
              const LogBound& bound) {
    Read r;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    r.reading = reader(fd.get(), ends, maxLine, bound, [&](const LogLine& l) {
        r.lines.emplace_back(std::string(l.text), l.offset, l.tooLong, l.ended, l.nul);
    });
    return r;
}

void expectSameRecord(const std::optional<AnswerRecord>& was, const std::optional<AnswerRecord>& is,
                      std::string_view line) {
    ASSERT_EQ(was.has_value(), is.has_value()) << line;
    if (!was) return;
    EXPECT_EQ(was->when, is->when) << line;
    EXPECT_EQ(was->a, is->a) << line;
    EXPECT_EQ(was->b, is->b) << line;
    EXPECT_EQ(was->typed, is->typed) << line;
    EXPECT_EQ(was->verdict, is->verdict) << line;
    EXPECT_EQ(was->repeat, is->repeat) << line;
    EXPECT_EQ(was->firstChange, is->firstChange) << line;
    EXPECT_EQ(was->answered, is->answered) << line;
    EXPECT_EQ(was->extraMs, is->extraMs) << line;
    EXPECT_EQ(was->op, is->op) << line;
}

TEST(AnswerReadTest, EveryKindOfLineIsParsedAsBefore) {
    int taken = 0;
    for (const auto& line : kinds()) {
        SCOPED_TRACE(line);
        expectSameRecord(previous::parseAnswerLine(line), parseAnswerLine(line), line);
        const auto was = previous::parseAnswerLine(line, kToday);
        expectSameRecord(was, parseAnswerLine(line, kToday), line);
        // In place: the same record, its time read with it.
        AnswerScratch scratch;
        AnswerView view;
        ASSERT_EQ(parseAnswerLine(line, view, scratch, lastAnswerDay(kToday)), was.has_value());
        if (!was) continue;
        ++taken;
        EXPECT_EQ(view.when, was->when);
        EXPECT_EQ(view.typed, was->typed);
        EXPECT_EQ(view.at.instant, previous::answerTime(was->when)->instant);
        EXPECT_EQ(view.at.day, previous::answerTime(was->when)->day);
        EXPECT_EQ(view.answered - view.extraMs, was->answered - was->extraMs);
    }
    EXPECT_GE(taken, 10) << "the table holds sound lines too";
    for (const auto& line : kinds()) {
        const std::string time = line.substr(0, line.find(';'));
        const auto was = previous::answerTime(time), is = answerTime(time);
        ASSERT_EQ(was.has_value(), is.has_value()) << time;
        if (was) {
            EXPECT_EQ(std::make_pair(was->day, was->instant), std::make_pair(is->day, is->instant));
        }
    }
}

TEST(AnswerReadTest, EveryLogIsReadAsBeforeAtEveryBound) {
    test::TempDir dir;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> logs{
        {"one block", log(2000, 1)},
        {"a few blocks", log(12000, 2)},
        {"more than is kept", log(110000, 3)},
        {"torn at its end", log(9000, 4) + "2026-12-14T09:00:00+01:00;3;4;12;richtig"},
        {"a CR at its end",
         log(9000, 5) + "2026-12-14T09:00:00+01:00;3;4;12;richtig;nein;1;900;0;mal\r"},
        {"zeros before it", std::string(700000, '\0') + log(5000, 6)},
        {"one line of blocks", std::string(3 << 20, 'y') + "\n" + log(100, 7)},
        {"empty", ""},
    };
    const std::vector<LogBound> bounds{
        kAnswerLogBound,
        {std::uint64_t{1} << 20, std::chrono::seconds(5)},
        {300001, std::chrono::seconds(5)},
        {std::uint64_t{5} << 20, std::chrono::seconds(5)},
        {100, std::chrono::seconds(5)},
        {kAnswerLogBound.bytes, std::chrono::milliseconds(0)}, // the time runs out at once
    };
    for (const auto& c : logs) {
        dir.write("antworten.csv", c.bytes);
        const std::string path = dir.file("antworten.csv");
        for (const auto& bound : bounds)
            for (const auto ends : {LineEnds::Lf, LineEnds::AsSaved})
                for (const std::size_t maxLine : {std::size_t{512}, std::size_t{4096}}) {
                    SCOPED_TRACE(std::string(c.what) + ", bound " + std::to_string(bound.bytes) +
                                 (ends == LineEnds::Lf ? ", LF" : ", as saved") + ", lines to " +
                                 std::to_string(maxLine));
                    const Read was = readWith(previous::readLogIn, path, ends, maxLine, bound);
                    const Read is = readWith(readLogIn, path, ends, maxLine, bound);
                    EXPECT_EQ(was.reading.error, is.reading.error);
                    EXPECT_EQ(was.reading.olderLeftOut, is.reading.olderLeftOut);
                    EXPECT_EQ(was.reading.from, is.reading.from);
                    EXPECT_LE(is.reading.bytesRead, was.reading.bytesRead);
                    ASSERT_EQ(was.lines.size(), is.lines.size());
                    EXPECT_TRUE(was.lines == is.lines);
                    // The records the report takes from them, and the lines it skips.
                    long long skippedWas = 0, skippedIs = 0;
                    AnswerScratch scratch;
                    for (const auto& [text, offset, tooLong, ended, nul] : is.lines) {
                        if ((text.empty() && !tooLong) || isAnswerLogHeader(text)) continue;
                        const auto record = ended && !tooLong
                                                ? previous::parseAnswerLine(text, kToday)
                                                : std::nullopt;
                        skippedWas += record ? 0 : 1;
                        AnswerView view;
                        const bool taken =
                            ended && !tooLong &&
                            parseAnswerLine(text, view, scratch, lastAnswerDay(kToday));
                        skippedIs += taken ? 0 : 1;
                        ASSERT_EQ(record.has_value(), taken) << text;
                        if (taken) {
                            EXPECT_EQ(view.when, record->when);
                            EXPECT_EQ(std::make_tuple(view.a, view.b, view.verdict, view.repeat,
                                                      view.firstChange, view.answered, view.extraMs,
                                                      view.op),
                                      std::make_tuple(record->a, record->b, record->verdict,
                                                      record->repeat, record->firstChange,
                                                      record->answered, record->extraMs,
                                                      record->op));
                        }
                    }
                    EXPECT_EQ(skippedWas, skippedIs);
                }
    }
}

TEST(AnswerReadTest, ALogOfAFewYearsIsReadOnceAndALongerOneOnlyBeforeItsNewestPart) {
    test::TempDir dir;
    for (const std::size_t lines : {std::size_t{20000}, std::size_t{200000}}) {
        const std::string bytes = log(lines, 9);
        dir.write("antworten.csv", bytes);
        const Read was = readWith(previous::readLogIn, dir.file("antworten.csv"), LineEnds::Lf, 512,
                                  kAnswerLogBound);
        const Read is =
            readWith(readLogIn, dir.file("antworten.csv"), LineEnds::Lf, 512, kAnswerLogBound);
        EXPECT_EQ(was.reading.bytesRead, 2 * bytes.size()) << "read twice before";
        const std::uint64_t kept = std::uint64_t{4} << 20;
        EXPECT_EQ(is.reading.bytesRead,
                  bytes.size() + (bytes.size() > kept ? bytes.size() - kept : 0));
        EXPECT_TRUE(was.lines == is.lines);
    }
}

} // namespace
} // namespace kalumo
