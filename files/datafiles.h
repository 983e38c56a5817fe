// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "convert.h"
#include "worklist.h"

#include <array>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

inline constexpr std::string_view kSettingsFile = "einstellungen.lrn";
inline constexpr std::string_view kScoreFile = "basis.lrn";
inline constexpr std::string_view kResultsFile = "resultate.txt";
inline constexpr std::string_view kOverviewFile = "uebersicht.txt";

inline constexpr int kSettingsLines = 14;
inline constexpr int kFacts = 100;

// The process's current directory as it is at the moment of the call.
std::string currentDirectory();

// `dir`, the separator and `name`; a root directory yields two separators in
// a row, which the file system reads as one.
std::string dataPath(std::string_view dir, std::string_view name);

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

// Line i of the score list as an integer.
inline int scoreAt(const WorkList& list, int index) {
    return lineToInt(list.line(index));
}

// The user's short date and long time formats, applied in the user's locale;
// the texts come back as Windows-1252 to go into a file.
class TimeFormatter {
public:
    // From the process environment (see timeLocaleName), read once.
    static TimeFormatter fromEnvironment();
    // The named locale's formats; the C locale's when it is not installed.
    static TimeFormatter forLocale(const std::string& name);
    // Explicit formats in the C locale, for tests and as a fallback.
    TimeFormatter(std::string dateFormat, std::string timeFormat);
    // Explicit formats applied in the named locale, for tests.
    TimeFormatter(const std::string& localeName, std::string dateFormat, std::string timeFormat);

    std::string date(const std::tm& when) const;
    std::string time(const std::tm& when) const;

    const std::string& dateFormat() const { return dateFormat_; }
    const std::string& timeFormat() const { return timeFormat_; }

private:
    struct Locale;
    TimeFormatter(std::shared_ptr<Locale> locale, std::string dateFormat, std::string timeFormat);
    std::string format(const std::tm& when, const std::string& pattern) const;

    std::shared_ptr<Locale> locale_;
    std::string dateFormat_;
    std::string timeFormat_;
    bool utf8_ = false;
};

// The one locale both the formats and their character set come from: the
// first of LC_ALL, LC_TIME and LANG that is set and not empty, else "C".
// `getenv` is the environment's lookup, supplied by tests.
std::string timeLocaleName(const char* (*getenv)(const char*));

std::string resultsLine(std::string_view date, std::string_view time, int gameLength, int correct,
                        int wrong, int slow);

// How many answers a game can have. A right answer holds its problem until
// the verdict ends and a late one until the correction ends, each at least
// one tick of the game's clock: together no more of them than seconds, in
// either mode. A timed miss waits for its correction too, but a miss in the
// calm mode waits for no tick, only for the child to type it and then the
// product (at least four key presses, which no held key repeats): all
// answers together stay below this many a second, far beyond any child.
inline constexpr int kMaxAnswersPerSecond = 5;

// A results line read back (Windows-1252, as the log holds it): date and
// time as the locale wrote them (UTF-8), the game's length and counts; or
// nothing when it has not the layout resultsLine gives, or numbers that no
// game reaches (longer than kGameLengthRange, or more answers than above).
struct ResultsEntry {
    std::string date;
    std::string time;
    int length = 0; // seconds
    int right = 0;
    int wrong = 0;
    int slow = 0;
};
std::optional<ResultsEntry> parseResultsLine(std::string_view line);

// "a x b : score"; a fact outside the enabled rows is indented by 20 blanks.
std::string overviewLine(int a, int b, bool enabled, std::string_view scoreLine);

} // namespace kalumo
