// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfiles.h"
#include "childfolder.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

class StepLock;

// A child's whole files by their rows in childfiles.h: a data file judged
// and saved with its last good copy, the overview and the name.

// Why a score or settings file cannot be played, in German; nothing when it
// can. Missing, not a regular file, unreadable, too few lines, or a line
// the format does not allow. Its mode is never damage: the game only reads it.
std::optional<std::string> damage(const ChildFolder& folder, std::string_view name);
// The same as one sentence ("Die Punktedatei „…“ fehlt.").
std::optional<std::string> damageSentence(const ChildFolder& folder, std::string_view name);
std::string damageSentence(const ChildFolder& folder, const DataFileRule& rule,
                           const std::string& why);

// Saves a data file in a step and keeps it as the good version. A file the
// user may not write is replaced where the folder takes new files. With
// `readFrom`, only while the name still names that file unchanged: false
// when it does not (another window saved meanwhile).
bool saveDataFile(const ChildFolder& folder, const StepLock& step, const DataFileRule& rule,
                  std::string_view bytes, const ChildFolder::Entry* readFrom = nullptr);

void saveOverview(const ChildFolder& folder, const std::vector<std::string>& lines);

// The first line of name.txt, "" when there is none to read.
std::string recordedName(const ChildFolder& folder);
void saveName(const ChildFolder& folder, std::string_view name);

} // namespace kalumo
