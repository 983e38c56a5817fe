// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "factcache.h"

#include "atomicwrite.h"
#include "childfolder.h"
#include "fd.h"
#include "journal.h"
#include "logread.h"
#include "savepoint.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo {

namespace {

constexpr std::string_view kFirstLine = "kalumo-sicher 1";
// The report's longest answer line; a longer one is damage.
constexpr std::size_t kMaxLine = 512;
// How many of the log's bytes at the part's start and before `at` the
// checks cover: a log begun anew, replaced or rewritten there fails them.
constexpr std::uint64_t kEdge = 4096;
// No count of the file is near it; a bigger one is forged.
constexpr long long kMaxCount = 1'000'000'000'000'000LL;

constexpr char kLetters[] = {'m', 'g', 'n'};

// ---- The file's text ----

void put(std::string& out, long long value) {
    out += ' ';
    out += std::to_string(value);
}

// A number as factCacheText writes it: digits without a leading 0, or -1
// where `minusOne` allows it.
std::optional<long long> number(std::string_view text, long long max, bool minusOne = false) {
    if (minusOne && text == "-1") return -1;
    if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        return std::nullopt;
    return value;
}

// The line's words after its first, which must be `key`.
std::optional<std::vector<std::string_view>> words(std::string_view line, std::string_view key) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (true) {
        const std::size_t space = line.find(' ', i);
        out.push_back(line.substr(i, space == std::string_view::npos ? space : space - i));
        if (space == std::string_view::npos) break;
        i = space + 1;
    }
    if (out.front() != key) return std::nullopt;
    out.erase(out.begin());
    return out;
}

void putFact(std::string& out, char letter, const FactState& f) {
    out += letter;
    put(out, f.answers);
    put(out, f.right);
    put(out, f.lastCount);
    for (int i = 0; i < f.lastCount; ++i) {
        const auto& r = f.last[static_cast<std::size_t>(i)];
        put(out, r.ms);
        put(out, r.at.day);
        put(out, r.at.instant);
    }
    put(out, f.lastRightCount);
    for (int i = 0; i < f.lastRightCount; ++i)
        put(out, f.lastRight[static_cast<std::size_t>(i)]);
    out += '\n';
}

std::optional<FactState> parseFact(std::string_view line, char letter) {
    const auto w = words(line, std::string_view(&letter, 1));
    if (!w || w->size() < 4) return std::nullopt;
    FactState f;
    std::size_t i = 0;
    const auto next = [&](long long max, bool minusOne = false) {
        return i < w->size() ? number((*w)[i++], max, minusOne) : std::nullopt;
    };
    const auto answers = next(kMaxCount);
    const auto right = next(kMaxCount);
    const auto n = next(3);
    if (!answers || !right || !n || *right > *answers || *n > *answers) return std::nullopt;
    f.answers = *answers;
    f.right = *right;
    f.lastCount = static_cast<int>(*n);
    for (int k = 0; k < f.lastCount; ++k) {
        const auto ms = next(kAbsurdMs, true);
        const auto day = next(kMaxCount);
        const auto instant = next(kMaxCount);
        if (!ms || !day || !instant) return std::nullopt;
        f.last[static_cast<std::size_t>(k)] = {static_cast<int>(*ms), {*day, *instant}};
    }
    const auto m = next(3);
    if (!m || *m > *right) return std::nullopt;
    f.lastRightCount = static_cast<int>(*m);
    for (int k = 0; k < f.lastRightCount; ++k) {
        const auto ms = next(kAbsurdMs);
        if (!ms) return std::nullopt;
        f.lastRight[static_cast<std::size_t>(k)] = static_cast<int>(*ms);
    }
    if (i != w->size()) return std::nullopt;
    return f;
}

// ---- The log ----

