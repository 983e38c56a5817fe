// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "tempo.h"

#include "answerlog.h"
#include "childfolder.h"
#include "errors.h"
#include "facts.h"
#include "kinds.h"
#include "linefile.h"
#include "logread.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace kalumo::report {

namespace {

// The longest line the game writes is far shorter; anything longer is damage
// and is not kept whole.
constexpr std::size_t kMaxLine = 512;

} // namespace

void AnswerReader::line(std::string_view text, bool tooLong, bool ended) {
    if (text.empty() && !tooLong) return;
    // Also where two logs were joined.
    if (isAnswerLogHeader(text)) return;
    // The game ends every line it writes: one without its end was torn.
    AnswerView answer;
    if (!ended || tooLong || !parseAnswerLine(text, answer, scratch_, lastDay_)) {
        ++h_.skipped;
        return;
    }
    ++h_.lines;
    // The parser lets through only problems some kind asks.
    const auto judged = judgeAnswer(answer);
    if (!judged) return;
    ++h_.kindLines[static_cast<std::size_t>(kindNumber(judged->kind))];
    const auto line = static_cast<std::size_t>(judged->line);
    if (judged->kind != Kind::Times) {
        FactTempo& tempo = judged->kind == Kind::Zero ? h_.zero.at(line) : h_.division.at(line);
        tempo.add(judged->right, judged->ms, judged->at, judged->repeat);
        return;
    }
    // The chart over the days counts the multiplication facts, as it always did.
    const std::string_view date = text.substr(0, 10);
    if (date != day_) {
        if (!day_.empty()) closeDay();
        day_.assign(date);
    }
    FactTempo& fact = h_.facts.at(line);
    const bool wasKnown = fact.known();
    fact.add(judged->right, judged->ms, judged->at, judged->repeat);
    known_ += (fact.known() ? 1 : 0) - (wasKnown ? 1 : 0);
}

void AnswerReader::closeDay() {
    // A long log keeps every second day, then every fourth, and so on: the
    // chart shows the course from its first day, not each day.
    if (h_.days.size() == kMaxDays) {
        std::size_t kept = 0;
        for (std::size_t i = 2; i < h_.days.size(); i += 2)
            h_.days[++kept] = std::move(h_.days[i]);
        ++kept;
        h_.days.resize(kept);
        stride_ *= 2;
        sinceKept_ = stride_ / 2; // the last day was left out
    }
    if (++sinceKept_ >= stride_ || h_.days.empty()) {
        h_.days.push_back({day_, known_});
        sinceKept_ = 0;
    } else {
        pendingDay_ = {day_, known_};
    }
}

AnswerHistory AnswerReader::finish() {
    if (!day_.empty()) {
        closeDay();
        // The last day is always drawn: it is where the child stands.
        if (sinceKept_ != 0) h_.days.push_back(pendingDay_);
    }
    h_.present = true;
    return std::move(h_);
}

AnswerHistory readAnswers(const ChildFolder& folder, const std::tm& today) {
    AnswerReader reader(today);
    const LogReading read =
        readLog(folder, kAnswerLogFile, LineEnds::Lf, kMaxLine, kAnswerLogBound,
                [&reader](const LogLine& l) { reader.line(l.text, l.tooLong, l.ended); });
    if (read.error == ENOENT) return {};
    AnswerHistory h = reader.finish();
    h.olderLeftOut = read.olderLeftOut;
    if (read.error != 0)
        h.problem = "Die Antwortzeiten „" + std::string(kAnswerLogFile) +
                    "“ können nicht gelesen werden (" + systemReason(read.error) + ").";
    return h;
}

} // namespace kalumo::report
