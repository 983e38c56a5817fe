// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "progress.h"

#include "answerlog.h"
#include "childfolder.h"
#include "comparison.h"
#include "errors.h"
#include "kindsfile.h"
#include "linefile.h"
#include "logread.h"
#include "tempo.h"

#include <algorithm>
#include <cerrno>

namespace kalumo::report {

namespace {

// Answer lines are short; a longer one is damage and is skipped whole.
constexpr std::size_t kMaxLine = 4096;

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
    // Two readers: one of the whole part read, one of the lines before this game.
    AnswerReader now(today);
    AnswerReader before(today);
    const LogReading read = readLog(folder, kAnswerLogFile, LineEnds::Lf, kMaxLine, kAnswerLogBound,
                                    [&](const LogLine& l) {
                                        now.line(l.text, l.tooLong, l.ended);
                                        if (answersFrom && l.offset < *answersFrom)
                                            before.line(l.text, l.tooLong, l.ended);
                                    });
    Progress p;
    // The choice and the kept score files show the grids before the first game too.
    if (const KindsRead kinds = readKinds(folder); kinds.kinds) p.chosen = *kinds.kinds;
    const auto kept = [&](std::string_view file) { return folder.read(file, 0).error != ENOENT; };
    p.divisionPractised = kept(kDivisionScoreFile);
    p.zeroPractised = kept(kZeroScoreFile);
    if (read.error == ENOENT) return p;
    const AnswerHistory after = now.finish();
    const AnswerHistory earlier = before.finish();
    // What came before this game must lie within the part read, or every
    // fact known would look new.
    const bool thisGameKnown = answersFrom && read.from <= *answersFrom;
    for (std::size_t i = 0; i < after.facts.size(); ++i) {
        p.known[i] = after.facts[i].known();
        p.onTheWay[i] = !p.known[i] && after.facts[i].onTheWay();
        if (thisGameKnown && p.known[i] && !earlier.facts[i].known())
            p.newlyKnown.push_back(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < after.division.size(); ++i) {
        p.divisionKnown[i] = after.division[i].known();
        p.divisionOnTheWay[i] = !p.divisionKnown[i] && after.division[i].onTheWay();
        if (thisGameKnown && p.divisionKnown[i] && !earlier.division[i].known())
            p.newlyKnownDivision.push_back(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < after.zero.size(); ++i) {
        p.zeroKnown[i] = after.zero[i].known();
        p.zeroOnTheWay[i] = !p.zeroKnown[i] && after.zero[i].onTheWay();
        if (thisGameKnown && p.zeroKnown[i] && !earlier.zero[i].known())
            p.newlyKnownZero.push_back(static_cast<int>(i));
    }
    const auto answered = [&](Kind kind) {
        return after.kindLines[static_cast<std::size_t>(kindNumber(kind))] > 0;
    };
    p.timesPractised = answered(Kind::Times);
    p.divisionPractised = p.divisionPractised || answered(Kind::Division);
    p.zeroPractised = p.zeroPractised || answered(Kind::Zero);
    p.skipped = after.skipped;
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
