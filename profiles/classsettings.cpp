// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "classsettings.h"

#include "childfolder.h"
#include "childsave.h"
#include "classhomes.h"
#include "convert.h"
#include "errors.h"
#include "giving.h"
#include "linefile.h"
#include "sysfiles.h"

#include <cerrno>
#include <sys/stat.h>

namespace kalumo::profiles {

Settings settingsIn(const std::string& folder) {
    return ChildSettings::read(ChildFolder(folder)).settings;
}

bool calmIn(const std::string& folder) {
    return ChildSettings::played(ChildFolder(folder)).calm;
}

PaceChoice paceIn(const std::string& folder) {
    return paceChoiceOf(ChildSettings::played(ChildFolder(folder)).pace);
}

void measureAgain(const std::string& folder) {
    const ChildFolder child(folder);
    const auto pace = extraTime(child);
    // Until the warm-up, the child keeps the time measured before.
    const int ms = pace && pace->mode == Pace::Mode::Measure ? pace->extraMs : 0;
    saveChildPace(child, Pace{ms, std::nullopt, Pace::Mode::Measure});
}

KindsChosen kindsIn(const std::string& folder) {
    return ChildSettings::played(ChildFolder(folder)).kinds;
}

namespace {

bool folderThere(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

template <typename T, std::size_t N>
void share(std::array<std::optional<T>, N>& into, std::size_t at, const T& value, bool first) {
    if (first)
        into[at] = value;
    else if (into[at] && *into[at] != value)
        into[at].reset();
}

template <typename T> void share(std::optional<T>& into, const T& value, bool first) {
    if (first)
        into = value;
    else if (into && *into != value)
        into.reset();
}

} // namespace

std::vector<ChildRead> readChildren(const std::vector<Child>& children,
                                    const std::string& startingFiles) {
    std::vector<ChildRead> read;
    for (const auto& child : children) {
        ChildRead one{child, std::nullopt, ""};
        try {
            // A pupil's folder that is not there yet will be made from the starting files.
            const bool fromStart =
                child.pupil && !startingFiles.empty() && !folderThere(child.folder);
            one.settings =
                ChildSettings::read(ChildFolder(fromStart ? startingFiles : child.folder));
        } catch (const Error& e) {
            one.problem = e.what();
        }
        read.push_back(std::move(one));
    }
    return read;
}

SharedSettings sharedBy(const std::vector<ChildRead>& read) {
    SharedSettings shared;
    SettingsChange& v = shared.values;
    // The extra time's kind alone, as "verschieden" may stand for its seconds only.
    PaceChoice::Kind paceKind = PaceChoice::Kind::None;
    bool paceKindShared = true;
    std::size_t divisions = 0;
    for (const auto& one : read) {
        if (!one.settings) continue;
        const ChildSettings& s = *one.settings;
        const bool first = shared.children++ == 0;
        for (int n = 0; n < 4; ++n)
            share(v.timings, static_cast<std::size_t>(n), timingAt(s.settings, n), first);
        for (int row = 1; row <= 10; ++row)
            share(v.rows, static_cast<std::size_t>(row - 1), s.settings.rowEnabled[row], first);
        for (Kind kind : kKinds)
            share(v.kinds, static_cast<std::size_t>(kindNumber(kind)), s.kinds.has(kind), first);
        share(v.calm, s.calm, first);
        // A child by rows would start the path from Stufe 1 to Stufe 5.
        const PathRecord path = s.path.value_or(startingPath());
        share(v.path, s.onPath(), first);
        share(v.startStage, path.start, first);
        share(v.lastStage, path.last, first);
        const PaceChoice pace = paceChoiceOf(s.pace);
        if (first)
            paceKind = pace.kind;
        else if (paceKind != pace.kind)
            paceKindShared = false;
        if (first)
            v.pace = pace;
        else if (v.pace && !sameChoice(*v.pace, pace))
            v.pace.reset();
        // Division's rows are those of the children who practise it; without
        // any, they would follow the Malaufgaben.
        if (!s.kinds.division) continue;
        const bool firstDivision = divisions++ == 0;
        const RowFlags division = s.kinds.divisionRows.value_or(s.settings.rowEnabled);
        for (int row = 1; row <= 10; ++row)
            share(v.divisionRows, static_cast<std::size_t>(row - 1), division[row], firstDivision);
        share(v.divisionFollows, !s.kinds.divisionRows.has_value(), firstDivision);
    }
    if (shared.children > 0 && paceKindShared) shared.paceKind = paceKind;
    if (divisions == 0) {
        v.divisionFollows = true;
        v.divisionRows = v.rows;
    }
    return shared;
}

std::vector<ChildOutcome> applyChange(const std::vector<Child>& children,
                                      const SettingsChange& change,
                                      const std::string& startingFiles) {
    std::vector<ChildOutcome> outcomes;
    if (change.empty()) return outcomes;
    for (const auto& child : children) {
        ChildOutcome outcome{child, ""};
        try {
            const GiveNewEntriesTo giving(child.pupil);
            if (child.pupil) makePupilFolder(child, startingFiles);
            const ChildFolder folder(child.folder);
            checkPupilFolder(child, folder.fd());
            saveSettingsChange(folder, change);
        } catch (const Error& e) {
            outcome.problem =
                std::string("Die Einstellungen können nicht gespeichert werden. ") + e.what();
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

std::vector<ChildOutcome> applySettings(const std::vector<Child>& children,
                                        const Settings& settings, bool calm, const PaceChoice& pace,
                                        const KindsChosen& kinds,
                                        const std::string& startingFiles) {
    // Rows are asked only where a kind takes them: the facts with 0 have none.
    if (!settings.rowEnabled.any() && (kinds.times || (kinds.division && !kinds.divisionRows)))
        throw Error(std::string(kNoRowChecked));
    kindsBytes(kinds); // refuses a choice the file cannot hold
    SettingsChange all;
    for (int n = 0; n < 4; ++n)
        all.timings[static_cast<std::size_t>(n)] = timingAt(settings, n);
    for (int row = 1; row <= 10; ++row) {
        const auto at = static_cast<std::size_t>(row - 1);
        all.rows[at] = settings.rowEnabled[row];
        if (kinds.divisionRows) all.divisionRows[at] = (*kinds.divisionRows)[row];
    }
    for (Kind kind : kKinds)
        all.kinds[static_cast<std::size_t>(kindNumber(kind))] = kinds.has(kind);
    all.divisionFollows = !kinds.divisionRows;
    all.calm = calm;
    all.pace = pace;
    return applyChange(children, all, startingFiles);
}

AddedChildren addChildren(Children& children, std::string_view pasted,
                          const std::string& startingFiles) {
    AddedChildren result;
    forEachLine(pasted, [&](std::string_view line) {
        if (line.find_first_not_of(" \t") == std::string_view::npos) return;
        try {
            Child child = children.add(line);
            seed(child.folder, startingFiles);
            result.added.push_back(std::move(child));
        } catch (const Error& e) {
            result.refused.push_back({std::string(line), e.what()});
        }
    });
    return result;
}

SettingsTold settingsTold(const std::vector<ChildOutcome>& outcomes) {
    constexpr std::size_t kNamed = 5;
    std::vector<const ChildOutcome*> failed;
    for (const auto& o : outcomes)
        if (!o.problem.empty()) failed.push_back(&o);
    const std::size_t saved = outcomes.size() - failed.size();
    SettingsTold told;
    told.summary = saved == 1
                       ? std::string("Die Einstellungen gelten jetzt für 1 Kind.")
                       : "Die Einstellungen gelten jetzt für " + std::to_string(saved) + " Kinder.";
    if (failed.empty()) return told;
    told.summary.append(" Nicht gespeichert für ");
    if (failed.size() > kNamed) {
        told.summary.append(std::to_string(failed.size())).append(" Kinder.");
    } else {
        for (std::size_t i = 0; i < failed.size(); ++i) {
            if (i > 0) told.summary.append(i + 1 == failed.size() ? " und " : ", ");
            told.summary.append("„").append(failed[i]->child.name).append("“");
        }
        told.summary.append(".");
    }
    for (const auto* o : failed) {
        if (!told.details.empty()) told.details.append("\n");
        told.details.append("„").append(o->child.name).append("“ (").append(o->child.folder);
        told.details.append("): ").append(o->problem);
    }
    return told;
}

} // namespace kalumo::profiles
