// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "progress.h"

#include "answerlog.h"
#include "childfolder.h"
#include "errors.h"
#include "linefile.h"
#include "tempo.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <deque>

namespace kalumo::report {

namespace {

// Answer lines are short; a longer one is damage and is skipped whole.
constexpr std::size_t kMaxLine = 4096;

// Changes smaller than this (right answers per minute, or a tenth) are "about as many".
constexpr double kAboutTheSame = 0.5;

bool aboutTheSame(double a, double b) {
    return std::abs(a - b) < std::max(kAboutTheSame, 0.1 * std::max(a, b));
}

} // namespace

Progress readProgress(const ChildFolder& folder, std::size_t recent) {
    // Two readers: one of the whole log, one that stays `recent` lines behind.
    struct Line {
        std::string text;
        bool tooLong;
        bool ended;
    };
    AnswerReader now;
    AnswerReader before;
    std::deque<Line> held;
    const int error = folder.forEachLine(kAnswerLogFile, kMaxLine, [&](const StreamedLine& l) {
        now.line(l.text, l.tooLong, l.ended);
        held.push_back({std::string(l.text), l.tooLong, l.ended});
        if (held.size() > recent) {
            before.line(held.front().text, held.front().tooLong, held.front().ended);
            held.pop_front();
        }
    });
    Progress p;
    if (error == ENOENT) return p;
    if (error != 0)
        p.problem = "Die Antwortzeiten können nicht gelesen werden (" + systemReason(error) + ").";
    const AnswerHistory after = now.finish();
    const AnswerHistory earlier = before.finish();
    for (std::size_t i = 0; i < after.facts.size(); ++i) {
        p.known[i] = after.facts[i].known();
        p.onTheWay[i] = !p.known[i] && after.facts[i].onTheWay();
        if (p.known[i] && !earlier.facts[i].known()) p.newlyKnown.push_back(static_cast<int>(i));
    }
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
    folder.forEachLine(
        kResultsFile, kMaxLine,
        [&](const StreamedLine& l) {
            if (l.tooLong) return;
            auto entry = parseResultsLine(l.text);
            if (!entry) return;
            if (last) before.add(*last);
            last = std::move(entry);
        },
        LineEnds::AsSaved);
    const bool isThisGame = last && last->length == game.length && last->right == game.right &&
                            last->wrong == game.wrong && last->slow == game.slow;
    if (last && !isThisGame) before.add(*last);
    return before;
}

AfterGame readAfterGame(const ChildFolder& folder, const ResultsEntry& game) {
    const auto answers = static_cast<std::size_t>(game.right + game.wrong + game.slow);
    return {readProgress(folder, answers), comparison(gamesBefore(folder, game), game)};
}

} // namespace kalumo::report
