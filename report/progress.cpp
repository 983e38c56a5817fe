// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "progress.h"

#include "answerlog.h"
#include "childfolder.h"
#include "errors.h"
#include "linefile.h"
#include "logread.h"
#include "tempo.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace kalumo::report {

namespace {

// Answer lines are short; a longer one is damage and is skipped whole.
constexpr std::size_t kMaxLine = 4096;

// Changes smaller than this (right answers per minute, or a tenth) are "about as many".
constexpr double kAboutTheSame = 0.5;

bool aboutTheSame(double a, double b) {
    return std::abs(a - b) < std::max(kAboutTheSame, 0.1 * std::max(a, b));
}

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

int Progress::onTheWayCount() const {
    return static_cast<int>(std::count(onTheWay.begin(), onTheWay.end(), true));
}

double perMinute(const ResultsEntry& game) {
    return game.length > 0 ? game.right * 60.0 / game.length : 0.0;
}

std::string germanRate(double perMinute) {
    const long tenths = std::lround(perMinute * 10);
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

void EarlierGames::add(const ResultsEntry& game) {
    best = std::max(best, perMinute(game));
    previous = game;
}

std::string comparison(const EarlierGames& earlier, const ResultsEntry& game) {
    const double rate = perMinute(game);
    std::string text = germanRate(rate) + " richtige Aufgaben pro Minute";
    if (!earlier.previous) return "Das war dein erstes Spiel: " + text + ".";
    const double previous = perMinute(*earlier.previous);
    if (aboutTheSame(rate, previous))
        text += ", etwa so viele wie im letzten Spiel.";
    else if (rate > previous)
        text += ", mehr als im letzten Spiel (" + germanRate(previous) + ").";
    else
        text += ". Im letzten Spiel waren es " + germanRate(previous) + ". Jedes Spiel ist anders.";
    // After a weaker game the best one is not held up against it.
    if (rate < previous && !aboutTheSame(rate, previous)) return text;
    const double best = earlier.best;
    if (rate > best && !aboutTheSame(rate, best))
        text += " Das ist dein bestes Spiel bisher.";
    else if (!aboutTheSame(best, previous))
        text += aboutTheSame(rate, best)
                    ? " Etwa so viele wie in deinem besten Spiel (" + germanRate(best) + ")."
                    : " Dein bestes Spiel bisher: " + germanRate(best) + ".";
    return text;
}

EarlierGames gamesBefore(const ChildFolder& folder, const ResultsEntry& game) {
    EarlierGames before; // every game but the last one read so far
    std::optional<ResultsEntry> last;
    const LogReading read = readLog(
        folder, kResultsFile, LineEnds::AsSaved, kMaxLine, kResultsLogBound, [&](const LogLine& l) {
            auto entry = l.tooLong || l.nul ? std::nullopt : parseResultsLine(l.text);
            if (!entry) {
                ++before.skipped;
                return;
            }
            if (last) before.add(*last);
            last = std::move(entry);
        });
    before.olderLeftOut = read.olderLeftOut;
    const bool isThisGame = last && last->length == game.length && last->right == game.right &&
                            last->wrong == game.wrong && last->slow == game.slow &&
                            (game.date.empty() || last->date == game.date) &&
                            (game.time.empty() || last->time == game.time);
    if (last && !isThisGame) before.add(*last);
    return before;
}

AfterGame readAfterGame(const ChildFolder& folder, const ResultsEntry& game,
                        std::optional<std::uint64_t> answersFrom, const std::tm& today) {
    AfterGame after;
    after.progress = readProgress(folder, today, answersFrom);
    const EarlierGames earlier = gamesBefore(folder, game);
    after.comparison = comparison(earlier, game);
    after.problem = after.progress.problem;
    joinTo(after.problem,
           leftOut("Das Spielprotokoll ist zu lang, um es ganz zu lesen: der Vergleich kennt nur "
                   "die neuesten Spiele.",
                   earlier.olderLeftOut, earlier.skipped, "im Spielprotokoll"));
    return after;
}

} // namespace kalumo::report
