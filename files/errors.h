// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kalumo {

// Every failure the user can see. The text is exactly what the error box shows
// (before the full-stop rule of errorBoxText), UTF-8.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Error fileOpenError(std::string_view path);
Error fileCreateError(std::string_view path);
Error writeError();
Error listIndexError(long long index);
Error insertError();
// `text` is UTF-8; callers holding file bytes convert them first.
Error conversionError(std::string_view text);

// A German word for an errno value, for the messages of children's folders,
// the teacher's tools and the answer log (the four data files keep their
// English errors).
std::string systemReason(int error);

// The error box appends a full stop when the last character sorts above it, so
// "List index out of bounds (3)" keeps its closing parenthesis last.
std::string errorBoxText(std::string_view message);

} // namespace kalumo
