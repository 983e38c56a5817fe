// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A child's logs are read from their end within a bound on bytes and time,
// whatever a pupil planted: a sparse file of gigabytes, NUL bytes, a pipe.

#include "childfolder.h"
#include "logread.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo {
namespace {

using namespace std::chrono_literals;
using test::TempDir;

struct Seen {
    std::string text;
    std::uint64_t offset = 0;
    bool tooLong = false;
    bool ended = true;
    bool nul = false;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* out) {
    *out << testing::PrintToString(s.text) << "@" << s.offset << (s.tooLong ? " long" : "")
         << (s.ended ? "" : " unended") << (s.nul ? " nul" : "");
}

constexpr LogBound kRoomy{1 << 20, 60s};

struct Read {
    LogReading reading;
    std::vector<Seen> lines;
};

Read readFrom(const TempDir& dir, LineEnds ends, const LogBound& bound = kRoomy,
              std::size_t maxLine = 100) {
    Read r;
    r.reading =
        readLog(ChildFolder(dir.path()), "log", ends, maxLine, bound, [&](const LogLine& l) {
            r.lines.push_back({std::string(l.text), l.offset, l.tooLong, l.ended, l.nul});
        });
    return r;
}

// CPU time of this thread, kernel time included: a measure of the work that
// a loaded machine does not stretch.
double cpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST(LogReadTest, LinesEndAsTheLogWritesThemAndANulEndsNothing) {
    struct Case {
        const char* name;
        std::string bytes;
        LineEnds ends;
        std::vector<Seen> lines;
    };
    const Case cases[] = {
        {"LF, CR LF and a torn last line",
         "a\nb\r\nc",
         LineEnds::Lf,
         {{"a", 0}, {"b", 2}, {"c", 5, false, false}}},
        {"a NUL is part of its line, and the next line is read",
         std::string("a\0b\nc\n", 6),
         LineEnds::Lf,
         {{std::string("a\0b", 3), 0, false, true, true}, {"c", 4}}},
        {"a lone CR is no line end in the answer log", "a\rb\n", LineEnds::Lf, {{"a\rb", 0}}},
        {"CR LF, lone CR, lone LF and a NUL alone on its line",
         std::string("a\r\nb\rc\n\0\r\nd", 11),
         LineEnds::AsSaved,
         {{"a", 0},
          {"b", 3},
          {"c", 5},
          {std::string("\0", 1), 7, false, true, true},
          {"d", 10, false, false}}},
        {"empty lines", "\r\n\r\n", LineEnds::AsSaved, {{"", 0}, {"", 2}}},
        {"a line too long is cut and marked; a CR before the LF is no part of it",
         "abcdefg\nabcd\r\n",
         LineEnds::Lf,
         {{"abcd", 0, true}, {"abcd", 8}}},
        {"a NUL beyond the part kept still marks the line",
         std::string("abcdef\0\nx\n", 10),
         LineEnds::Lf,
         {{"abcd", 0, true, true, true}, {"x", 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("log", c.bytes);
        const Read r = readFrom(dir, c.ends, kRoomy, 4);
        EXPECT_EQ(r.reading.error, 0);
        EXPECT_FALSE(r.reading.olderLeftOut);
        EXPECT_EQ(r.lines, c.lines);
    }
}

// 100 lines "line 00" to "line 99", each with its line end.
std::string hundredLines(std::string_view end) {
    std::string bytes;
    for (int i = 0; i < 100; ++i)
        bytes += "line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + std::string(end);
    return bytes;
}

// Read in pieces, a log gives the lines it gives read whole, also where a
// line end falls on the boundary of two pieces; a line beyond the limit is
// handed cut and marked, and a NUL stays inside its line.
TEST(LogReadTest, PiecesGiveTheSameLinesAsTheWholeFile) {
    TempDir dir;
    std::mt19937 random(11);
    std::string bytes;
    constexpr std::string_view kBytes = "abc\r\n\r\n\rx\n;";
    while (bytes.size() < 300000)
        bytes += kBytes[random() % kBytes.size()];
    for (const std::size_t boundary : {std::size_t{65536}, std::size_t{256 * 1024}}) {
        bytes[boundary - 1] = '\r'; // CR LF across a boundary
        bytes[boundary] = '\n';
    }
    bytes.replace(100000, 5000, std::string(5000, 'y'));
    bytes += std::string("z\0tail\n", 7);
    dir.write("log", bytes);
    // A NUL is no line end here: the whole file's lines with it kept inside.
    std::string shown = bytes;
    std::replace(shown.begin(), shown.end(), '\0', '#');
    const auto whole = splitLines(shown);
    const auto texts = [](const Read& r) {
        std::vector<std::string> out;
        for (const auto& l : r.lines) {
            out.push_back(l.text);
            std::replace(out.back().begin(), out.back().end(), '\0', '#');
        }
        return out;
    };

    const Read all = readFrom(dir, LineEnds::AsSaved, kRoomy, 1 << 20);
    ASSERT_EQ(all.reading.error, 0);
    ASSERT_EQ(all.lines.size(), whole.size());
    EXPECT_TRUE(texts(all) == whole);
    EXPECT_TRUE(all.lines.back().text.ends_with(std::string("z\0tail", 6)));
    EXPECT_TRUE(all.lines.back().nul);
    EXPECT_TRUE(std::none_of(all.lines.begin(), all.lines.end(), [](const Seen& l) {
        return l.tooLong;
    }));

    const Read cut = readFrom(dir, LineEnds::AsSaved, kRoomy, 100);
    EXPECT_EQ(std::count_if(cut.lines.begin(), cut.lines.end(),
                            [](const Seen& l) { return l.tooLong; }),
              1);
    const auto cutTexts = texts(cut);
    EXPECT_NE(std::find(cutTexts.begin(), cutTexts.end(), std::string(100, 'y')), cutTexts.end());

    // Only LF ends a line in the answer log's reading.
    dir.write("log", std::string("a\r\nb\rc\0d\ne", 10));
    const Read lf = readFrom(dir, LineEnds::Lf);
    ASSERT_EQ(lf.lines.size(), 3u);
    EXPECT_EQ(texts(lf), (std::vector<std::string>{"a", "b\rc#d", "e"}));
    EXPECT_EQ((std::vector<bool>{lf.lines[0].ended, lf.lines[1].ended, lf.lines[2].ended}),
              (std::vector<bool>{true, true, false}));
    EXPECT_EQ(texts(readFrom(dir, LineEnds::AsSaved)),
              (std::vector<std::string>{"a", "b", "c#d", "e"}));
}

TEST(LogReadTest, ALogOverItsBoundGivesItsNewestWholeLines) {
    struct Case {
        const char* name;
        const char* end;
        std::uint64_t bound;
        int first; // the first line handed
    };
    const Case cases[] = {
        {"the whole log fits", "\n", 800, 0},
        {"one byte short: the first line is cut and goes", "\n", 799, 1},
        {"exactly three lines", "\n", 24, 97},
        {"three lines and the end of the one before", "\n", 25, 97},
        {"one byte short of three lines", "\n", 23, 98},
        {"the part begins between CR and LF", "\r\n", 28, 97},
        {"the part begins after CR LF", "\r\n", 27, 97},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string bytes = hundredLines(c.end);
        dir.write("log", bytes);
        const Read r = readFrom(dir, LineEnds::AsSaved, {c.bound, 60s});
        const std::uint64_t size = bytes.size();
        EXPECT_EQ(r.reading.olderLeftOut, c.bound < size);
        EXPECT_EQ(r.reading.from, size - std::min(size, c.bound));
        ASSERT_EQ(r.lines.size(), static_cast<std::size_t>(100 - c.first));
        const std::size_t width = 7 + std::string_view(c.end).size();
        for (std::size_t i = 0; i < r.lines.size(); ++i) {
            const std::size_t n = static_cast<std::size_t>(c.first) + i;
            ASSERT_EQ(r.lines[i].text, bytes.substr(n * width, 7));
            ASSERT_EQ(r.lines[i].offset, n * width) << "where the line begins in the file";
        }
        EXPECT_LE(r.reading.bytesRead, c.bound + 1);
    }
}

// `truncate -s 4G` costs a pupil no disk space; the next game appends after it.
TEST(LogReadTest, AFourGigabyteSparseLogIsReadFromItsEndWithinItsBound) {
    TempDir dir;
    const std::uint64_t fourGiB = std::uint64_t{4} << 30;
    ASSERT_EQ(::truncate((dir.write("log", "line 0\n"), dir.file("log")).c_str(),
                         static_cast<off_t>(fourGiB)),
              0);
    const LogBound bound{std::uint64_t{32} << 20, 60s};
    const double before = cpuSeconds();
    Read r = readFrom(dir, LineEnds::Lf, bound);
    EXPECT_EQ(r.reading.error, 0);
    EXPECT_TRUE(r.reading.olderLeftOut);
    EXPECT_TRUE(r.lines.empty()) << "only zeros in the part read, and their line is cut";
    EXPECT_LE(r.reading.bytesRead, 2 * bound.bytes + (1 << 20) + 1);

    {
        const int fd = ::open(dir.file("log").c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "\nline 1\n", 8), 8);
        ::close(fd);
    }
    r = readFrom(dir, LineEnds::Lf, bound);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], (Seen{"line 1", fourGiB + 1}));
    EXPECT_TRUE(r.reading.olderLeftOut);
    EXPECT_LE(r.reading.bytesRead, 2 * bound.bytes + (1 << 20) + 1);
    EXPECT_LT(cpuSeconds() - before, 1.0) << "two readings of a 4-GB file";
}

// A share that answers slowly: when the time is up, what was read from the
// end is the part; a bound of no time at all still reads one piece.
TEST(LogReadTest, WhenTheTimeIsUpTheNewestPartReadIsTheLog) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; bytes.size() < (std::size_t{2} << 20); ++i)
        bytes += "2026-12-14T09:14:03+01:00;3;4;12;richtig;nein;400;" + std::to_string(i) + "\n";
    dir.write("log", bytes);
    const Read r = readFrom(dir, LineEnds::Lf, {std::uint64_t{32} << 20, 0ms});
    EXPECT_TRUE(r.reading.olderLeftOut);
    EXPECT_GT(r.reading.from, 0u);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back().text + "\n", bytes.substr(bytes.rfind('\n', bytes.size() - 2) + 1))
        << "the newest line is read";
    EXPECT_EQ(r.lines.front().offset, bytes.find('\n', r.reading.from - 1) + 1);
    EXPECT_LT(r.reading.bytesRead, bytes.size());
}

TEST(LogReadTest, WhatIsNoLogIsNotRead) {
    TempDir dir;
    const auto errorOf = [&dir] { return readFrom(dir, LineEnds::Lf).reading.error; };
    EXPECT_EQ(errorOf(), ENOENT);
    std::filesystem::create_directory(dir.file("log"));
    EXPECT_EQ(errorOf(), EISDIR);
    std::filesystem::remove(dir.file("log"));
    ASSERT_EQ(::mkfifo(dir.file("log").c_str(), 0600), 0);
    EXPECT_EQ(errorOf(), EINVAL) << "a pipe would hang the read";
    std::filesystem::remove(dir.file("log"));
    dir.write("elsewhere", "line\n");
    std::filesystem::create_symlink(dir.file("elsewhere"), dir.file("log"));
    EXPECT_EQ(errorOf(), ELOOP);
}

} // namespace
} // namespace kalumo
