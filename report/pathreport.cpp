// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "pathreport.h"

#include "kindpage.h"
#include "pace.h"
#include "wording.h"

#include <algorithm>

namespace kalumo::report {

namespace {

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

template <std::size_t N> void mark(FactMarks& marks, const std::array<FactTempo, N>& facts) {
    for (std::size_t line = 0; line < N; ++line) {
        marks.known[line] = facts[line].known();
        marks.everRight[line] = facts[line].everRight();
    }
}

// "11.01.2027", as the report writes its dates.
std::string shownDay(long long day) {
    const std::string iso = dayText(day);
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

PathKinds kindsOf(const ChildData& child) {
    return pathKinds(child.kinds);
}

} // namespace

PathMarks pathMarksOf(const AnswerHistory& answers) {
    PathMarks marks{};
    mark(marks[at(kindNumber(Kind::Times))], answers.facts);
    mark(marks[at(kindNumber(Kind::Division))], answers.division);
    mark(marks[at(kindNumber(Kind::Zero))], answers.zero);
    return marks;
}

bool onPath(const ChildData& child) {
    return child.path && child.path->follows;
}

int stageNow(const PathRecord& path) {
    return std::clamp(std::max(path.stagesReached(), path.start), 1, kStages);
}

std::vector<std::string> pathSentences(const ChildData& child) {
    std::vector<std::string> sentences;
    if (!onPath(child)) return sentences;
    const PathRecord& path = *child.path;
    const int stage = stageNow(path);
    std::string where = child.name + " folgt dem Lernweg: Stufe " + std::to_string(stage) +
                        " von " + std::to_string(kStages) + ", „" +
                        std::string(kStageNames[at(stage - 1)]) + "“";
    if (path.stagesReached() >= stage)
        where += ", seit dem " + shownDay(path.reached[at(stage - 1)]);
    sentences.push_back(where + ".");
    const PathMarks marks = pathMarksOf(child.answers);
    const int still = stillToKnow(path, marks, kindsOf(child));
    if (still > 0)
        sentences.push_back("Noch " + std::to_string(still) +
                            (still == 1 ? " Aufgabe" : " Aufgaben") + " sicher wissen bis Stufe " +
                            std::to_string(stage + 1) + ".");
    else if (stage < kStages)
        sentences.push_back("Die Lehrkraft hat den Lernweg bei Stufe " + std::to_string(stage) +
                            " enden lassen.");
    const OpenFacts open = openFacts(path, kindsOf(child));
    std::vector<std::string> notYet;
    for (const Fact& fact : openNotKnown(open, marks))
        notYet.push_back(html::factName(fact));
    if (!notYet.empty()) sentences.push_back("Noch nicht sicher: " + listedInGerman(notYet) + ".");
    const PathChoice next(open, marks);
    std::vector<std::string> fresh;
    for (const Fact& fact : next.newFacts())
        fresh.push_back(html::factName(fact));
    if (!fresh.empty())
        sentences.push_back("Das nächste Spiel bringt neu: " + listedInGerman(fresh) + ".");
    return sentences;
}

int childStage(const ChildData& child) {
    return onPath(child) ? stageNow(*child.path) : 0;
}

std::string stageCounts(const std::vector<int>& stages) {
    std::array<int, kStages> count{};
    bool any = false;
    for (int stage : stages)
        if (stage >= 1 && stage <= kStages) {
            ++count[at(stage - 1)];
            any = true;
        }
    if (!any) return "";
    std::vector<std::string> parts;
    for (int stage = 1; stage <= kStages; ++stage) {
        const int n = count[at(stage - 1)];
        if (n > 0)
            parts.push_back(std::to_string(n) + (n == 1 ? " Kind" : " Kinder") + " in Stufe " +
                            std::to_string(stage));
    }
    return "Auf dem Lernweg: " + listedInGerman(parts) + ".";
}

} // namespace kalumo::report
