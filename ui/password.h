#pragma once

#include <string_view>

namespace kalumo::ui {

// Whether `typed` (UTF-8) is exactly the teacher password of this build:
// byte by byte, case-sensitive, untrimmed, in the same time whatever it is.
bool teacherPasswordMatches(std::string_view typed);

// The contact address the settings message shows.
const char* contactEmail();

} // namespace kalumo::ui
