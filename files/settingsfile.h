// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "worklist.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

// einstellungen.lrn, the four timings and the ten rows, one a line: read,
// checked and written here alone, whoever reads it (a game, the settings
// panel, a teacher's dialog, the report).
inline constexpr std::string_view kSettingsFile = "einstellungen.lrn";
inline constexpr int kSettingsLines = 14;
// Lines 1..4 are the timings, line 5 on the rows from row 1.
inline constexpr int kTimingLines = 4;
constexpr int rowOfLine(int index) {
    return index - kTimingLines + 1;
}
constexpr int lineOfRow(int row) {
    return row + kTimingLines - 1;
}

// Rows 1..10 of the multiplication table, as the settings file enables them.
class RowFlags {
public:
    bool operator[](int row) const { return flags_.at(static_cast<std::size_t>(row - 1)); }
    void set(int row, bool on) { flags_.at(static_cast<std::size_t>(row - 1)) = on; }
    bool any() const;
    friend bool operator==(const RowFlags&, const RowFlags&) = default;

private:
    std::array<bool, 10> flags_{};
};

struct Settings {
    int gameLength = 0;
    int answerTime = 0;
    int feedbackTime = 0;
    int correctionTime = 0;
    RowFlags rowEnabled;
    friend bool operator==(const Settings&, const Settings&) = default;
};

// The settings file's words for a row on and off, and how a game reads a
// row's line: on only by the exact word, anything else is off.
inline constexpr std::string_view kRowOn = "true";
inline constexpr std::string_view kRowOff = "false";
inline bool rowEnabledBy(std::string_view line) {
    return line == kRowOn;
}

// How a row's line is taken. A game: on only by the exact line "true",
// off by any other. The settings panel: "true" checks the row, any other
// line leaves it as it stood.
enum class RowReading { Game, Panel };

// Reads lines 1..14 into `into` in order, so the values read before a failing
// line are already taken over; `taken`, when given, hears each line's index
// (0..13) as soon as its value is in `into`. Lines after the 14th are not
// read. A line among 1..4 that is no number, or a missing line, stops the
// reading there with the conversion or list index error.
void readSettings(const WorkList& list, Settings& into, RowReading rows = RowReading::Game,
                  const std::function<void(int index)>& taken = {});

// The settings' valid ranges, as the settings panel allows them; a game
// start clamps hand-edited values into them.
struct Range {
    int min;
    int max;
    constexpr int clamp(int v) const { return v < min ? min : v > max ? max : v; }
};
inline constexpr Range kGameLengthRange{30, 600};
inline constexpr Range kAnswerTimeRange{1, 20};
inline constexpr Range kFeedbackTimeRange{1, 5};
inline constexpr Range kCorrectionTimeRange{2, 10};
// The four in the order of the settings file.
inline constexpr Range kTimingRanges[4] = {kGameLengthRange, kAnswerTimeRange, kFeedbackTimeRange,
                                           kCorrectionTimeRange};
// The timings clamped into their ranges, as a game plays them; rows stay.
void clampTimings(Settings& settings);
// The timing at `index` (0..3, the file's order).
int& timingAt(Settings& settings, int index);
int timingAt(const Settings& settings, int index);

// The captions of the four timings and the ten rows, as the settings panel
// shows them, letter for letter.
inline constexpr std::string_view kTimingCaptions[4] = {
    "Zeit pro Durchgang (s):", "Zeit pro Aufgabe (s):", "Bewertung anzeigen (s):",
    "Korrektur anzeigen (s):"};
inline constexpr std::string_view kRowCaptions[10] = {
    "1-er Reihe", "2-er Reihe", "3-er-Reihe", "4-er-Reihe", "5-er-Reihe",
    "6-er-Reihe", "7-er-Reihe", "8-er-Reihe", "9-er-Reihe", "10-er-Reihe"};

// Why settings without a row are refused: no game could start from them.
inline constexpr std::string_view kNoRowChecked =
    "Bitte mindestens eine Reihe ankreuzen. Ohne Reihe kann kein Spiel beginnen.";

// The 14 lines of the settings file exactly as the settings panel writes
// them: the four timings in decimal, then "true" or "false" for rows 1-10.
std::vector<std::string> settingsLines(const Settings& settings);

// Why line `index` (0..13) cannot be played ("ist keine Zahl"), "" when it can.
std::string_view settingsProblem(std::size_t index, std::string_view line);

// The rows of a settings file's lines as a game plays them; nothing when
// there are fewer than the 14 lines.
std::optional<RowFlags> rowsIn(const std::vector<std::string>& lines);

} // namespace kalumo
