// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "clock.h"
#include "datafiles.h"
#include "draw.h"
#include "gamepolicy.h"
#include "state.h"
#include "window.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kalumo {

class ChildFolder;
class SaveWatch;

// What a game window takes from the world besides its controls: the clock,
// the user's date and time formats and the working directory at each access.
struct Environment {
    const Clock& clock;
    TimeFormatter timeFormat;
    std::function<std::string()> workingDirectory = currentDirectory;
    // A child's folder: the window then plays a child's game (childgame.h)
    // in it. Without one, the program started in a folder plays in the
    // working directory exactly as it always did.
    std::shared_ptr<ChildFolder> child = nullptr;
    // Told around a child's game's save (the window's lock); none outside a
    // session.
    SaveWatch* saveWatch = nullptr;
};

// The practice engine of the program started in a folder: one game record
// and the handlers of the main window's game events, with its working-list
// steps in their order. What a window adds to these rules it adds through
// `policy` (gamepolicy.h), whose defaults are these rules. Handlers throw
// kalumo::Error; whatever they did before stays done.
class Game {
public:
    // `policy`: folderRules() for the program started in a folder.
    Game(Window& window, const Environment& environment, GamePolicy& policy);

    GameState state;

    void FormCreate();
    void Button3Click();        // "Spiel starten"
    void Edit1KeyDown(int key); // a key in the answer field
    void Timer1Timer();         // one second of the game clock
    void Button1Click();        // "Beenden"
    void Edit1Change();         // the user changed the answer field's text

    // Which facts a draw may take; the weakest by default (draw.h).
    void drawWith(const DrawPolicy& draw) { draw_ = &draw; }

    // -- For a policy
    Window& window() { return window_; }
    const Window& window() const { return window_; }
    const Clock& clock() const { return clock_; }
    const DrawPolicy& draw() const { return *draw_; }
    // A data file in the working directory.
    std::string path(std::string_view name) const;
    // The score list as the game reads it.
    ScoreTable scores() const;
    // A data file's lines into the list, as the policy reads them.
    void loadInto(std::string_view name);
    // The game's clock begins: counters, the score file, the first problem.
    void beginPlay();
    // A start that did not get going leaves the window as between games.
    void abandonStart();
    // The correction is over; the next problem.
    void endCorrection();
    // The score file with each fact's row and score, for Button1Click.
    void writeOverview();
    void showSlip(std::string text);
    // The folder program's way to keep a finished game: the score file and the
    // results line in the working directory.
    void saveInWorkingDirectory();

private:
    void startGame();
    void chooseQuestion();
    void endGame();
    void answerLate();
    void endVerdict();
    void lowerScore();
    void stepScore(int change);
    void giveBackAfterGame();

    Window& window_;
    const Clock& clock_;
    TimeFormatter timeFormat_;
    std::function<std::string()> workingDirectory_;
    GamePolicy& policy_;
    const DrawPolicy* draw_ = &weakestFirst();
    bool repeatShown_ = false; // the problem this tick shows is a missed one asked again
};

} // namespace kalumo