// Up to `to` from `from`, appended to `into`; false when the read fails.
bool readRange(int fd, std::uint64_t from, std::uint64_t to, std::string& into,
               std::uint64_t& bytesRead) {
    const std::size_t start = into.size();
    into.resize(start + static_cast<std::size_t>(to - from));
    std::size_t got = 0;
    while (from + got < to) {
        const ssize_t n =
            ::pread(fd, into.data() + start + got, static_cast<std::size_t>(to - from - got),
                    static_cast<off_t>(from + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    bytesRead += got;
    return true;
}

// The answers folded as the report reads them (report/tempo.cpp), and what
// the cache must know of the days that judged them.
struct Fold {
    explicit Fold(long long lastDay) : lastDay(lastDay) {}

    void line(std::string_view text, bool tooLong, bool ended) {
        if ((text.empty() && !tooLong) || isAnswerLogHeader(text)) return;
        AnswerView answer;
        if (!ended || tooLong ||
            !parseAnswerLine(text, answer, scratch, std::numeric_limits<long long>::max())) {
            ++skipped;
            return;
        }
        if (answer.at.day > lastDay) {
            ++skipped;
            ++futureSkipped;
            return;
        }
        const auto judged = judgeAnswer(answer);
        if (!judged) return;
        newestDay = std::max(newestDay, answer.at.day);
        facts.add(*judged);
    }

    long long lastDay;
    FactStates facts;
    long long skipped = 0;
    long long futureSkipped = 0;
    long long newestDay = 0;
    AnswerScratch scratch;
};

// The lines of `bytes`, which begin at `base` in the log, as readLog hands
// them with LF ends: f(text, tooLong, ended, offset).
template <typename F> void eachLine(std::string_view bytes, std::uint64_t base, F&& f) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const void* lf = std::memchr(bytes.data() + i, '\n', bytes.size() - i);
        const std::size_t end =
            lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data())
                          : bytes.size();
        std::size_t length = end - i;
        if (lf != nullptr && length > 0 && bytes[end - 1] == '\r') --length;
        f(bytes.substr(i, std::min(length, kMaxLine)), length > kMaxLine, lf != nullptr, base + i);
        i = end + 1;
    }
}

struct OpenedLog {
    Fd fd;
    std::uint64_t size = 0;
    int error = 0;
};

OpenedLog openLog(const ChildFolder& folder) {
    OpenedLog log;
    log.fd = Fd(folder.open(kAnswerLogFile, O_RDONLY));
    struct stat st {};
    if (log.fd.get() < 0 || ::fstat(log.fd.get(), &st) != 0)
        log.error = errno;
    else
        log.size = static_cast<std::uint64_t>(st.st_size);
    return log;
}

// The cache as the file holds it, when the child's own account made it;
// nothing for anything else.
std::optional<FactCache> loadCache(const ChildFolder& folder) {
    const Fd fd(folder.open(kFactCacheFile, O_RDONLY));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_nlink != 1 ||
        st.st_uid != ::geteuid() ||
        static_cast<std::uint64_t>(st.st_size) > kFactCacheLimit)
        return std::nullopt;
    std::string text;
    std::uint64_t unused = 0;
    if (!readRange(fd.get(), 0, static_cast<std::uint64_t>(st.st_size), text, unused))
        return std::nullopt;
    return parseFactCache(text);
}

std::uint64_t tailStart(const FactCache& c) {
    return std::max(c.from, c.at > kEdge ? c.at - kEdge : 0);
}

// The cache, when the log still begins and goes on as when it was written,
// with the log's bytes from its tail check to the log's end now.
struct Trusted {
    FactCache cache;
    std::string tail;
    std::uint64_t tailFrom = 0;
};

std::optional<Trusted> trusted(const ChildFolder& folder, const OpenedLog& log, long long lastDay,
                               std::uint64_t& bytesRead) {
    auto cache = loadCache(folder);
    if (!cache || log.error != 0) return std::nullopt;
    const FactCache& c = *cache;
    // A log shorter than written, too far beyond it to fold in, or judged
    // on a day that would judge its lines otherwise.
    if (!(c.from <= c.at && c.at <= c.length && c.length <= log.size) ||
        log.size - c.at > kFactCacheReach || lastDay < c.newestDay ||
        (c.futureSkipped > 0 && lastDay != c.lastDay))
        return std::nullopt;
    std::string head;
    if (!readRange(log.fd.get(), c.from, std::min(c.length, c.from + kEdge), head, bytesRead) ||
        checksum(head) != c.headSum)
        return std::nullopt;
    Trusted t{std::move(*cache), {}, tailStart(c)};
    if (!readRange(log.fd.get(), t.tailFrom, log.size, t.tail, bytesRead) ||
        checksum(std::string_view(t.tail).substr(0, t.cache.length - t.tailFrom)) !=
            t.cache.tailSum)
        return std::nullopt;
    return t;
}

Fold seeded(const FactCache& c, long long lastDay) {
    Fold fold(lastDay);
    fold.facts = c.facts;
    fold.skipped = c.skipped;
    fold.futureSkipped = c.futureSkipped;
    fold.newestDay = c.newestDay;
    return fold;
}

