// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "gamelog.h"
#include "linefile.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

namespace kalumo {

class ChildFolder;

// How much of a child's log is read: its newest `bytes` at most, and of
// those only what can be read within `time`. A log made huge on purpose (a
// sparse file costs a pupil no disk space) or one on a share that answers
// slowly then costs no more than years of real practice.
struct LogBound {
    std::uint64_t bytes = 0;
    std::chrono::milliseconds time{0};
};

// An answer line takes about 60 bytes, and a year of daily practice writes
// a few megabytes: 32 MiB hold half a million answers, several school years
// of even the keenest child. A results line takes about 85 bytes, one per
// game: 4 MiB hold some 50,000 games, and as many lines of the game log
// (some 40 bytes each) with room to spare. Reading either from a local disk
// takes a fraction of a second; the time is for a share that crawls.
inline constexpr LogBound kAnswerLogBound{std::uint64_t{32} << 20, std::chrono::seconds(5)};
inline constexpr LogBound kResultsLogBound{std::uint64_t{4} << 20, std::chrono::seconds(5)};
inline constexpr LogBound kGameLogBound{std::uint64_t{4} << 20, std::chrono::seconds(5)};

// One line as readLog hands it.
struct LogLine {
    std::string_view text;    // without its line end, cut to the longest line asked for
    std::uint64_t offset = 0; // where the line begins in the file
    bool tooLong = false;     // longer than the longest line asked for
    bool ended = true;        // a line end follows it
    bool nul = false;         // holds a NUL byte, which no line of a log may
};

// What reading a log found.
struct LogReading {
    int error = 0;             // the errno value that stopped it; ENOENT when missing
    bool olderLeftOut = false; // the log's beginning lies before the part read
    std::uint64_t from = 0;    // where the part read begins
    std::uint64_t bytesRead = 0;
};

// Hands the lines of the newest part of the log `name` that `bound` allows,
// oldest first. The part is found from the end: blocks are read backwards
// until the bound on bytes or on time is reached, then the part is read
// forwards (from the cache now) and the line cut at its start is dropped.
// The file's size is never taken as a measure of its content: no memory
// grows with it and no more than the bound and a little room for lines
// appended meanwhile is read. A NUL byte or a line of any length is part of
// a line, never its end or the end of the reading; lines end as `ends`
// says (with Lf, a CR before the LF is dropped).
LogReading readLog(const ChildFolder& folder, std::string_view name, LineEnds ends,
                   std::size_t maxLine, const LogBound& bound,
                   const std::function<void(const LogLine&)>& line);

// The game log's records within kGameLogBound, oldest first; its header and
// blank lines are passed over, and a line that is no record (cut, damaged)
// is counted in `skipped`.
LogReading readGameRecords(const ChildFolder& folder,
                           const std::function<void(GameRecord&&)>& record, long long& skipped);

// The same for a file already open for reading.
LogReading readLogIn(int file, LineEnds ends, std::size_t maxLine, const LogBound& bound,
                     const std::function<void(const LogLine&)>& line);

} // namespace kalumo
