// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "convert.h"
#include "settingsfile.h"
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

inline constexpr std::string_view kScoreFile = "basis.lrn";
inline constexpr std::string_view kResultsFile = "resultate.txt";
inline constexpr std::string_view kOverviewFile = "uebersicht.txt";

inline constexpr int kFacts = 100;

// The process's current directory as it is at the moment of the call.
std::string currentDirectory();

// `dir`, the separator and `name`; a root directory yields two separators in
// a row, which the file system reads as one.
std::string dataPath(std::string_view dir, std::string_view name);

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