// The facts before and after `split`, from the cache where it holds, from
// the log's newest part otherwise.
FactReading reading(const ChildFolder& folder, std::optional<std::uint64_t> split,
                    const std::tm& today) {
    FactReading r;
    const long long lastDay = lastAnswerDay(today);
    const OpenedLog log = openLog(folder);
    if (log.error == ENOENT) return r;
    r.present = true;
    auto t = trusted(folder, log, lastDay, r.bytesRead);
    if (t && (!split || t->cache.at <= *split)) {
        Fold after = seeded(t->cache, lastDay);
        eachLine(std::string_view(t->tail).substr(t->cache.at - t->tailFrom), t->cache.at,
                 [&](std::string_view text, bool tooLong, bool ended, std::uint64_t offset) {
                     if (split && offset >= *split && !r.beforeGame) r.beforeGame = after.facts;
                     after.line(text, tooLong, ended);
                 });
        if (split && !r.beforeGame) r.beforeGame = after.facts;
        r.facts = after.facts;
        r.skipped = after.skipped;
        r.olderLeftOut = t->cache.olderLeftOut;
        r.fromCache = true;
        return r;
    }
    Fold after(lastDay);
    Fold before(lastDay);
    const LogReading read = readLog(folder, kAnswerLogFile, LineEnds::Lf, kMaxLine, kAnswerLogBound,
                                    [&](const LogLine& l) {
                                        after.line(l.text, l.tooLong, l.ended);
                                        if (split && l.offset < *split)
                                            before.line(l.text, l.tooLong, l.ended);
                                    });
    if (read.error == ENOENT) return FactReading{};
    r.facts = after.facts;
    // What came before the game must lie within the part read, or every
    // fact known would look new.
    if (split && read.from <= *split) r.beforeGame = before.facts;
    r.skipped = after.skipped;
    r.olderLeftOut = read.olderLeftOut;
    r.error = read.error;
    r.bytesRead += read.bytesRead;
    return r;
}

} // namespace

std::string factCacheText(const FactCache& c) {
    std::string out(kFirstLine);
    out += "\nlog";
    for (const long long v : {static_cast<long long>(c.from), static_cast<long long>(c.at),
                              static_cast<long long>(c.length)})
        put(out, v);
    out += ' ' + std::to_string(c.headSum) + ' ' + std::to_string(c.tailSum);
    for (const long long v :
         {c.olderLeftOut ? 1LL : 0LL, c.skipped, c.lastDay, c.newestDay, c.futureSkipped})
        put(out, v);
    out += '\n';
    for (std::size_t k = 0; k < std::size(kKinds); ++k)
        for (const FactState& f : c.facts.kind(kKinds[k]))
            putFact(out, kLetters[k], f);
    out += "summe " + std::to_string(checksum(out)) + "\n";
    return out;
}

std::optional<FactCache> parseFactCache(std::string_view text) {
    if (text.size() > kFactCacheLimit || !text.ends_with('\n')) return std::nullopt;
    const std::size_t sumAt = text.rfind('\n', text.size() - 2) + 1;
    const auto sum = words(text.substr(sumAt, text.size() - 1 - sumAt), "summe");
    std::uint64_t expected = 0;
    if (!sum || sum->size() != 1 || (*sum)[0].empty() ||
        ((*sum)[0].size() > 1 && (*sum)[0][0] == '0') ||
        std::from_chars((*sum)[0].data(), (*sum)[0].data() + (*sum)[0].size(), expected).ptr !=
            (*sum)[0].data() + (*sum)[0].size() ||
        checksum(text.substr(0, sumAt)) != expected)
        return std::nullopt;
    std::vector<std::string_view> lines;
    for (std::size_t i = 0; i < sumAt;) {
        const std::size_t lf = text.find('\n', i);
        lines.push_back(text.substr(i, lf - i));
        i = lf + 1;
    }
    std::size_t facts = 0;
    for (const Kind kind : kKinds)
        facts += static_cast<std::size_t>(factCount(kind));
    if (lines.size() != 2 + facts || lines[0] != kFirstLine) return std::nullopt;
    const auto head = words(lines[1], "log");
    if (!head || head->size() != 10) return std::nullopt;
    std::optional<long long> v[10];
    for (std::size_t i = 0; i < 10; ++i)
        v[i] = number((*head)[i],
                      i == 3 || i == 4 ? std::numeric_limits<long long>::max() : kMaxCount);
    // The checksums are 64-bit and may exceed what a long long holds.
    std::uint64_t sums[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string_view w = (*head)[3 + i];
        if (w.empty() || (w.size() > 1 && w[0] == '0') ||
            std::from_chars(w.data(), w.data() + w.size(), sums[i]).ptr != w.data() + w.size())
            return std::nullopt;
    }
    if (!v[0] || !v[1] || !v[2] || !v[5] || *v[5] > 1 || !v[6] || !v[7] || !v[8] || !v[9] ||
        *v[9] > *v[6])
        return std::nullopt;
    FactCache c;
    c.from = static_cast<std::uint64_t>(*v[0]);
    c.at = static_cast<std::uint64_t>(*v[1]);
    c.length = static_cast<std::uint64_t>(*v[2]);
    c.headSum = sums[0];
    c.tailSum = sums[1];
    c.olderLeftOut = *v[5] == 1;
    c.skipped = *v[6];
    c.lastDay = *v[7];
    c.newestDay = *v[8];
    c.futureSkipped = *v[9];
    std::size_t line = 2;
    for (std::size_t k = 0; k < std::size(kKinds); ++k)
        for (int i = 0; i < factCount(kKinds[k]); ++i) {
            const auto fact = parseFact(lines[line++], kLetters[k]);
            if (!fact) return std::nullopt;
            c.facts.of(kKinds[k], i) = *fact;
        }
    return c;
}

