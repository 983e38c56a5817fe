// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childsettings.h"

#include "childfolder.h"
#include "childsave.h"
#include "errors.h"
#include "folderfiles.h"
#include "linefile.h"

#include <algorithm>
#include <cerrno>

namespace kalumo {

namespace {

std::string paceBytes(const std::optional<Pace>& pace) {
    return pace ? paceText(*pace) : "";
}

bool timesOnly(const KindsChosen& kinds) {
    return kinds.times && !kinds.division && !kinds.zero;
}

std::string kindsFileBytes(const KindsChosen& kinds) {
    return timesOnly(kinds) ? "" : kindsBytes(kinds);
}

} // namespace

std::string calmBytes(bool on) {
    return on ? "ja\n" : "nein\n";
}

bool calmOf(std::string_view bytes) {
    const auto lines = splitLines(bytes);
    return !lines.empty() && lines.front() == "ja";
}

bool playsCalmly(const ChildFolder& folder) {
    const ReadResult result = folder.read(kCalmFile, kCalmLimit);
    return result.error == 0 && calmOf(result.bytes);
}

void saveCalm(const ChildFolder& folder, bool on) {
    folder.save(kCalmFile, calmBytes(on));
}

std::optional<Pace> extraTime(const ChildFolder& folder) {
    const ReadResult result = folder.read(kPaceFile, 4096);
    if (result.error != 0) return std::nullopt;
    return parsePace(result.bytes);
}

PaceChoice paceChoiceOf(const std::optional<Pace>& pace) {
    if (!pace) return {};
    if (pace->mode == Pace::Mode::Measure) return {PaceChoice::Kind::Measure, 0, 0};
    return {PaceChoice::Kind::Fixed, pace->extraMs, pace->day.value_or(0)};
}

bool sameChoice(const PaceChoice& a, const PaceChoice& b) {
    return a.kind == b.kind && (a.kind != PaceChoice::Kind::Fixed || a.fixedMs == b.fixedMs);
}

namespace {

// Which of the four files a change sets whole, so that what stands there
// now is not needed (and a damaged one is simply replaced).
struct Whole {
    bool settings = false, kinds = false, calm = false, pace = false, path = false;
};

template <typename T, std::size_t N> bool allSet(const std::array<std::optional<T>, N>& fields) {
    for (const auto& field : fields)
        if (!field) return false;
    return true;
}

Whole wholeBy(const SettingsChange& c) {
    Whole whole;
    whole.settings = allSet(c.timings) && allSet(c.rows);
    whole.kinds = allSet(c.kinds) && c.divisionFollows &&
                  (*c.divisionFollows || !*c.kinds[1] || allSet(c.divisionRows));
    whole.calm = c.calm.has_value();
    whole.pace = c.pace.has_value();
    // A change that leaves the path alone needs nothing of lernweg.txt either.
    whole.path = (c.path && c.startStage && c.lastStage) ||
                 (!c.path && !c.startStage && !c.lastStage);
    return whole;
}

// Reads one part; where the change sets it whole, a part that cannot be
// read is taken as missing and marked for writing.
template <typename Read> void part(bool whole, bool& damaged, Read&& read) {
    try {
        read();
    } catch (const Error&) {
        if (!whole) throw;
        damaged = true;
    }
}

ChildSettings readFor(const ChildFolder& folder, const Whole& whole, Whole& damaged) {
    ChildSettings read;
    part(whole.settings, damaged.settings, [&] {
        if (const auto why = damageSentence(folder, kSettingsFile)) throw Error(*why);
        WorkList lines;
        lines.assign(folder.lines(kSettingsFile));
        readSettings(lines, read.settings);
        clampTimings(read.settings);
    });
    part(whole.kinds, damaged.kinds, [&] {
        const KindsRead kinds = readKinds(folder);
        if (!kinds.kinds) throw Error(kindsDamageSentence(folder, kinds.damage));
        read.kinds = *kinds.kinds;
    });
    part(whole.calm, damaged.calm, [&] {
        const ReadResult calm = folder.read(kCalmFile, kCalmLimit);
        if (calm.error != 0 && calm.error != ENOENT)
            throw Error("Die Datei „" + folder.shown(kCalmFile) + "“ " + readProblem(calm.error) +
                        ".");
        read.calm = calm.error == 0 && calmOf(calm.bytes);
    });
    part(whole.pace, damaged.pace, [&] {
        const ChildFolder::Entry pace = folder.readEntry(kPaceFile);
        if (!pace.present) return;
        if (const auto why = damageSentence(folder, kPaceFile)) throw Error(*why);
        read.pace = parsePace(pace.bytes);
    });
    part(whole.path, damaged.path, [&] {
        const ChildFolder::Entry path = folder.readEntry(kPathFile);
        if (!path.present) return;
        if (const auto why = damageSentence(folder, kPathFile)) throw Error(*why);
        read.path = parsePath(path.bytes).path;
    });
    return read;
}

} // namespace

ChildSettings ChildSettings::read(const ChildFolder& folder) {
    Whole damaged;
    return readFor(folder, {}, damaged);
}

ChildSettings ChildSettings::played(const ChildFolder& folder) {
    ChildSettings played;
    played.kinds = readKinds(folder).kinds.value_or(KindsChosen{});
    played.calm = playsCalmly(folder);
    played.pace = extraTime(folder);
    played.path = readPath(folder);
    return played;
}

std::string unplayable(const ChildSettings& s) {
    // The path asks what it opened, whatever the rows.
    if (s.onPath()) return "";
    if (!s.kinds.any()) return "Bitte mindestens eine Aufgabenart ankreuzen.";
    const bool timesRows = s.kinds.times || (s.kinds.division && !s.kinds.divisionRows);
    if (timesRows && !s.settings.rowEnabled.any()) return std::string(kNoRowChecked);
    if (s.kinds.division && s.kinds.divisionRows && !s.kinds.divisionRows->any())
        return "Bitte für die Geteiltaufgaben mindestens eine Reihe ankreuzen.";
    return "";
}

namespace {

void writeParts(const ChildFolder& folder, const StepLock& step, const ChildSettings& before,
                const ChildSettings& after, const Whole& always) {
    if (const std::string why = unplayable(after); !why.empty()) throw Error(why);
    if (always.settings || settingsLines(after.settings) != settingsLines(before.settings))
        saveDataFile(folder, step, *dataFileRule(kSettingsFile),
                     joinLines(settingsLines(after.settings)));
    if (always.kinds || kindsFileBytes(after.kinds) != kindsFileBytes(before.kinds))
        saveKinds(folder, step, after.kinds);
    if (always.calm || after.calm != before.calm) saveCalm(folder, after.calm);
    if (always.pace || paceBytes(after.pace) != paceBytes(before.pace))
        saveChildPace(folder, step, after.pace);
    if (after.path && (always.path || after.path != before.path))
        savePath(folder, step, *after.path);
}

} // namespace

void writeChildSettings(const ChildFolder& folder, const StepLock& step,
                        const ChildSettings& before, const ChildSettings& after,
                        SettingsFileWrite settingsFile) {
    Whole always;
    always.settings = settingsFile == SettingsFileWrite::Always;
    writeParts(folder, step, before, after, always);
}

void saveChildSettings(const ChildFolder& folder, const Settings& settings) {
    const StepLock step = folder.step();
    saveDataFile(folder, step, *dataFileRule(kSettingsFile), joinLines(settingsLines(settings)));
}

bool SettingsChange::empty() const {
    auto none = [](const auto& fields) {
        for (const auto& field : fields)
            if (field) return false;
        return true;
    };
    return none(timings) && none(rows) && none(kinds) && !divisionFollows && none(divisionRows) &&
           !calm && !pace && !path && !startStage && !lastStage;
}

ChildSettings changedBy(const ChildSettings& now, const SettingsChange& change) {
    ChildSettings after = now;
    for (int n = 0; n < 4; ++n)
        if (const auto& v = change.timings[static_cast<std::size_t>(n)])
            timingAt(after.settings, n) = kTimingRanges[n].clamp(*v);
    for (int row = 1; row <= 10; ++row)
        if (const auto& on = change.rows[static_cast<std::size_t>(row - 1)])
            after.settings.rowEnabled.set(row, *on);

    KindsChosen& kinds = after.kinds;
    for (Kind kind : kKinds)
        if (const auto& on = change.kinds[static_cast<std::size_t>(kindNumber(kind))]) {
            if (kind == Kind::Times) kinds.times = *on;
            if (kind == Kind::Division) kinds.division = *on;
            if (kind == Kind::Zero) kinds.zero = *on;
        }
    if (change.divisionFollows && *change.divisionFollows) kinds.divisionRows.reset();
    // Leaving the Malaufgaben's rows starts from them as they are now.
    if (change.divisionFollows && !*change.divisionFollows && !kinds.divisionRows)
        kinds.divisionRows = after.settings.rowEnabled;
    if (kinds.divisionRows)
        for (int row = 1; row <= 10; ++row)
            if (const auto& on = change.divisionRows[static_cast<std::size_t>(row - 1)])
                kinds.divisionRows->set(row, *on);
    // Rows kept for a division no longer asked would come back unasked for.
    if (!kinds.division) kinds.divisionRows.reset();

    if (change.calm) after.calm = *change.calm;
    if (change.pace) {
        const auto& now = after.pace;
        switch (change.pace->kind) {
        case PaceChoice::Kind::None:
            after.pace.reset();
            break;
        case PaceChoice::Kind::Measure:
            if (!now || now->mode != Pace::Mode::Measure)
                after.pace = Pace{0, std::nullopt, Pace::Mode::Measure};
            break;
        case PaceChoice::Kind::Fixed:
            if (!now || now->mode != Pace::Mode::Fixed || now->extraMs != change.pace->fixedMs)
                after.pace = Pace{change.pace->fixedMs, change.pace->today, Pace::Mode::Fixed};
            break;
        }
    }
    if (change.path || change.startStage || change.lastStage) {
        // Bounds alone make no file for a child by rows.
        if (!after.path && change.path.value_or(false)) after.path = startingPath();
        if (after.path) {
            PathRecord& path = *after.path;
            if (change.path) path.follows = *change.path;
            if (change.startStage) path.start = std::clamp(*change.startStage, 1, kStages);
            if (change.lastStage) path.last = std::clamp(*change.lastStage, 1, kStages);
            // The stage changed last wins where the two would cross.
            if (path.last < path.start) {
                if (change.lastStage)
                    path.start = path.last;
                else
                    path.last = path.start;
            }
        }
    }
    return after;
}

SettingsSaved saveSettingsChange(const ChildFolder& folder, const SettingsChange& change) {
    const StepLock step = folder.step();
    Whole damaged;
    SettingsSaved saved;
    saved.before = readFor(folder, wholeBy(change), damaged);
    saved.after = changedBy(saved.before, change);
    writeParts(folder, step, saved.before, saved.after, damaged);
    return saved;
}

} // namespace kalumo
