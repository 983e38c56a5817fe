// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "clock.h"
#include "datafiles.h"
#include "state.h"
#include "window.h"

#include <functional>
#include <string>
#include <string_view>

namespace kalumo {

// What the engine takes from the world besides the window: the clock, the
// user's date and time formats and the working directory at each access.
struct Environment {
    const Clock& clock;
    TimeFormatter timeFormat;
    std::function<std::string()> workingDirectory = currentDirectory;
};

// The practice engine: one game record and the handlers of the main window's
// game events. Handlers throw kalumo::Error; whatever they did before stays done.
class Game {
public:
    Game(Window& window, Environment environment);

    GameState state;

    void FormCreate();
    void Button3Click();        // "Spiel starten"
    void Edit1KeyDown(int key); // a key in the answer field
    void Timer1Timer();         // one second of the game clock
    void Button1Click();        // "Beenden"

private:
    std::string path(std::string_view name) const;
    void startGame();
    void abandonStart();
    void scanLowestScore();
    void chooseQuestion();
    bool qualifies(int index) const;
    void askCurrentFact();
    void endGame();
    void appendResultsLine();
    void giveBackAfterGame();
    void answerLate();
    void endCorrection();
    void endVerdict();

    Window& window_;
    Environment env_;
};

} // namespace kalumo
