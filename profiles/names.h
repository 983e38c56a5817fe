// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalumo::profiles {

// A child's name as the teacher typed it, blanks at either end removed; or
// kalumo::Error with a German word on what is wrong. `others` are the names
// of the other children: a name that differs from one of them only in case
// is refused, as the children could not tell their buttons apart.
std::string checkedName(std::string_view typed, const std::vector<std::string>& others);

// A folder name for `name` that is safe on every file system: letters a-z,
// digits and "-", umlauts spelt out ("Jürgen" gives "juergen"), never empty,
// never "." or "..". `taken` are the folder names in use, compared ignoring
// case; a clash gets "-2", "-3", ... appended.
std::string folderNameFor(std::string_view name, const std::vector<std::string>& taken);

// `text` (UTF-8) with upper-case letters of the Latin alphabets folded to
// lower case, for comparisons that ignore case.
std::string foldCase(std::string_view text);

// German alphabetical order (ICU's standard German collation, not the
// phone book's: "Jürgen" and "Juergen" stay two names): Özlem after Otto,
// Émile beside Emil. Equal names stay in the order given.
bool before(std::string_view a, std::string_view b);

// Whether `name` begins with `typed`, comparing letters only at the base
// level: "u" finds "Ümit", "emi" finds "Émile", case ignored.
bool beginsLike(std::string_view name, std::string_view typed);

// Whether `name` begins with the typed letters as they are written, case
// ignored: "ö" finds "Özlem" and not "Otto", "e" finds "Emil" and not "Émile".
bool beginsExactly(std::string_view name, std::string_view typed);

// Where typing `typed` goes among `names` (in their order): the first name
// that begins with exactly those letters; only when none does, the first
// that begins like them at the base level ("oz" finds "Özlem"). names.size()
// when neither does.
std::size_t typedMatch(const std::vector<std::string>& names, std::string_view typed);

} // namespace kalumo::profiles
