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
    // A score file of a kind a teacher chooses (its word in aufgaben.txt):
    // judged and mended only while the kind is chosen, as a file of a kind
    // never chosen is none.
    std::string_view kind = {};
    // What a game loses when its steps cannot be saved; "" for none.
    std::string_view part = {};
    // A file judged whole rather than line by line: why it cannot be
    // played, or nothing. Then `lines` and `lineProblem` are not asked.
    std::optional<std::string> (*fileProblem)(std::string_view bytes) = nullptr;
    // The starting file made rather than read from the installation.
    std::string (*starting)() = nullptr;
};

std::string_view numberProblem(std::size_t index, std::string_view line);
// The settings file's check, beside its reading (datafiles.cpp).
std::string_view settingsProblem(std::size_t index, std::string_view line);
// aufgaben.txt's check and the two kinds' starting scores (kindsfile.cpp).
std::optional<std::string> kindsFileProblem(std::string_view bytes);
std::string startingDivisionScores();
std::string startingZeroScores();

// The teacher's choice of kinds per child and the two score files beside
// basis.lrn (see kindsfile.h).
inline constexpr std::string_view kKindsFile = "aufgaben.txt";
inline constexpr std::string_view kDivisionScoreFile = "geteilt.lrn";
inline constexpr std::string_view kZeroScoreFile = "null.lrn";
// Whether the child follows the learning path, and how far (pathfile.h).
inline constexpr std::string_view kPathFile = "lernweg.txt";
std::optional<std::string> pathFileProblem(std::string_view bytes);
std::string startingPathBytes();
// 0 · 0 to 0 · 10, 1 · 0 to 10 · 0, 0 : 1 to 0 : 10.
inline constexpr int kZeroFacts = 31;

inline constexpr DataFileRule kChildDataFiles[] = {
    {kSettingsFile, kSettingsLines, settingsProblem, "Die Einstellungsdatei", false,
     "die Starteinstellungen eingesetzt."},
    {kScoreFile,
     kFacts,
     numberProblem,
     "Die Punktedatei",
     true,
     "die Startdatei eingesetzt: Die Punkte dieses Kindes beginnen wieder bei 0.",
     false,
     {},
     "die Punkte"},
    {kPaceFile, kPaceLines, paceLineProblem, "Die Datei der Zusatzzeit", false,
     "keine neue eingesetzt: Bis eine Lehrkraft unter „Einstellungen für alle“ wieder eine "
     "Zusatzzeit wählt, hat das Kind keine.",
     true},
    // Before the kinds' score files: which of them are in play is its word.
    {kKindsFile,
     0,
     nullptr,
     "Die Aufgabendatei",
     false,
     "keine neue eingesetzt: Bis eine Lehrkraft unter „Einstellungen für alle“ wieder "
     "Aufgabenarten wählt, übt das Kind die Malaufgaben allein.",
     true,
     {},
     {},
     kindsFileProblem},
    // A missing one is a child playing by rows; a damaged one without a
    // good version is the path from Stufe 1, never all the facts.
    {kPathFile,
     0,
     nullptr,
     "Die Lernwegdatei",
     false,
     "den Lernweg ab Stufe 1 eingesetzt: Kalumo öffnet die Stufen wieder nach dem, was das "
     "Kind sicher weiß.",
     true,
     {},
     {},
     pathFileProblem,
     startingPathBytes},
    // In this order after basis.lrn, as a game's end saves them.
    {kDivisionScoreFile, kFacts, numberProblem, "Die Punktedatei der Geteiltaufgaben", true,
     "die Startdatei eingesetzt: Die Punkte der Geteiltaufgaben beginnen wieder bei 0.", false,
     "geteilt", "die Punkte der Geteiltaufgaben", nullptr, startingDivisionScores},
    {kZeroScoreFile, kZeroFacts, numberProblem, "Die Punktedatei der Aufgaben mit 0", true,
     "die Startdatei eingesetzt: Die Punkte der Aufgaben mit 0 beginnen wieder bei 0.", false,
     "null", "die Punkte der Aufgaben mit 0", nullptr, startingZeroScores},
};

// A log: lines appended, never rewritten. One that is missing where it
// should be, read-only, no regular file or linked to another name is set
// aside and begun anew (keeping what of it can be read), and the teacher is
// told.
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
