// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "savepoint.h"

#include <utility>

namespace kalumo {

namespace {

SaveHook& hook() {
    static SaveHook installed;
    return installed;
}

} // namespace

void setSaveHook(SaveHook installed) {
    hook() = std::move(installed);
}

void reachSavePoint(SavePoint point, std::string_view file) {
    if (hook()) hook()(point, file);
}

} // namespace kalumo
