// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "settingsfile.h"

#include "convert.h"

#include <algorithm>

namespace kalumo {

bool RowFlags::any() const {
    return std::find(flags_.begin(), flags_.end(), true) != flags_.end();
}

void readSettings(const WorkList& list, Settings& into, RowReading rows,
                  const std::function<void(int index)>& taken) {
    for (int n = 0; n < kTimingLines; ++n) {
        timingAt(into, n) = lineToInt(list.line(n));
        if (taken) taken(n);
    }
    for (int row = 1; row <= 10; ++row) {
        const bool on = rowEnabledBy(list.line(lineOfRow(row)));
        if (on || rows == RowReading::Game) into.rowEnabled.set(row, on);
        if (taken) taken(lineOfRow(row));
    }
}

int& timingAt(Settings& settings, int index) {
    int* timings[] = {&settings.gameLength, &settings.answerTime, &settings.feedbackTime,
                      &settings.correctionTime};
    return *timings[index];
}

int timingAt(const Settings& settings, int index) {
    return timingAt(const_cast<Settings&>(settings), index);
}

void clampTimings(Settings& settings) {
    for (int n = 0; n < kTimingLines; ++n)
        timingAt(settings, n) = kTimingRanges[n].clamp(timingAt(settings, n));
}

std::string_view settingsProblem(std::size_t index, std::string_view line) {
    if (index < static_cast<std::size_t>(kTimingLines))
        return parseInt(line) ? "" : "ist keine Zahl";
    return line == kRowOn || line == kRowOff ? "" : "ist weder „true“ noch „false“";
}

std::vector<std::string> settingsLines(const Settings& settings) {
    std::vector<std::string> lines{intToText(settings.gameLength), intToText(settings.answerTime),
                                   intToText(settings.feedbackTime),
                                   intToText(settings.correctionTime)};
    for (int row = 1; row <= 10; ++row)
        lines.emplace_back(settings.rowEnabled[row] ? kRowOn : kRowOff);
    return lines;
}

std::optional<RowFlags> rowsIn(const std::vector<std::string>& lines) {
    if (lines.size() < static_cast<std::size_t>(kSettingsLines)) return std::nullopt;
    RowFlags rows;
    for (int row = 1; row <= 10; ++row)
        rows.set(row, rowEnabledBy(lines[static_cast<std::size_t>(lineOfRow(row))]));
    return rows;
}

} // namespace kalumo
