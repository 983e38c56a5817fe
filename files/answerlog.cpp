// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "answerlog.h"

#include "convert.h"
#include "pace.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kalumo {

namespace {

// The log's words, written and read here only.
constexpr std::string_view kRight = "richtig";
constexpr std::string_view kWrong = "falsch";
constexpr std::string_view kLate = "zu langsam";
constexpr std::string_view kYes = "ja";
constexpr std::string_view kNo = "nein";
constexpr std::string_view kTimes = "mal";
constexpr std::string_view kDivided = "geteilt";

// Late leaves the switch by break, so the last return serves it; with no default label, a compiler
// that checks enum switches can point out a verdict added later.
std::string_view verdictWord(AnswerRecord::Verdict v) {
    switch (v) {
    case AnswerRecord::Verdict::Right:
        return kRight;
    case AnswerRecord::Verdict::Wrong:
        return kWrong;
    case AnswerRecord::Verdict::Late:
        break;
    }
    return kLate;
}

// The first separator or quote from `p` on, or `end`: eight bytes at a
// time, the first of them in the word's lowest byte.
static_assert(std::endian::native == std::endian::little);
const char* stop(const char* p, const char* end) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t semicolons = word ^ (ones * ';');
        const std::uint64_t quotes = word ^ (ones * '"');
        // A byte of either is zero where it holds a separator or a quote.
        const std::uint64_t found =
            ((semicolons - ones) & ~semicolons & highs) | ((quotes - ones) & ~quotes & highs);
        if (found != 0) {
            // The lowest flag is exact; any above it may be a borrow's.
            return p + __builtin_ctzll(found) / 8;
        }
    }
    while (p != end && *p != ';' && *p != '"')
        ++p;
    return p;
}

// The cells of a line, RFC 4180, found in one pass over it: an unquoted
// cell is a view into the line; a quoted one (which the game writes only
// where a typed text holds a separator or a quote) is unquoted into its
// `scratch` string. -1 when a cell is malformed; otherwise the number of
// cells, and more than `max` when there are more.
int splitCells(std::string_view line, std::string_view (&cells)[10],
               std::array<std::string, 10>& scratch) {
    constexpr int max = 10;
    std::size_t i = 0;
    int n = 0;
    for (;;) {
        if (n == max) return max + 1; // a cell too many
        if (i < line.size() && line[i] == '"') {
            std::string& cell = scratch[static_cast<std::size_t>(n)];
            cell.clear();
            for (++i;; ++i) {
                if (i >= line.size()) return -1;
                if (line[i] != '"') {
                    cell += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
            if (i < line.size() && line[i] != ';') return -1;
            cells[n++] = cell;
        } else {
            // The usual cell: plain digits or a word, scanned without a call.
            const char* const begin = line.data() + i;
            const char* const end = line.data() + line.size();
            const char* const p = stop(begin, end);
            if (p != end && *p == '"') return -1;
            cells[n++] = std::string_view(begin, static_cast<std::size_t>(p - begin));
            i += static_cast<std::size_t>(p - begin);
        }
        if (i == line.size()) return n;
        ++i; // the separator
    }
}

// A cell against one of the log's words, compared where it stands.
inline bool is(std::string_view cell, std::string_view word) {
    if (cell.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (cell[i] != word[i]) return false;
    return true;
}

// What a child could have typed for the verdict: the game judges a text by
// the one conversion it uses for answers, and logs a late problem empty.
bool typedFits(std::string_view typed, AnswerRecord::Verdict verdict, int product) {
    if (verdict == AnswerRecord::Verdict::Late) return typed.empty();
    // What a child types is nearly always plain digits, which parseInt
    // reads as they stand.
    if (const auto plain = countCell(typed, 999999999))
        return (*plain == product) == (verdict == AnswerRecord::Verdict::Right);
    const auto number = parseInt(typed);
    return number && (*number == product) == (verdict == AnswerRecord::Verdict::Right);
}

} // namespace

// The length is checked before the loop, so v stays at or below 999999999 and cannot overflow.
// Leading zeros are accepted.
std::optional<long long> countCell(std::string_view text, long long max) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > max) return std::nullopt;
    return v;
}

