// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "errors.h"

namespace kalumo {

namespace {
std::string join(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    s.append(a).append(b).append(c);
    return s;
}
} // namespace

Error fileOpenError(std::string_view path) {
    return Error(join("Cannot open file ", path));
}
Error fileCreateError(std::string_view path) {
    return Error(join("Cannot create file ", path));
}
Error writeError() {
    return Error("Stream write error");
}
Error listIndexError(long long index) {
    return Error(join("List index out of bounds (", std::to_string(index), ")"));
}
Error insertError() {
    return Error("Unable to insert a line");
}
Error conversionError(std::string_view text) {
    return Error(join("'", text, "' is not a valid integer value"));
}

std::string errorBoxText(std::string_view message) {
    std::string s(message);
    if (!s.empty() && static_cast<unsigned char>(s.back()) > static_cast<unsigned char>('.'))
        s += '.';
    return s;
}

} // namespace kalumo
