// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "pathgame.h"

#include "factcache.h"
#include "pace.h"

#include <algorithm>

namespace kalumo {

namespace {

KindsChosen onPath(const KindsChosen& chosen) {
    KindsChosen kinds;
    kinds.times = true; // the path's spine, whatever the file says
    kinds.division = chosen.division;
    kinds.zero = chosen.zero;
    return kinds;
}

} // namespace

PathMarks pathMarksOf(const FactStates& facts) {
    PathMarks marks{};
    for (Kind kind : kKinds) {
        FactMarks& of = marks[static_cast<std::size_t>(kindNumber(kind))];
        for (int line = 0; line < factCount(kind); ++line) {
            const FactState& fact = facts.of(kind, line);
            of.known[static_cast<std::size_t>(line)] = fact.known();
            of.everRight[static_cast<std::size_t>(line)] = fact.everRight();
        }
    }
    return marks;
}

PathMarks readPathMarks(const ChildFolder& folder, const std::tm& today) {
    return pathMarksOf(readFacts(folder, today).facts);
}

PathStart startOnPath(const ChildFolder& folder, const ChildSettings& settings,
                      const std::tm& now) {
    const KindsChosen kinds = onPath(settings.kinds);
    const PathMarks known = readPathMarks(folder, now);
    const PathRecord& stored = *settings.path;
    const PathRecord path = raisePath(stored, known, pathKinds(kinds), dayOf(now));
    if (path != stored) savePath(folder, path);
    return {path, kinds, PathChoice(openFacts(path, pathKinds(kinds)), known)};
}

std::function<PathRecord(const ChildFolder&, const PathRecord&)>
pathRaiser(const KindsChosen& kinds, const std::tm& now) {
    return [kinds = onPath(kinds), now](const ChildFolder& folder, const PathRecord& stored) {
        return raisePath(stored, readPathMarks(folder, now), pathKinds(kinds), dayOf(now));
    };
}

std::optional<Saying> pathWhere(const ChildFolder& folder) {
    const auto path = readPath(folder);
    if (!path || !path->follows) return std::nullopt;
    return whereOnPath(std::clamp(std::max(path->stagesReached(), path->start), 1, kStages));
}

std::optional<Saying> pathNews(const PathRecord& before, const PathRecord& after,
                               const KindsChosen& kinds) {
    if (after.stagesReached() <= std::max(before.stagesReached(), 1)) return std::nullopt;
    // Two stages at once (a teacher's child who knew much): the newest is greeted.
    return stageNews(after.stagesReached(), pathKinds(onPath(kinds)));
}

} // namespace kalumo
