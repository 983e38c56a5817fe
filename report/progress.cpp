// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "progress.h"

#include "answerlog.h"
#include "childfolder.h"
#include "comparison.h"
#include "errors.h"
#include "factcache.h"
#include "kindsfile.h"
#include "linefile.h"
#include "logread.h"
#include "tempo.h"

#include <algorithm>
#include <cerrno>

namespace kalumo::report {

namespace {

void joinTo(std::string& text, const std::string& more) {
    if (!more.empty()) text += (text.empty() ? "" : " ") + more;
}

// What of a log was left out, in German: `tooLong` when only its newest
// part was read, and how many lines `where` were damaged.
std::string leftOut(std::string_view tooLong, bool olderLeftOut, long long skipped,
                    std::string_view where) {
    std::string text(olderLeftOut ? tooLong : "");
    if (skipped > 0)
        joinTo(text, skipped == 1 ? "Eine Zeile " + std::string(where) +
                                        " ist beschädigt und wurde ausgelassen."
                                  : std::to_string(skipped) + " Zeilen " + std::string(where) +
                                        " sind beschädigt und wurden ausgelassen.");
    return text;
}

} // namespace

Progress readProgress(const ChildFolder& folder, const std::tm& today,
                      std::optional<std::uint64_t> answersFrom) {
    // The cache beside the log holds what came before this game; only the
    // lines after it are read (factcache.h).
    const FactReading read =
        answersFrom ? readFactsAfterGame(folder, *answersFrom, today) : readFacts(folder, today);
    Progress p;
    // The choice and the kept score files show the grids before the first game too.
    if (const KindsRead kinds = readKinds(folder); kinds.kinds) p.chosen = *kinds.kinds;
    const auto kept = [&](std::string_view file) { return folder.read(file, 0).error != ENOENT; };
    p.divisionPractised = kept(kDivisionScoreFile);
    p.zeroPractised = kept(kZeroScoreFile);
    if (!read.present) return p;
    const auto fill = [&](Kind kind, auto& known, auto& onTheWay, std::vector<int>& newly) {
        const auto facts = read.facts.kind(kind);
        for (std::size_t i = 0; i < facts.size(); ++i) {
            known[i] = facts[i].known();
            onTheWay[i] = !known[i] && facts[i].onTheWay();
        }
        if (read.beforeGame) newly = newlyKnown(*read.beforeGame, read.facts, kind);
    };
    fill(Kind::Times, p.known, p.onTheWay, p.newlyKnown);
    fill(Kind::Division, p.divisionKnown, p.divisionOnTheWay, p.newlyKnownDivision);
    fill(Kind::Zero, p.zeroKnown, p.zeroOnTheWay, p.newlyKnownZero);
    p.timesPractised = read.facts.practised(Kind::Times);
    p.divisionPractised = p.divisionPractised || read.facts.practised(Kind::Division);
    p.zeroPractised = p.zeroPractised || read.facts.practised(Kind::Zero);
    p.skipped = read.skipped;
    p.olderLeftOut = read.olderLeftOut;
    if (read.error != 0)
        p.problem =
            "Die Antwortzeiten können nicht gelesen werden (" + systemReason(read.error) + ").";
    joinTo(p.problem, leftOut("Die Antwortzeiten sind zu lang, um sie ganz zu lesen: nur die "
                              "neuesten Antworten zählen.",
                              p.olderLeftOut, p.skipped, "der Antwortzeiten"));
    return p;
}

int Progress::knownCount() const {
    return static_cast<int>(std::count(known.begin(), known.end(), true));
}

int Progress::divisionKnownCount() const {
    return static_cast<int>(std::count(divisionKnown.begin(), divisionKnown.end(), true));
}

int Progress::divisionOnTheWayCount() const {
    return static_cast<int>(std::count(divisionOnTheWay.begin(), divisionOnTheWay.end(), true));
}

int Progress::onTheWayCount() const {
    return static_cast<int>(std::count(onTheWay.begin(), onTheWay.end(), true));
}

namespace {

template <std::size_t N> bool at(const std::array<bool, N>& facts, int line) {
    return line >= 0 && static_cast<std::size_t>(line) < N && facts[static_cast<std::size_t>(line)];
}

template <std::size_t N> int countOf(const std::array<bool, N>& facts) {
    return static_cast<int>(std::count(facts.begin(), facts.end(), true));
}

} // namespace

bool Progress::knownAt(Kind kind, int line) const {
    return kind == Kind::Times      ? at(known, line)
           : kind == Kind::Division ? at(divisionKnown, line)
                                    : at(zeroKnown, line);
}

bool Progress::onTheWayAt(Kind kind, int line) const {
    return kind == Kind::Times      ? at(onTheWay, line)
           : kind == Kind::Division ? at(divisionOnTheWay, line)
                                    : at(zeroOnTheWay, line);
}

int Progress::knownCount(Kind kind) const {
    return kind == Kind::Times      ? countOf(known)
           : kind == Kind::Division ? countOf(divisionKnown)
                                    : countOf(zeroKnown);
}

int Progress::onTheWayCount(Kind kind) const {
    return kind == Kind::Times      ? countOf(onTheWay)
           : kind == Kind::Division ? countOf(divisionOnTheWay)
                                    : countOf(zeroOnTheWay);
}

const std::vector<int>& Progress::newly(Kind kind) const {
    return kind == Kind::Times      ? newlyKnown
           : kind == Kind::Division ? newlyKnownDivision
                                    : newlyKnownZero;
}

bool Progress::shows(Kind kind) const {
    // A fact named as newly known always has its grid.
    if (!newly(kind).empty()) return true;
    switch (kind) {
    case Kind::Division:
        return chosen.division || divisionPractised;
    case Kind::Zero:
        return chosen.zero || zeroPractised;
    case Kind::Times:
        break;
    }
    return chosen.times || timesPractised || !(shows(Kind::Division) || shows(Kind::Zero));
}

AfterGame readAfterGame(const ChildFolder& folder, const ResultsEntry& game, bool calm,
                        std::optional<std::uint64_t> answersFrom, const std::tm& today) {
    AfterGame after;
    after.progress = readProgress(folder, today, answersFrom);
    const EarlierGames earlier = gamesBefore(folder, game);
    after.comparison = comparison(earlier, {game.length, game.right, calm});
    after.problem = after.progress.problem;
    joinTo(after.problem,
           leftOut("Das Spielprotokoll ist zu lang, um es ganz zu lesen: der Vergleich kennt nur "
                   "die neuesten Spiele.",
                   earlier.resultsCut, earlier.skippedResults, "im Spielprotokoll"));
    joinTo(after.problem,
           leftOut("Die Spielliste ist zu lang, um sie ganz zu lesen: der Vergleich kennt nur "
                   "die neuesten Spiele.",
                   earlier.recordsCut && !earlier.resultsCut, earlier.skippedRecords,
                   "in der Spielliste"));
    return after;
}

} // namespace kalumo::report
