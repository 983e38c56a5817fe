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

namespace kalumo::profiles {

Settings settingsIn(const std::string& folder) {
    WorkList list;
    list.assign(ChildFolder(folder).lines(kSettingsFile));
    Settings settings;
    int* timings[] = {&settings.gameLength, &settings.answerTime, &settings.feedbackTime,
                      &settings.correctionTime};
    for (int n = 0; n < 4; ++n)
        *timings[n] = kTimingRanges[n].clamp(lineToInt(list.line(n)));
    for (int row = 1; row <= 10; ++row)
        settings.rowEnabled.set(row, 3 + row < list.count() && rowEnabledBy(list.line(3 + row)));
    return settings;
}

bool calmIn(const std::string& folder) {
    return ChildFolder(folder).calm();
}

PaceChoice paceIn(const std::string& folder) {
    const auto pace = ChildFolder(folder).pace();
    if (!pace) return {};
    if (pace->mode == Pace::Mode::Measure) return {PaceChoice::Kind::Measure, 0, 0};
    return {PaceChoice::Kind::Fixed, pace->extraMs, pace->day.value_or(0)};
}

void measureAgain(const std::string& folder) {
    const ChildFolder child(folder);
    const auto pace = child.pace();
    // Until the warm-up, the child keeps the time measured before.
    const int ms = pace && pace->mode == Pace::Mode::Measure ? pace->extraMs : 0;
    saveChildPace(child, Pace{ms, std::nullopt, Pace::Mode::Measure});
}

KindsChosen kindsIn(const std::string& folder) {
    return readKinds(ChildFolder(folder)).kinds.value_or(KindsChosen{});
}

namespace {

void applyPace(const ChildFolder& folder, const PaceChoice& choice) {
    const auto now = folder.pace();
    switch (choice.kind) {
    case PaceChoice::Kind::None:
        saveChildPace(folder, std::nullopt);
        break;
    case PaceChoice::Kind::Measure:
        if (!now || now->mode != Pace::Mode::Measure)
            saveChildPace(folder, Pace{0, std::nullopt, Pace::Mode::Measure});
        break;
    case PaceChoice::Kind::Fixed:
        if (!now || now->mode != Pace::Mode::Fixed || now->extraMs != choice.fixedMs)
            saveChildPace(folder, Pace{choice.fixedMs, choice.today, Pace::Mode::Fixed});
        break;
    }
}

} // namespace

std::vector<ChildOutcome> applySettings(const std::vector<Child>& children,
                                        const Settings& settings, bool calm, const PaceChoice& pace,
                                        const KindsChosen& kinds,
                                        const std::string& startingFiles) {
    // Rows are asked only where a kind takes them: the facts with 0 have none.
    if (!settings.rowEnabled.any() && (kinds.times || (kinds.division && !kinds.divisionRows)))
        throw Error(std::string(kNoRowChecked));
    kindsBytes(kinds); // refuses a choice the file cannot hold
    std::vector<ChildOutcome> outcomes;
    for (const auto& child : children) {
        ChildOutcome outcome{child, ""};
        try {
            const GiveNewEntriesTo giving(child.pupil);
            if (child.pupil) makePupilFolder(child, startingFiles);
            const ChildFolder folder(child.folder);
            checkPupilFolder(child, folder.fd());
            saveChildSettings(folder, settings);
            folder.saveCalm(calm);
            applyPace(folder, pace);
            saveKinds(folder, kinds);
        } catch (const Error& e) {
            outcome.problem =
                std::string("Die Einstellungen können nicht gespeichert werden. ") + e.what();
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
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
