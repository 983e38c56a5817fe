// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "worklist.h"

#include "errors.h"
#include "linefile.h"

#include <new>

namespace kalumo {

// Guards the shared line buffer: load and save hand the current reach to the line file functions,
// and the accessors check an index before touching the vector.
void WorkList::load(const std::string& path) {
    lines_ = readLines(path, reach_);
}

void WorkList::save(const std::string& path) const {
    writeLines(path, lines_, {reach_, std::nullopt});
}

const std::string& WorkList::line(int index) const {
    if (index < 0 || index >= count()) throw listIndexError(index);
    return lines_[static_cast<std::size_t>(index)];
}

void WorkList::setLine(int index, std::string text) {
    // Two different errors by design of the checks: with three lines, setLine(-1, ...) gives the
    // list index error and setLine(3, ...) the insert error, as the list never grows here.
    if (index < 0) throw listIndexError(index);
    if (index >= count()) throw insertError();
    lines_[static_cast<std::size_t>(index)] = std::move(text);
}

void WorkList::append(std::string text) {
    try {
        lines_.push_back(std::move(text));
    } catch (const std::bad_alloc&) {
        throw insertError();
    }
}

} // namespace kalumo
