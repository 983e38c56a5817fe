// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "answerlog.h"
#include "clock.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

class Game;

// The few points where the game asks what a window adds to its rules. Each
// default is the program started in a folder, so that a game without a
// policy of its own plays exactly as that program; a child's game
// (childgame.h) overrides them. The game's handlers keep their order of
// steps and call these at fixed places; the game is passed in for what a
// policy may read or do (game.h, "For a policy").
class GamePolicy {
public:
    virtual ~GamePolicy() = default;

    // -- The start (Button3Click)
    // Before the settings file is read; what it throws abandons the start.
    virtual void starting(Game& game);
    // After the settings are read: the German text that refuses the start,
    // or none. By default, a game without a row to practise is refused.
    virtual std::optional<std::string> refusal(Game& game);
    // True when the game waits for something before it begins (the policy
    // then calls Game::beginPlay itself); by default it begins at once.
    virtual bool holdsStart(Game& game);
    // Before the score file is read for the game, and after it.
    virtual void beginning(Game& game);
    virtual void scoresRead(Game& game);
    // A data file's lines into the game's list; by default from the working
    // directory, as the list's load reads it.
    virtual void loadInto(Game& game, std::string_view name);

    // -- The problems
    // The scan of the lowest score, at the start and after a right answer.
    virtual void scan(Game& game);
    // Draws the next fact into the game's state (factIndex, factScore,
    // factEnabled), with game.draw() deciding which facts it may take.
    virtual void draw(Game& game, Random& random);
    // Shows the open fact.
    virtual void ask(Game& game);
    // The missed fact asked again after the next right answer, in place of
    // the one drawn.
    virtual void askAgain(Game& game);
    // The open fact's score, already stepped in the game's state, kept.
    virtual void stepScore(Game& game, int change);

    // -- The answers
    // Enter in the answer field, before the game judges it: true when the
    // policy took it for something else.
    virtual bool takesEnter(Game& game);
    // An answer judged, before the game acts on it; typed is "" for a late one.
    virtual void answered(Game& game, AnswerRecord::Verdict verdict, const std::string& typed);
    // After a wrong answer: true when the policy corrects it itself instead
    // of the correction time.
    virtual bool correctsCalmly(Game& game);
    // Whole seconds added to the answer time.
    virtual int extraSeconds() const;
    // Whether an answer's time runs out at all.
    virtual bool answersRunOut() const;
    // A problem has appeared (at the end of the handler that showed it), and
    // the answer field first changed.
    virtual void problemShown(Game& game, bool repeat);
    virtual void fieldChanged(Game& game);

    // -- The end
    // Whether the end lowers the score of a correction it cut off; by default
    // the score stays as it is.
    virtual bool lowersCutCorrection(const Game& game) const;
    // Keeps the finished game and tells it: by default the score file and the
    // results line in the working directory, then "Die Übungsszeit ist
    // abgelaufen". What it throws is raised after the window is given back.
    virtual void keepAndTell(Game& game);
    // Button1Click, before the window closes: by default the overview;
    // what it throws keeps the window open.
    virtual void closing(Game& game);
    // The overview's lines, saved; by default in the working directory.
    virtual void saveOverview(Game& game);
};

// The program started in a folder's rules: every default.
GamePolicy& folderRules();

} // namespace kalumo
