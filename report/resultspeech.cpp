// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "resultspeech.h"

#include "comparison.h"
#include "hint.h"
#include "wording.h"

#include <iterator>
#include <sstream>
#include <vector>

namespace kalumo::report {

namespace {

std::string n(int value) {
    return std::to_string(value);
}

// How many facts are known by heart, of each kind the window shows; one
// kind as the Malaufgaben were always said.
std::string knownSpeech(const Progress& progress) {
    std::vector<std::pair<int, std::string_view>> kinds;
    if (progress.shows(Kind::Times)) kinds.emplace_back(progress.knownCount(), "Malaufgaben");
    if (progress.shows(Kind::Division))
        kinds.emplace_back(progress.knownCount(Kind::Division), "Geteiltaufgaben");
    if (progress.shows(Kind::Zero)) kinds.emplace_back(progress.knownCount(Kind::Zero), "mit 0");
    if (kinds.size() <= 1) {
        const int known = kinds.empty() ? progress.knownCount() : kinds.front().first;
        if (known == 0) return "Noch keine Aufgabe ist sicher.";
        return n(known) + (known == 1 ? " Aufgabe kannst" : " Aufgaben kannst") + " du sicher.";
    }
    std::string text = "Sicher";
    for (std::size_t i = 0; i < kinds.size(); ++i)
        text.append(i == 0 ? " " : i + 1 == kinds.size() ? " und " : ", ")
            .append(n(kinds[i].first))
            .append(" ")
            .append(kinds[i].second);
    return text + ".";
}

} // namespace

std::ptrdiff_t wordCount(std::string_view text) {
    std::istringstream in{std::string(text)};
    return std::distance(std::istream_iterator<std::string>(in),
                         std::istream_iterator<std::string>());
}

std::string spokenResult(int right, int wrong, int late, const std::string& problem,
                         const std::string& comparison, const Progress* progress, bool withRule) {
    // The page is named "Ergebnis" as the focus comes to it: the counts follow.
    std::string counts =
        n(right) + " richtig, " + n(wrong) + " falsch, " + n(late) + " nicht gelöst.";
    std::string learnt;
    if (progress != nullptr) {
        const std::size_t newly = progress->newlyKnown.size() +
                                  progress->newlyKnownDivision.size() +
                                  progress->newlyKnownZero.size();
        if (newly > 0) learnt = n(static_cast<int>(newly)) + " neu sicher. ";
        learnt += knownSpeech(*progress);
    }
    // The comparison takes the room that is left; its consolation goes first.
    const std::ptrdiff_t room = kResultWords - wordCount(counts) - wordCount(learnt);
    std::string compared = comparison;
    if (wordCount(compared) > room) {
        if (compared.ends_with(kAnyway)) compared.resize(compared.size() - kAnyway.size());
        if (wordCount(compared) > room) compared.clear();
    }
    std::string text = counts;
    for (const std::string* part : std::initializer_list<const std::string*>{&problem, &compared, &learnt})
        if (!part->empty()) text.append(" ").append(*part);
    if (withRule) text.append(" ").append(kSureRule);
    return text;
}

std::string lastGameSpoken(const std::string& right, const std::string& wrong,
                           const std::string& late) {
    return "Letztes Spiel, " + right + " richtig, " + wrong + " falsch, " + late + " nicht gelöst.";
}

std::string ResultSpeech::heard(int right, int wrong, int late, const std::string& shownProblem,
                                const std::string& comparison, const Progress* progress) {
    return spokenSums(next(right, wrong, late, spokenFrom(shownProblem), comparison, progress));
}

} // namespace kalumo::report