FactReading readFacts(const ChildFolder& folder, const std::tm& today) {
    return reading(folder, std::nullopt, today);
}

FactReading readFactsAfterGame(const ChildFolder& folder, std::uint64_t answersFrom,
                               const std::tm& today) {
    return reading(folder, answersFrom, today);
}

std::vector<int> newlyKnown(const FactStates& before, const FactStates& after, Kind kind) {
    std::vector<int> lines;
    for (int i = 0; i < factCount(kind); ++i)
        if (after.of(kind, i).known() && !before.of(kind, i).known()) lines.push_back(i);
    return lines;
}

void saveFactCache(const ChildFolder& folder, const StepLock& step, std::uint64_t answersFrom,
                   const std::tm& today) {
    (void)step; // the step's own: no other window writes the cache or the log meanwhile
    const long long lastDay = lastAnswerDay(today);
    const OpenedLog log = openLog(folder);
    if (log.error != 0 || answersFrom > log.size || log.size - answersFrom > kFactCacheReach)
        return;
    std::uint64_t unused = 0;
    FactCache next;
    if (auto t = trusted(folder, log, lastDay, unused); t && t->cache.at <= answersFrom) {
        // The old cache and the lines since it: a game's lines, not the log.
        Fold fold = seeded(t->cache, lastDay);
        eachLine(
            std::string_view(t->tail).substr(t->cache.at - t->tailFrom, answersFrom - t->cache.at),
            t->cache.at, [&](std::string_view text, bool tooLong, bool ended, std::uint64_t) {
                fold.line(text, tooLong, ended);
            });
        next.from = t->cache.from;
        next.olderLeftOut = t->cache.olderLeftOut;
        next.facts = fold.facts;
        next.skipped = fold.skipped;
        next.futureSkipped = fold.futureSkipped;
        next.newestDay = fold.newestDay;
    } else {
        // Missing, damaged, stale or not the child's: built from the log once.
        Fold fold(lastDay);
        const LogReading read = readLog(folder, kAnswerLogFile, LineEnds::Lf, kMaxLine,
                                        kAnswerLogBound, [&](const LogLine& l) {
                                            if (l.offset < answersFrom)
                                                fold.line(l.text, l.tooLong, l.ended);
                                        });
        if (read.error != 0 || read.from > answersFrom) return;
        next.from = read.from;
        next.olderLeftOut = read.olderLeftOut;
        next.facts = fold.facts;
        next.skipped = fold.skipped;
        next.futureSkipped = fold.futureSkipped;
        next.newestDay = fold.newestDay;
    }
    next.at = answersFrom;
    next.length = log.size;
    next.lastDay = lastDay;
    std::string head;
    std::string tail;
    if (!readRange(log.fd.get(), next.from, std::min(next.length, next.from + kEdge), head,
                   unused) ||
        !readRange(log.fd.get(), tailStart(next), next.length, tail, unused))
        return;
    next.headSum = checksum(head);
    next.tailSum = checksum(tail);
    AtomicWrite how;
    // As every file of the folder: the teachers' entries stay in force.
    how.createMode = folder.newFileMode();
    how.mode = folder.newFileMode();
    how.removeStale = true;
    if (const auto failure =
            writeAtomic(folder.fd(), std::string(kFactCacheFile), factCacheText(next), how))
        folder.fail("speichern", kFactCacheFile, failure->error);
    reachSavePoint(SavePoint::Cached, kFactCacheFile);
}

} // namespace kalumo
