// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "timings.h"

#include "kindsfile.h"
#include "logread.h"

namespace kalumo::report {

// Condenses a game log into runs of equal timings and puts the kinds of a run into words.
// readTimings feeds each record to addGame, which compares it with the newest run only, so games
// must arrive oldest first, and timings that return after a change start a new run.
void addGame(Timings& timings, const GameRecord& game) {
    auto& runs = timings.runs;
    if (!runs.empty()) {
        TimingRun& run = runs.back();
        if (run.seconds == game.seconds && run.calm == game.calm && run.extraMs == game.extraMs &&
            run.kinds == game.kinds) {
            run.last = game.when;
            ++run.games;
            return;
        }
    }
    // Room is made before the new run goes in: a ninth run drops the first and raises olderRuns to
    // 1.
    if (runs.size() == kShownTimingRuns) {
        runs.erase(runs.begin());
        ++timings.olderRuns;
    }
    runs.push_back({game.when, game.when, 1, game.seconds, game.calm, game.extraMs, game.kinds});
}

Timings readTimings(const ChildFolder& folder) {
    Timings timings;
    const LogReading read = readGameRecords(
        folder, [&](GameRecord&& game) { addGame(timings, game); }, timings.skipped);
    timings.present = read.error == 0;
    timings.olderLeftOut = read.olderLeftOut;
    return timings;
}

std::string kindsText(const std::string& kinds) {
    std::string text;
    std::string_view rest = kinds;
    while (!rest.empty()) {
        const auto plus = rest.find('+');
        const std::string_view word = rest.substr(0, plus);
        std::string_view shown = word; // a word a later version may write
        for (const Kind kind : kKinds)
            if (kindWord(kind) == word) shown = kindTitle(kind);
        text.append(text.empty() ? "" : " + ").append(shown);
        // Needed to end the loop: npos + 1 wraps to 0, so remove_prefix would take nothing away
        // and the last word would repeat forever.
        if (plus == std::string_view::npos) break;
        rest.remove_prefix(plus + 1);
    }
    return text;
}

} // namespace kalumo::report
