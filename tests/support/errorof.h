// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "errors.h"

#include <string>

namespace kalumo::test {

// The German text of the kalumo::Error that `f` throws; "" when it throws none.
template <typename F> std::string errorOf(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

} // namespace kalumo::test
