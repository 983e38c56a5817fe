// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "settingssummary.h"

#include "wording.h"

#include <algorithm>
#include <utility>

namespace kalumo::profiles {

namespace {

using Phrase = SettingNames;

std::string onOff(bool on) {
    return on ? " an" : " aus";
}

// 2500 as "2,5", as the dialog and the report show seconds.
std::string seconds(int ms) {
    std::string text = std::to_string(ms / 1000);
    if (const int tenths = (ms % 1000 + 50) / 100; tenths > 0 && tenths < 10)
        text.append(",").append(std::to_string(tenths));
    return text;
}

Phrase pacePhrase(const PaceChoice& pace) {
    switch (pace.kind) {
    case PaceChoice::Kind::None:
        return {"Zusatzzeit keine", "Zusatzzeit keine"};
    case PaceChoice::Kind::Measure:
        return {"Zusatzzeit vor dem Spiel messen", "Zusatzzeit vor dem Spiel messen"};
    case PaceChoice::Kind::Fixed:
        break;
    }
    return {"Zusatzzeit fest " + seconds(pace.fixedMs) + " s",
            "Zusatzzeit fest " + seconds(pace.fixedMs) + " Sekunden"};
}

// What `after` changes of `before`, in the dialog's order.
std::vector<Phrase> changesOf(const ChildSettings& before, const ChildSettings& after) {
    std::vector<Phrase> changes;
    for (int n = 0; n < 4; ++n)
        if (timingAt(before.settings, n) != timingAt(after.settings, n)) {
            const auto name = timingName(n);
            const std::string value = std::string(" ") + std::to_string(timingAt(after.settings, n));
            changes.push_back({name.shown + value + " s", name.spoken + value + " Sekunden"});
        }
    for (int row = 1; row <= 10; ++row)
        if (before.settings.rowEnabled[row] != after.settings.rowEnabled[row]) {
            const auto name = timesRowName(row);
            const bool on = after.settings.rowEnabled[row];
            changes.push_back({name.shown + onOff(on), name.spoken + onOff(on)});
        }
    for (Kind kind : kKinds)
        if (before.kinds.has(kind) != after.kinds.has(kind)) {
            const std::string text = std::string(kindTitle(kind)) + onOff(after.kinds.has(kind));
            changes.push_back({text, text});
        }
    if (after.kinds.division) {
        if (before.kinds.divisionRows.has_value() != after.kinds.divisionRows.has_value()) {
            const std::string text = after.kinds.divisionRows
                                         ? "Geteiltaufgaben mit eigenen Reihen"
                                         : "Geteiltaufgaben wie die Malaufgaben";
            changes.push_back({text, text});
        }
        if (after.kinds.divisionRows) {
            const RowFlags was = before.kinds.divisionRows.value_or(before.settings.rowEnabled);
            for (int row = 1; row <= 10; ++row)
                if (was[row] != (*after.kinds.divisionRows)[row]) {
                    const bool on = (*after.kinds.divisionRows)[row];
                    const std::string shown =
                        "Geteiltaufgaben der " + std::to_string(row) + "er-Reihe";
                    const std::string spoken = "Geteiltaufgaben der Reihe " + std::to_string(row);
                    changes.push_back({shown + onOff(on), spoken + onOff(on)});
                }
        }
    }
    if (before.calm != after.calm) {
        const std::string text = "Ruhig üben" + onOff(after.calm);
        changes.push_back({text, text});
    }
    if (!sameChoice(paceChoiceOf(before.pace), paceChoiceOf(after.pace)))
        changes.push_back(pacePhrase(paceChoiceOf(after.pace)));
    if (before.onPath() != after.onPath()) {
        const std::string text =
            after.onPath() ? "Lernweg an" : "Reihen und Aufgaben selbst wählen";
        changes.push_back({text, text});
    }
    const PathRecord was = before.path.value_or(startingPath());
    if (after.path && after.path->start != was.start) {
        const std::string text = "Lernweg ab Stufe " + std::to_string(after.path->start);
        changes.push_back({text, text});
    }
    if (after.path && after.path->last != was.last) {
        const std::string text = "Lernweg bis Stufe " + std::to_string(after.path->last);
        changes.push_back({text, text});
    }
    return changes;
}

// "Für 3 Kinder", or the one child by name.
Phrase forWhom(const std::vector<const ChildRead*>& whom) {
    if (whom.size() == 1)
        return {"Für „" + whom[0]->child.name + "“", "Für " + whom[0]->child.name};
    const std::string text = "Für " + std::to_string(whom.size()) + " Kinder";
    return {text, text};
}

Phrase names(const std::vector<const ChildRead*>& whom) {
    std::vector<std::string> shown, spoken;
    for (const auto* one : whom) {
        shown.push_back("„" + one->child.name + "“");
        spoken.push_back(one->child.name);
    }
    return {listedInGerman(shown), listedInGerman(spoken)};
}

void sentence(ChangeSummary& into, const Phrase& phrase) {
    if (!into.shown.empty()) into.shown.append(" ");
    if (!into.spoken.empty()) into.spoken.append(" ");
    into.shown.append(phrase.shown).append(".");
    into.spoken.append(phrase.spoken).append(".");
}

} // namespace

SettingNames timingName(int index) {
    static const char* const names[] = {"Zeit pro Durchgang", "Zeit pro Aufgabe",
                                        "Bewertung anzeigen", "Korrektur anzeigen"};
    return {names[index], names[index]};
}

std::string timingFieldSpoken(int index) {
    return timingName(index).spoken + " in Sekunden";
}

std::string paceLabelSpoken(const std::string& value) {
    return "Zusatzzeit " + value;
}

std::string differingDescription(const std::string& about, bool differing) {
    if (!differing) return about;
    return about.empty() ? "verschieden" : "verschieden. " + about;
}

std::string differingName(const std::string& name, bool differing) {
    return differing ? name + " verschieden" : name;
}

std::string tickedName(const std::string& name, bool ticked) {
    return name + (ticked ? " angekreuzt" : " nicht angekreuzt");
}

SettingNames timesRowName(int row) {
    const std::string r = std::to_string(row);
    return {"Malaufgaben der " + r + "er-Reihe", "Malaufgaben der Reihe " + r};
}

SettingNames divisionRowName(int row) {
    const std::string r = std::to_string(row);
    const std::string last = std::to_string(10 * row);
    return {"Geteiltaufgaben der " + r + "er-Reihe, " + r + " : " + r + " bis " + last + " : " + r,
            "Geteiltaufgaben der Reihe " + r};
}

std::string divisionRowFacts(int row) {
    const std::string r = std::to_string(row);
    return r + " geteilt durch " + r + " bis " + std::to_string(10 * row) + " geteilt durch " + r;
}

ChangeSummary changeSummary(const std::vector<ChildRead>& read, const SettingsChange& change,
                            bool allMeant) {
    ChangeSummary summary;
    if (allMeant) {
        const std::string all =
            read.size() == 1 ? std::string("Kein Kind angekreuzt, das gilt für das eine Kind")
                             : "Kein Kind angekreuzt, das gilt für alle " +
                                   std::to_string(read.size()) + " Kinder";
        sentence(summary, {all, all});
    }
    // The changes each child would get, and those with the same changes together.
    std::vector<std::pair<std::vector<Phrase>, std::vector<const ChildRead*>>> groups;
    std::vector<const ChildRead*> refused, unread;
    for (const auto& one : read) {
        if (!one.settings) {
            unread.push_back(&one);
            continue;
        }
        const ChildSettings after = changedBy(*one.settings, change);
        auto changes = changesOf(*one.settings, after);
        if (changes.empty()) continue;
        if (!unplayable(after).empty()) {
            refused.push_back(&one);
            continue;
        }
        auto same = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
            return std::equal(g.first.begin(), g.first.end(), changes.begin(), changes.end(),
                              [](const Phrase& a, const Phrase& b) { return a.shown == b.shown; });
        });
        if (same == groups.end())
            groups.push_back({std::move(changes), {&one}});
        else
            same->second.push_back(&one);
    }
    for (const auto& [changes, whom] : groups) {
        std::vector<std::string> shown, spoken;
        for (const auto& c : changes) {
            shown.push_back(c.shown);
            spoken.push_back(c.spoken);
        }
        const Phrase who = forWhom(whom);
        sentence(summary, {who.shown + " " + listedInGerman(shown), who.spoken + " " + listedInGerman(spoken)});
    }
    if (groups.empty() && refused.empty())
        sentence(summary, {"Speichern ändert nichts", "Speichern ändert nichts"});
    for (const auto* one : refused) {
        const ChildSettings after = changedBy(*one->settings, change);
        const std::string lacks =
            !after.kinds.any() ? " hätte so keine Aufgabenart"
            : after.kinds.division && after.kinds.divisionRows && !after.kinds.divisionRows->any()
                ? " hätte so Geteiltaufgaben ohne Reihe"
                : " hätte so keine Reihe";
        const std::string rest = lacks + " und bleibt, wie es ist";
        sentence(summary, {"„" + one->child.name + "“" + rest, one->child.name + rest});
    }
    if (!unread.empty()) {
        const Phrase who = names(unread);
        const std::string verb = unread.size() == 1 ? " kann nicht gelesen werden und bekommt"
                                                    : " können nicht gelesen werden und bekommen";
        sentence(summary, {who.shown + verb + " nichts", who.spoken + verb + " nichts"});
    }
    return summary;
}

} // namespace kalumo::profiles