// Counts years from March, so that a leap day is the last day of its year. For 1970-01-01, y
// becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 is 719468, and taking
// 719468 off gives day 0.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is shifted by 399 first to round down:
    // year -1 gives era -1 and yoe 399, which keeps yoe within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March is month 0 here. The fraction sums the lengths of the months before: for April, (153 +
    // 2) / 5 is 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

std::optional<AnswerTime> answerTime(std::string_view t) {
    // Read once per answer line: two digits at a time, no call.
    if (t.size() < 20) return std::nullopt;
    const auto two = [&t](std::size_t at) {
        const unsigned hi = static_cast<unsigned char>(t[at]) - unsigned{'0'};
        const unsigned lo = static_cast<unsigned char>(t[at + 1]) - unsigned{'0'};
        return hi <= 9 && lo <= 9 ? static_cast<int>(hi * 10 + lo) : -1;
    };
    const int century = two(0), yy = two(2);
    const int mo = two(5), d = two(8), h = two(11), mi = two(14), s = two(17);
    if (century < 0 || yy < 0 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 ||
        mi < 0 || mi > 59 || s < 0 || s > 60 || t[4] != '-' || t[7] != '-' || t[10] != 'T' ||
        t[13] != ':' || t[16] != ':')
        return std::nullopt;
    const int y = century * 100 + yy;
    int offset = 0;
    if (t.size() != 20 || t[19] != 'Z') {
        if (t.size() != 25 || (t[19] != '+' && t[19] != '-') || t[22] != ':') return std::nullopt;
        const int oh = two(20), om = two(23);
        if (oh < 0 || om < 0) return std::nullopt;
        offset = (t[19] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
    }
    AnswerTime at;
    at.day = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    at.instant = at.day * 86400 + h * 3600 + mi * 60 + s - offset;
    return at;
}

// The counterpart of nextCell: a"b becomes "a""b" and is read back as a"b.
std::string csvCell(std::string_view text) {
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

// The order of the cells is what parseAnswerLine reads by index, so both must change together.
// Only the typed text is escaped; r.when goes in as it stands and must hold no separator.
std::string answerLine(const AnswerRecord& r) {
    std::string line = r.when;
    line.append(";").append(std::to_string(r.a));
    line.append(";").append(std::to_string(r.b));
    line.append(";").append(csvCell(r.typed));
    line.append(";").append(verdictWord(r.verdict));
    line.append(";").append(r.repeat ? kYes : kNo);
    // An unset first edit becomes an empty cell, which parseAnswerLine turns back into -1.
    line.append(";").append(r.firstChange < 0 ? std::string() : std::to_string(r.firstChange));
    line.append(";").append(std::to_string(r.answered));
    line.append(";").append(std::to_string(r.extraMs));
    line.append(";").append(r.op == AnswerRecord::Op::Divided ? kDivided : kTimes);
    return line;
}

bool isAnswerLogHeader(std::string_view line) {
    // Each later version added a column at the end: ms_zusatz, then art.
    constexpr std::string_view full = kAnswerLogHeader;
    // The shorter headers are cut from the full one, so a new column belongs at its end and needs
    // one more cut here.
    constexpr auto withoutOp = full.substr(0, full.rfind(';'));
    constexpr auto withoutExtra = withoutOp.substr(0, withoutOp.rfind(';'));
    return line == full || line == withoutOp || line == withoutExtra;
}

// A quotient needs b other than 0; parseAnswerLine rules that out before it calls this.
int resultOf(const AnswerRecord& r) {
    return r.op == AnswerRecord::Op::Divided ? r.a / r.b : r.a * r.b;
}

// Only the lower bound is tested here; the upper one of 10 comes from parseAnswerLine, which takes
// no larger factor.
bool isTableFact(const AnswerRecord& r) {
    return r.op == AnswerRecord::Op::Times && r.a >= 1 && r.b >= 1;
}

bool parseAnswerLine(std::string_view line, AnswerView& r, AnswerScratch& scratch,
                     long long lastDay) {
    // The ninth cell, the extra time, and the tenth, the operation, are
    // missing from lines written before them.
    std::string_view cells[10];
    const int n = splitCells(line, cells, scratch.cells);
    if (n < 8 || n > 10) return false;
    const auto extra = n > 8 ? countCell(cells[8], kMaxExtraMs) : std::optional<long long>(0);
    const bool withOp = n > 9;
    if (withOp && !is(cells[9], kTimes) && !is(cells[9], kDivided)) return false;
    const bool divided = withOp && is(cells[9], kDivided);
    // Before the operation, only the hundred facts of 1 to 10 were asked.
    const long long least = withOp ? 0 : 1;
    const auto a = countCell(cells[1], divided ? 100 : 10);
    const auto b = countCell(cells[2], 10);
    const auto first =
        cells[6].empty() ? std::optional<long long>(-1) : countCell(cells[6], kAbsurdMs);
    const auto ms = countCell(cells[7], kAbsurdMs);
    const auto at = answerTime(cells[0]);
    const std::string_view verdict = cells[4];
    // What a child types holds no control character; a line with one is damage.
    const bool typedText = std::none_of(cells[3].begin(), cells[3].end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (!typedText || !at || at->day < daysFromCivil(kFirstAnswerYear, 1, 1) || at->day > lastDay ||
        !a || !b || *a < least || *b < least ||
        (divided && (*b == 0 || *a % *b != 0 || *a / *b > 10)) || !first || !ms || !extra ||
        (!is(verdict, kRight) && !is(verdict, kWrong) && !is(verdict, kLate)) ||
        (!is(cells[5], kYes) && !is(cells[5], kNo)))
        return false;
    r.when = cells[0];
    r.at = *at;
    r.a = static_cast<int>(*a);
    r.b = static_cast<int>(*b);
    r.typed = cells[3];
    r.verdict = is(verdict, kRight)   ? AnswerRecord::Verdict::Right
                : is(verdict, kWrong) ? AnswerRecord::Verdict::Wrong
                                      : AnswerRecord::Verdict::Late;
    r.repeat = is(cells[5], kYes);
    r.firstChange = *first;
    r.answered = *ms;
    r.extraMs = *extra;
    r.op = divided ? AnswerRecord::Op::Divided : AnswerRecord::Op::Times;
    const int result = divided ? r.a / r.b : r.a * r.b;
    return typedFits(r.typed, r.verdict, result);
}

long long lastAnswerDay(const std::tm& today) {
    // A clock a day ahead is no forgery.
    return daysFromCivil(today.tm_year + 1900LL, static_cast<unsigned>(today.tm_mon + 1),
                         static_cast<unsigned>(today.tm_mday)) +
           1;
}

namespace {

std::optional<AnswerRecord> recordOf(std::string_view line, long long lastDay) {
    AnswerScratch scratch;
    AnswerView v;
    if (!parseAnswerLine(line, v, scratch, lastDay)) return std::nullopt;
    AnswerRecord r;
    r.when.assign(v.when);
    r.a = v.a;
    r.b = v.b;
    r.typed.assign(v.typed);
    r.verdict = v.verdict;
    r.repeat = v.repeat;
    r.firstChange = v.firstChange;
    r.answered = v.answered;
    r.extraMs = v.extraMs;
    r.op = v.op;
    return r;
}

} // namespace

std::optional<AnswerRecord> parseAnswerLine(std::string_view line) {
    return recordOf(line, std::numeric_limits<long long>::max());
}

std::optional<AnswerRecord> parseAnswerLine(std::string_view line, const std::tm& today) {
    return recordOf(line, lastAnswerDay(today));
}

// An answer after 2500 ms with 3000 ms of extra time counts as 0, not as -500.
long long factMs(const AnswerRecord& record) {
    return std::max(0LL, record.answered - record.extraMs);
}

} // namespace kalumo
