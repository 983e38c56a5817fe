// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfolder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace kalumo {

// A game's end changes several files of a child's folder (score files, the
// results log, the answer log, a per-game record). No one rename covers them
// all, so the step first writes what it will do as one small entry, put in
// place by one atomic rename, then does it, then removes the entry. Whoever
// steps into the folder next completes an entry left behind, and what the
// entry records makes doing any part twice impossible:
//  - a score file's checksum with this game's steps applied: a file that
//    has it already holds them (otherwise the steps are applied to the file
//    as it is, as the game's end always does);
//  - each log's length before the append and the bytes appended: they are
//    there at that offset (nothing to do), or a prefix of them is (a write
//    cut short: cut back and written whole), or the log still has that
//    length (appended now); a log changed otherwise since gets them at its
//    end, and the entry is rewritten with that offset first.
struct JournalEntry {
    struct Scores {
        std::string_view file;
        std::uint64_t before = 0; // checksum of the file the steps were made for
        std::uint64_t after = 0;  // checksum of that file with the steps applied
        std::vector<ScoreStep> steps;
    };
    struct Append {
        std::string_view log;
        std::uint64_t at = 0; // the log's length before the append
        std::string lead;     // what comes first: a header, a line end
        std::string lines;    // this game's whole lines
    };
    std::vector<Scores> scores;
    std::vector<Append> appends;
};

// FNV-1a, 64 bits: tells one state of a small file from another.
std::uint64_t checksum(std::string_view bytes);

// The entry's bytes, and back; nothing for what is no entry (torn, planted,
// naming a file that is no row of childfiles.h, a line beyond its file).
std::string encodeEntry(const JournalEntry& entry);
std::optional<JournalEntry> decodeEntry(std::string_view bytes);

// The journal of one child's folder: kJournalFile.
class Journal {
public:
    explicit Journal(const ChildFolder& folder) : folder_(folder) {}

    // Puts `entry` in place, never over another entry: false when one is
    // there. kalumo::Error when it cannot be written.
    bool write(const JournalEntry& entry);
    // Replaces the entry this object wrote (or found) with `entry`, only while
    // it is still that one; best effort.
    void rewrite(const JournalEntry& entry);

    // The entry left behind, if any. `damaged` when something stands at the
    // name that is no entry; it is then set aside by setAsideDamaged.
    struct Found {
        std::optional<JournalEntry> entry;
        bool damaged = false;
    };
    Found find();
    // The German note for the teacher.
    std::string setAsideDamaged(const std::tm& now);

    // Removes the entry this object wrote or found, only while it is still that one.
    void remove();

private:
    const ChildFolder& folder_;
    struct stat mine_ {};
    bool have_ = false;
};

} // namespace kalumo
