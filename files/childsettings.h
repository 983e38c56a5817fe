// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "datafiles.h"
#include "kindsfile.h"
#include "pace.h"
#include "pathfile.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kalumo {

class ChildFolder;
class StepLock;

// ruhig-ueben.txt: "ja" when the child plays calmly (no answer runs out, a
// miss is typed right with a hint); anything else, or no file, is no.
inline constexpr std::size_t kCalmLimit = 64;
std::string calmBytes(bool on);
bool calmOf(std::string_view bytes);
// Whether the child plays calmly; a missing or unreadable file means no.
bool playsCalmly(const ChildFolder& folder);
void saveCalm(const ChildFolder& folder, bool on);

// The child's extra time; none for a missing, unreadable or damaged file
// (see childsave.h for its saves, childfiles.h for its mending).
std::optional<Pace> extraTime(const ChildFolder& folder);

// What a teacher chooses of a child's extra time: none (no file, the game
// as it always was), measured by a warm-up, or fixed.
struct PaceChoice {
    enum class Kind { None, Measure, Fixed };
    Kind kind = Kind::None;
    int fixedMs = 0;
    long long today = 0; // the day a fixed time is written with, days since 1970-01-01
};
PaceChoice paceChoiceOf(const std::optional<Pace>& pace);
// The same choice as a teacher sees it: the day a time was fixed is none of it.
bool sameChoice(const PaceChoice& a, const PaceChoice& b);

// A child's settings are one thing, kept in four small files of its folder:
// the settings file (the four timings and the Malaufgaben's rows), the
// kinds (aufgaben.txt, with division's rows), calm mode and the extra time.
// Every reader and writer of them goes through here, so that nothing can
// write what it never read. The folder program's four files are no child's.
struct ChildSettings {
    Settings settings; // timings clamped into their ranges, as a game plays them
    KindsChosen kinds; // a missing file: the Malaufgaben alone
    bool calm = false;
    std::optional<Pace> pace; // none: no extra time
    // lernweg.txt; none: the child plays by rows, as every child did before.
    std::optional<PathRecord> path;

    // On the path, the rows are not read.
    bool onPath() const { return path && path->follows; }

    // All four, for a teacher's change: kalumo::Error with the file and why
    // when one cannot be read or is damaged, for such a child must get nothing.
    static ChildSettings read(const ChildFolder& folder);
    // Kinds, calm mode and extra time as a child's game plays them: one that
    // cannot be read counts as missing. The settings file comes to a game
    // through its working list (readSettings), so `settings` is not read.
    static ChildSettings played(const ChildFolder& folder);
};

// Why a child could not start a game with these settings, in German; ""
// when it could: no kind, or a kind that asks rows without one.
std::string unplayable(const ChildSettings& settings);

// Each file whose bytes `after` changes from `before` (what was just read),
// in the caller's step, each replaced atomically; the others are not
// touched. The Malaufgaben alone and no extra time remove their files, so
// that such a folder is as it was before there were choices.
// `Always` writes the settings file whatever changed, as the settings panel
// does (its 14 lines in normalised form).
enum class SettingsFileWrite { IfChanged, Always };
void writeChildSettings(const ChildFolder& folder, const StepLock& step,
                        const ChildSettings& before, const ChildSettings& after,
                        SettingsFileWrite settingsFile = SettingsFileWrite::IfChanged);

// The settings file alone, in a step of its own, its 14 lines as the
// settings panel writes them.
void saveChildSettings(const ChildFolder& folder, const Settings& settings);

// A change to many children at once, as "Einstellungen für alle" makes it:
// each setting is either set, or left as each child has it. A later setting
// adds its field here, a line to changedBy, and a phrase to the summary.
struct SettingsChange {
    std::array<std::optional<int>, 4> timings; // the settings file's order
    std::array<std::optional<bool>, 10> rows;  // the Malaufgaben's
    std::array<std::optional<bool>, kKindCount> kinds;
    // Division asks the Malaufgaben's rows ("geteilt" alone in the file), or
    // rows of its own, written out ("geteilt 7").
    std::optional<bool> divisionFollows;
    // Division's own rows; a child that follows keeps following.
    std::array<std::optional<bool>, 10> divisionRows;
    std::optional<bool> calm;
    std::optional<PaceChoice> pace;
    // "Lernweg" or "Reihen und Aufgaben selbst wählen", and the path's bounds.
    std::optional<bool> path;
    std::optional<int> startStage, lastStage;

    bool empty() const;
};

// `now` as `change` leaves it. A child sent back to rows keeps its file,
// with what it reached, for a return to the path; stages alone make no
// file for a child by rows. A child that leaves following keeps the rows
// it followed, changed as `change` says; a fixed extra time that changes is
// dated `change.pace->today`, one that does not keeps its day, and a time
// measured before stays while measuring goes on.
ChildSettings changedBy(const ChildSettings& now, const SettingsChange& change);

// A change saved in one step of the child's folder: the four files read
// again, changed, and only those whose bytes change written. A file the
// change sets whole is not needed: one that cannot be read is replaced. Returns what
// was read and what it became. kalumo::Error (German) when a file cannot be
// read, or when the change would leave this child unable to play; nothing
// is written then.
struct SettingsSaved {
    ChildSettings before;
    ChildSettings after;
};
SettingsSaved saveSettingsChange(const ChildFolder& folder, const SettingsChange& change);

} // namespace kalumo
