// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childfiles.h"

#include "convert.h"
#include "errors.h"
#include "linefile.h"
#include "setaside.h"

#include <cerrno>
#include <climits>

namespace kalumo {

std::string_view numberProblem(std::size_t, std::string_view line) {
    return parseInt(line) ? "" : "ist keine Zahl";
}

std::string goodCopyOf(std::string_view name) {
    std::string copy(".");
    copy.append(name).append(kGoodSuffix);
    return copy;
}

bool ownsName(std::string_view name) {
    for (const std::string_view file : kFiles) {
        if (name == file || name == goodCopyOf(file)) return true;
        if (name.size() > file.size() + kDamagedMark.size() && name.starts_with(file) &&
            name.substr(file.size()).starts_with(kDamagedMark))
            return true;
    }
    return false;
}

const DataFileRule* dataFileRule(std::string_view name) {
    for (const auto& rule : kChildDataFiles)
        if (rule.name == name) return &rule;
    return nullptr;
}

const LogRule* logRule(std::string_view name) {
    for (const LogRule* rule : kChildLogs)
        if (rule->name == name) return rule;
    return nullptr;
}

int steppedScore(int score, int change) {
    if (change > 0 && score < INT_MAX) return score + 1;
    if (change < 0 && score > 0) return score - 1;
    return score;
}

std::string stepped(std::string_view line, int change) {
    // A line that is no number was refused as damage before any step.
    return intToText(steppedScore(parseInt(line).value_or(0), change));
}

std::optional<std::string> formatDamage(const DataFileRule& rule, std::string_view bytes) {
    if (rule.fileProblem != nullptr) return rule.fileProblem(bytes);
    const auto lines = splitLines(bytes);
    if (lines.size() < rule.lines)
        return "hat nur " + std::to_string(lines.size()) + " von " + std::to_string(rule.lines) +
               " Zeilen";
    for (std::size_t i = 0; i < rule.lines; ++i)
        if (const auto why = rule.lineProblem(i, lines[i]); !why.empty())
            return "Zeile " + std::to_string(i + 1) + " " + std::string(why);
    return std::nullopt;
}

std::string readProblem(int error) {
    switch (error) {
    case ENOENT:
        return "fehlt";
    case ELOOP:
        return "ist eine Verknüpfung, keine Datei";
    case EINVAL:
    case EISDIR:
        return "ist keine gewöhnliche Datei";
    case EFBIG:
        return "ist viel zu groß";
    default:
        return "kann nicht gelesen werden (" + systemReason(error) + ")";
    }
}

} // namespace kalumo
