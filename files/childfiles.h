// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "answerlog.h"
#include "datafiles.h"
#include "gamelog.h"
#include "pace.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kalumo {

// The files of a child's folder that a game or the settings panel change,
// one row each: a new file of a child's folder is a new row.

// A data file: a fixed number of checked lines, saved whole. A damaged one
// is set aside and replaced by its last good version or by the file of the
// same name in the installation's starting files.
struct DataFileRule {
    std::string_view name;
    std::size_t lines; // at least this many; lines after them are kept as they are
    // Why line `index` cannot be played ("ist keine Zahl"), "" when it can.
    std::string_view (*lineProblem)(std::size_t index, std::string_view line);
    std::string_view title; // "Die Punktedatei"
    bool scores;            // changed by a game's score steps
    // What the starting file in its place means, for the sentence that tells it.
    std::string_view restarted;
    // A file a child may do without: a missing one is none (unless its good
    // version stands: a pupil removed it), a damaged one without a good
    // version is set aside and not replaced (the installation has no
    // starting file of it), and the teacher is told rather than the child.
    bool optional = false;
};

std::string_view numberProblem(std::size_t index, std::string_view line);
std::string_view settingsProblem(std::size_t index, std::string_view line);

inline constexpr DataFileRule kChildDataFiles[] = {
    {kSettingsFile, kSettingsLines, settingsProblem, "Die Einstellungsdatei", false,
     "die Starteinstellungen eingesetzt."},
    {kScoreFile, kFacts, numberProblem, "Die Punktedatei", true,
     "die Startdatei eingesetzt: Die Punkte dieses Kindes beginnen wieder bei 0."},
    {kPaceFile, kPaceLines, paceLineProblem, "Die Datei der Zusatzzeit", false,
     "keine neue eingesetzt: Bis eine Lehrkraft unter „Einstellungen für alle“ wieder eine "
     "Zusatzzeit wählt, hat das Kind keine.",
     true},
};

// A log: lines appended, never rewritten. One that is missing where it
// should be, read-only, no regular file or linked to another name is set
// aside and begun anew, and the teacher is told.
struct LogRule {
    std::string_view name;
    std::string_view lineEnd;
    std::string_view header; // the first line of a new log; "" for none
    bool missingIsDamage;    // false: a missing log is simply one not begun yet
    std::string_view part;   // what a game loses with it ("das Ergebnis"); "" for none
};

inline constexpr LogRule kResultsLog{kResultsFile, "\r\n", "", true, "das Ergebnis"};
inline constexpr LogRule kAnswerLog{kAnswerLogFile, "\n", kAnswerLogHeader, false,
                                    "die Antwortzeiten"};
// How each game was played (gamelog.h); a folder older than this log has
// none yet, which is no damage.
inline constexpr LogRule kGameLog{kGameLogFile, "\n", kGameLogHeader, false, "die Eckdaten"};
// Notes for the teacher, one per line (UTF-8), until the teacher has read them.
inline constexpr LogRule kNotesLog{"hinweise.txt", "\n", "", false, ""};
inline constexpr const LogRule* kChildLogs[] = {&kResultsLog, &kAnswerLog, &kGameLog, &kNotesLog};

// By name; nullptr for a name that is no row.
const DataFileRule* dataFileRule(std::string_view name);
const LogRule* logRule(std::string_view name);

// A score step of a game: line `line` of the score file `file` goes up
// (+1) or down (-1) by the game's rules (never below 0, a negative score
// left alone).
struct ScoreStep {
    std::string_view file;
    int line = 0;
    int change = 0;
};
// The line after one step.
std::string stepped(std::string_view line, int change);

// What the bytes of a data file lack to be played ("hat nur 12 von 100
// Zeilen"), or nothing.
std::optional<std::string> formatDamage(const DataFileRule& rule, std::string_view bytes);

// Why a file could not be read, as the damage sentence says it ("fehlt").
std::string readProblem(int error);

} // namespace kalumo
