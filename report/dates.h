// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>
#include <string_view>

namespace kalumo::report {

// How the dates of one results log are read. Each computer writes its
// locale's short date: 05/03/26 is 5 March from an English or French
// computer and 3 May from an American one, and 05-03-26 is 5 March from a
// Dutch one. What one date cannot tell, the file's other dates may: learn
// every line's date first, then read each.
//
// Dots are day.month.year; four digits first are year, month, day. With
// slashes or dashes, a date whose own numbers tell (a number above 12) is
// read that way; the others as the file's dates with the same separator
// tell (a first number above 12 somewhere: day first; a second: month
// first); where they tell nothing or both, day first, as German schools
// and most European locales write. A two-digit year is this century's.
class DateOrder {
public:
    void learn(std::string_view written);
    // 15.12.2026, or the text as written when it is no date.
    std::string german(std::string_view written) const;

private:
    struct Seen {
        bool dayFirst = false;
        bool monthFirst = false;
    };
    Seen slashes_, dashes_;
};

// One date read alone, as by a DateOrder that has learnt nothing.
std::string germanDate(std::string_view written);

} // namespace kalumo::report
