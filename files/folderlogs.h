// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfiles.h"
#include "childfolder.h"
#include "fd.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

class StepLock;

// A log of a child's folder (its rows in childfiles.h) opened in a step for
// this step's appends, mended first: one that is missing where it should
// be, read-only, no regular file or linked to another name is set aside and
// begun anew (a note for the teacher each in `notes`), with the lines the
// game can have written of a regular one that can be read (a link is never
// read through); a fragment without a line end at its end, torn by a crash,
// is cut. `lead` is what must precede the next line: the header of an empty
// log, or a line end after a fragment too long to be ours.
struct OpenLog {
    Fd fd;
    std::uint64_t end = 0;
    std::string lead;
};
OpenLog openLog(const ChildFolder& folder, const StepLock& step, const LogRule& rule,
                const std::tm& now, std::vector<std::string>& notes);
// Appends `text` (whole lines) in one write; what a write cut short put
// there is taken back. Returns where `text` begins.
std::uint64_t appendLog(const ChildFolder& folder, OpenLog& log, const LogRule& rule,
                        std::string_view text);

} // namespace kalumo
