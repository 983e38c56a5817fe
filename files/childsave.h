// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "answerlog.h"
#include "childfolder.h"
#include "childsettings.h"
#include "gamelog.h"
#include "pathfile.h"
#include "repair.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

// The steps that change a child's files: each holds the child's step lock
// once, for all it does, and hands it down (the lock belongs to the open
// file description, so taking it again inside would wait on itself).

// What a game's end saves in a child's folder.
struct GameEnd {
    std::vector<ScoreStep> steps; // in the order played
    std::string resultsLine;      // without its line end
    std::vector<AnswerRecord> answers;
    // How the game was played, for the game log; its time is the results
    // line's, so that a reader can tell which line it belongs to.
    std::optional<GameRecord> record;
    // The score files as the window read them when the game began (see
    // readStartTables): a file gone meanwhile is not begun anew from 0.
    std::vector<StartTable> start;
    // On the learning path: the child's path raised by the answer log as
    // it stands once this game's answers are in it (the step calls it last,
    // under its lock, with lernweg.txt as it is then).
    std::function<PathRecord(const ChildFolder&, const PathRecord&)> raisePath;
};

// Each score file that can be played, as it stands now, for GameEnd::start.
std::vector<StartTable> readStartTables(const ChildFolder& folder);

struct SaveOutcome {
    // German: what of this game could not be saved and why, then what the
    // step found and mended; "" when there is nothing to tell.
    std::string problem;
    // Where this game's first answer line begins in the answer log, in
    // bytes; none when its answers could not be appended.
    std::optional<std::uint64_t> answersFrom;
    // Every part was saved and read back as this game left it, each save
    // either serialised or checked right before its rename: only then may a
    // note say that two windows' games were both saved.
    bool verified = false;
    // The path as this step left it, when the child follows one.
    std::optional<PathRecord> path;
};

// A results line of a child's window: the date day first as dd.mm.yyyy and
// the time as HH:MM:SS, whatever the locale, so that every reader of a
// class's logs reads the same date.
std::string childResultsLine(const std::tm& when, int length, int right, int wrong, int late);

// Before the child plays (the window opening, each game's start): completes
// a game's end that a killed window left in the journal, then mends damaged
// data files. The German sentences for the window; kalumo::Error when a data
// file can neither be played nor replaced.
std::vector<std::string> mendBeforePlay(ChildFolder& folder, const std::tm& now);

// A game's end in one step: an entry left behind is completed, damaged data
// files are mended, the game's end goes into the journal, then the score
// steps are applied to each score file as it is on disk now, the results
// line, the answers and the game's record are appended, and the entry goes.
// Never throws: whatever fails, of any kind, is told in `problem`, and the
// rest is saved all the same. Notes for the teacher go into the child's
// notes file.
SaveOutcome saveGameEnd(ChildFolder& folder, const GameEnd& game, const std::tm& now);

// Who stands around a game's save: a child's window checks its lock before
// it and may, after it, note for the teacher whether both of two windows'
// games were kept. Neither may stop the save: what they throw is dropped.
class SaveWatch {
public:
    virtual ~SaveWatch() = default;
    virtual void beforeSave() = 0;
    virtual void afterSave(bool verified) = 0;
};

// A child's game as it ended, for saveFinishedGame.
struct FinishedGame {
    int seconds = 0; // the game's length
    int right = 0;
    int wrong = 0;
    int late = 0;
    bool calm = false;
    int extraMs = 0;
    // As GameRecord::kinds; none for a game of the Malaufgaben alone.
    std::optional<std::string> kinds;
    std::vector<ScoreStep> steps; // in the order played
    std::vector<AnswerRecord> answers;
    std::vector<StartTable> start; // as readStartTables gave them at the start
    // As GameEnd::raisePath; none for a child by rows.
    std::function<PathRecord(const ChildFolder&, const PathRecord&)> raisePath = nullptr;
};

// A finished game in one call: `watch` (if any) before, the results line and
// the game's record made from `game` at `now`, saveGameEnd, `watch` after.
// Never throws; whatever fails is told in `problem`.
SaveOutcome saveFinishedGame(ChildFolder& folder, FinishedGame game, const std::tm& now,
                             SaveWatch* watch);

// A warm-up's measurement, in a step, only while the file still asks for
// one (the teacher may have fixed the time meanwhile): false when it did not.
bool saveMeasuredPace(const ChildFolder& folder, const Pace& measured);
// The teacher's choice, in a step: the file as `pace` says, or none at all.
void saveChildPace(const ChildFolder& folder, const std::optional<Pace>& pace);
void saveChildPace(const ChildFolder& folder, const StepLock& step,
                   const std::optional<Pace>& pace);

} // namespace kalumo
