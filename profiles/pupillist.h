// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo::profiles {

// The teacher's list of a class's pupils for moving a class folder into the
// pupils' homes: UTF-8 text, one pupil a line, "Anmeldename;Name" (the login
// name, whose home is the folder of that name, and the child's name as the
// class folder shows it). A spreadsheet saves such a file as CSV with
// semicolons, so a byte order mark, CR LF, fields in double quotes and empty
// columns after the name are taken too. Blank lines and lines beginning
// with "#" are skipped.
struct PupilLine {
    std::size_t line = 0; // from 1, for messages
    std::string login;
    std::string name; // as the name rules give it (see checkedName)
};

// The pupils of the list in its order; kalumo::Error in German naming `file`
// and the line for the first line that cannot be used (a missing ";", an
// empty or unusable login name, a name the rules refuse, a login or a
// child named twice). A first line that names the columns (its first field
// "Name", "Benutzername", "Login", ... in any case), as a spreadsheet
// exports it, is skipped; `header`, when given, then says so in German, else
// it is left empty.
std::vector<PupilLine> parsePupilList(std::string_view text, const std::string& file,
                                      std::string* header = nullptr);

// Why `login` cannot name a home inside the folder of the homes, in German;
// "" when it can.
std::string loginProblem(std::string_view login);

} // namespace kalumo::profiles
