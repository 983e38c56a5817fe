// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfolder.h"

#include <ctime>
#include <optional>
#include <string>

namespace kalumo {

// Mends a damaged data file in a step: sets it aside (only while its name
// still names the very file judged damaged, never over another file) and
// puts its last good version (checked the same way) or its starting file in
// its place (an optional file only its good version). The German sentence that tells it; nothing
// when the file is fine. kalumo::Error when neither can be put there.
std::optional<std::string> repairDataFile(const ChildFolder& folder, const StepLock& step,
                                          const DataFileRule& rule, const std::tm& now);

} // namespace kalumo
