// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "answerlog.h"
#include "datafiles.h"
#include "gamelog.h"
#include "pace.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace kalumo {

// The files of a child's folder, one row each in one of three tables: its
// data files (damage, repair and a last good copy follow from the row), its
// logs, and the files that are neither. A new file of a child's folder is a
// new row; the folder's own names (kFiles, ownsName) follow from the rows.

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

// The folder's files that are neither a data file nor a log.
inline constexpr std::string_view kNameFile = "name.txt";
// The window's lock (see profiles/lock.h).
inline constexpr std::string_view kLockFile = ".kalumo-sperre";
// Serialises the steps that change the child's files (see StepLock).
inline constexpr std::string_view kStepLockFile = ".kalumo-schritt";
// A game's end written down before it is applied (see journal.h).
inline constexpr std::string_view kJournalFile = ".kalumo-journal";
// "ja" when the child plays calmly: no answer runs out, and a miss is
// typed right with a hint before the game goes on (see childsettings.h).
inline constexpr std::string_view kCalmFile = "ruhig-ueben.txt";
// The cache of the facts, beside the answer log. Hidden, as the step lock
// and the journal are: it is no record of the child's, only a shortcut a
// teacher never needs to open, and the log alone is what counts. Only a
// regular file with one name that the child's own account made is read:
// one a classmate planted (another owner), a link, a second name, a folder,
// or one that disagrees with the log is passed over, and the facts come
// from the log. It gets the mode of every file the folder makes, so that
// the teachers' entries stay in force; whoever may write the child's files
// in place could as well rewrite the log itself.
inline constexpr std::string_view kFactCacheFile = ".kalumo-sicher";
inline constexpr std::string_view kNotesFile = kNotesLog.name;
inline constexpr std::string_view kPlainFiles[] = {kOverviewFile, kNameFile,    kLockFile,
                                                   kStepLockFile, kJournalFile, kCalmFile,
                                                   kFactCacheFile};

// Every file the folder holds by name, hidden ones included: the rows of the
// three tables.
inline constexpr auto kFiles = [] {
    std::array<std::string_view,
               std::size(kChildDataFiles) + std::size(kChildLogs) + std::size(kPlainFiles)>
        all{};
    std::size_t at = 0;
    for (const auto& rule : kChildDataFiles)
        all[at++] = rule.name;
    for (const LogRule* rule : kChildLogs)
        all[at++] = rule->name;
    for (const std::string_view name : kPlainFiles)
        all[at++] = name;
    return all;
}();

// The last score and settings files that were saved whole: a data file's
// name after a dot, then this.
inline constexpr std::string_view kGoodSuffix = ".gut";
std::string goodCopyOf(std::string_view name);
// Whether `name` is a file of the folder's: one of kFiles, the last good
// copy of one, or one set aside as damaged. Nothing but the folder's own
// code may write such a name (the report refuses it as its output).
bool ownsName(std::string_view name);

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
// Where a step leaves a score: one up, never above INT_MAX; one down, never
// below 0. Its line after the step.
int steppedScore(int score, int change);
std::string stepped(std::string_view line, int change);

// What the bytes of a data file lack to be played ("hat nur 12 von 100
// Zeilen"), or nothing.
std::optional<std::string> formatDamage(const DataFileRule& rule, std::string_view bytes);

// Why a file could not be read, as the damage sentence says it ("fehlt").
std::string readProblem(int error);

} // namespace kalumo
