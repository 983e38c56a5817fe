// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "logread.h"

#include "childfolder.h"
#include "fd.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo {

namespace {

// Read backwards in blocks of this size to find the part that fits the
// bounds; a log no longer than one block is simply read once.
constexpr std::uint64_t kBlock = 256 * 1024;
// Room for the lines another window appends while a log is read; what a
// writer adds beyond it belongs to the next reading.
constexpr std::uint64_t kGrowth = 1 << 20;
// The newest part of a log kept from reading it backwards: some 70,000
// answers, and little enough for several children read at once.
constexpr std::uint64_t kKept = std::uint64_t{4} << 20;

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
        nextLf_ = nextCr_ = nextNul_ = kUnknown;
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
            if (end == n) {
                if (!dropping_) keep(bytes + i, end - i);
                return;
            }
            if (dropping_)
                dropping_ = false; // the line cut at the part's start goes
            else if (length_ == 0)
                handInPlace(bytes, i, end, n); // the usual line, whole within the chunk
            else {
                keep(bytes + i, end - i);
                hand(true);
            }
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

    // A line from `from` to its end at `end`, handed without copying it.
    void handInPlace(const char* bytes, std::size_t from, std::size_t end, std::size_t n) {
        std::size_t length = end - from;
        if (!asSaved_ && length > 0 && bytes[end - 1] == '\r') --length;
        const bool nul = next(bytes, from, n, '\0', nextNul_) < end;
        line_(LogLine{std::string_view(bytes + from, std::min(length, maxLine_)), lineStart_,
                      length > maxLine_, true, nul});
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
    std::size_t nextNul_ = kUnknown;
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
    // it, what was read is the newest part. The newest blocks read are kept,
    // so that a log of a few years is read once; of a longer one only what
    // lies before them is read again.
    std::uint64_t start = size - std::min(size, bound.bytes);
    // Not zeroed: every byte of it is read into before it is cut.
    std::unique_ptr<char[]> keptBytes;
    char* kept = nullptr;
    std::size_t keptSize = 0;
    std::uint64_t keptFrom = size;
    if (size - start > kBlock) {
        keptSize = static_cast<std::size_t>(std::min(size - start, kKept));
        keptBytes.reset(new char[keptSize]);
        kept = keptBytes.get();
        keptFrom = size - keptSize;
        const auto deadline = std::chrono::steady_clock::now() + bound.time;
        std::uint64_t at = size;
        while (at > start) {
            const std::uint64_t n = std::min(kBlock, at - start);
            char* into = at - n >= keptFrom ? kept + (at - n - keptFrom) : buffer.get();
            const long long got = readAt(file, into, n, at - n);
            if (got < 0) {
                reading.error = errno;
                return reading;
            }
            reading.bytesRead += static_cast<std::uint64_t>(got);
            if (static_cast<std::uint64_t>(got) < n) {
                // Cut shorter meanwhile: the file as it is now is read forwards.
                keptSize = 0;
                keptFrom = size;
                break;
            }
            at -= n;
            if (std::chrono::steady_clock::now() >= deadline) break;
        }
        start = at;
        if (keptSize > 0 && keptFrom < start) {
            kept += start - keptFrom;
            keptSize -= static_cast<std::size_t>(start - keptFrom);
            keptFrom = start;
        }
    }
    reading.from = start;
    reading.olderLeftOut = start > 0;

    // Forwards from the byte before the part: when that is a line end, the
    // part begins with a whole line; otherwise its first line is cut and goes.
    std::uint64_t at = start > 0 ? start - 1 : 0;
    Cutter cutter(ends, maxLine, line, start > 0, at);
    // Up to `to` from the file; false where it ends sooner.
    const auto forwards = [&](std::uint64_t to) {
        while (at < to) {
            const std::uint64_t n = std::min(kBlock, to - at);
            const long long got = readAt(file, buffer.get(), n, at);
            if (got < 0) {
                reading.error = errno;
                return false; // the lines handed stay handed
            }
            reading.bytesRead += static_cast<std::uint64_t>(got);
            cutter.feed(buffer.get(), static_cast<std::size_t>(got), at);
            at += static_cast<std::uint64_t>(got);
            if (static_cast<std::uint64_t>(got) < n) return false;
        }
        return true;
    };
    if (keptSize == 0) {
        if (!forwards(size + kGrowth) && reading.error != 0) return reading;
    } else {
        if (!forwards(keptFrom)) {
            if (reading.error != 0) return reading;
        } else {
            cutter.feed(kept, keptSize, keptFrom);
            at = size;
            keptBytes.reset();
            if (!forwards(size + kGrowth) && reading.error != 0) return reading;
        }
    }
    cutter.finish();
    return reading;
}

LogReading readLog(const ChildFolder& folder, std::string_view name, LineEnds ends,
                   std::size_t maxLine, const LogBound& bound,
                   const std::function<void(const LogLine&)>& line) {
    Fd fd(folder.open(name, O_RDONLY));
    if (fd.get() < 0) {
        LogReading reading;
        reading.error = errno;
        return reading;
    }
    return readLogIn(fd.get(), ends, maxLine, bound, line);
}

LogReading readGameRecords(const ChildFolder& folder,
                           const std::function<void(GameRecord&&)>& record, long long& skipped) {
    constexpr std::size_t kMaxLine = 4096; // far beyond any line the game writes
    return readLog(folder, kGameLogFile, LineEnds::Lf, kMaxLine, kGameLogBound,
                   [&](const LogLine& l) {
                       if ((l.text.empty() && !l.tooLong) || isGameLogHeader(l.text)) return;
                       auto parsed = l.tooLong || l.nul || !l.ended ? std::nullopt
                                                                    : parseGameRecordLine(l.text);
                       if (parsed)
                           record(std::move(*parsed));
                       else
                           ++skipped;
                   });
}

} // namespace kalumo
