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
#include "previousread.h"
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
