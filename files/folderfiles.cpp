// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "folderfiles.h"

#include "errors.h"
#include "linefile.h"

namespace kalumo {

std::optional<std::string> damage(const ChildFolder& folder, std::string_view name) {
    const DataFileRule* rule = dataFileRule(name);
    if (rule == nullptr) return std::nullopt;
    const ChildFolder::Entry entry = folder.readEntry(name);
    if (rule->optional && !entry.present) return std::nullopt;
    if (entry.error != 0) return readProblem(entry.error);
    return formatDamage(*rule, entry.bytes);
}

std::optional<std::string> damageSentence(const ChildFolder& folder, std::string_view name) {
    const auto why = damage(folder, name);
    if (!why) return std::nullopt;
    return damageSentence(folder, *dataFileRule(name), *why);
}

std::string damageSentence(const ChildFolder& folder, const DataFileRule& rule,
                           const std::string& why) {
    return std::string(rule.title) + " „" + folder.shown(rule.name) + "“ " + why + ".";
}

std::optional<std::string> ChildFolder::damageSentence(std::string_view name) const {
    return kalumo::damageSentence(*this, name);
}

bool saveDataFile(const ChildFolder& folder, const StepLock&, const DataFileRule& rule,
                  std::string_view bytes, const ChildFolder::Entry* readFrom) {
    SaveIn how;
    how.newMode = folder.newFileMode();
    how.noFollow = true;
    how.removeStale = true;
    how.replaceUnwritable = true;
    if (readFrom != nullptr) how.stillSame = [&] { return folder.unchanged(rule.name, *readFrom); };
    if (const auto failure = saveIn(folder.fd(), std::string(rule.name), bytes, how)) {
        if (failure->changed) return false;
        folder.fail("speichern", rule.name, failure->error);
    }
    try {
        folder.save(goodCopyOf(rule.name), bytes);
    } catch (const Error&) {
        // Only a spare copy; the file itself is saved.
    }
    return true;
}

void saveOverview(const ChildFolder& folder, const std::vector<std::string>& lines) {
    folder.save(kOverviewFile, joinLines(lines));
}

void ChildFolder::saveOverview(const std::vector<std::string>& lines) const {
    kalumo::saveOverview(*this, lines);
}

std::string recordedName(const ChildFolder& folder) {
    const ReadResult result = folder.read(kNameFile, 4096);
    if (result.error != 0) return "";
    const auto lines = splitLines(result.bytes);
    return lines.empty() ? "" : lines.front();
}

void saveName(const ChildFolder& folder, std::string_view name) {
    folder.save(kNameFile, std::string(name) + "\n");
}

} // namespace kalumo
