// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "answerlog.h"
#include "childfolder.h"
#include "childsave.h"
#include "choice.h"
#include "clock.h"
#include "datafiles.h"
#include "kindgame.h"
#include "pathgame.h"
#include "state.h"
#include "warmup.h"
#include "window.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

// What the engine takes from the world besides the window: the clock, the
// user's date and time formats and the working directory at each access.
struct Environment {
    const Clock& clock;
    TimeFormatter timeFormat;
    std::function<std::string()> workingDirectory = currentDirectory;
    // A child's folder: the game reaches its files through it, keeps an
    // answer log there, and at the end replays its own score changes onto
    // the file as it is then. Without one, the program started in a folder
    // plays in the working directory exactly as it always did.
    std::shared_ptr<ChildFolder> child = nullptr;
    // Runs before a child's game is saved: the window checks its lock then.
    std::function<void()> beforeChildSave = nullptr;
    // Runs after it, with SaveOutcome::verified: a note that the child was
    // open twice may then say whether both games were saved.
    std::function<void(bool verified)> afterChildSave = nullptr;
    // What the answer log says of each fact, for a child on the learning path.
    PathMarksSource pathMarks = nullptr;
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
    void Edit1Change();         // the child changed the answer field's text
    void WeiterClick();         // a child's window: the result has been read

    // A child's window plays calmly (read at each start).
    bool calm() const { return calm_; }
    // The calm mode waits for the right product after a miss.
    bool correcting() const { return correcting_; }

    // A child's window measures the extra time before the game (see warmup.h).
    bool warmingUp() const { return warmUp_.has_value(); }
    // The extra time in force in this game, in ms; 0 in the program started
    // in a folder.
    int extraMs() const { return extraMs_; }

    // The multiplication facts the child knows by heart, as the report judges
    // them (by line of basis.lrn); a division's hint then leaves out the
    // hint of its multiplication. None until a child's window has read them.
    void knownByHeart(const FactSet& known) { knownTimes_ = known; }

    // The answer log's lines of the running game, not yet written.
    const std::vector<AnswerRecord>& pendingAnswers() const { return answers_; }

private:
    std::string path(std::string_view name) const;
    void startGame();
    void beginGame();
    void beginWarmUp(const KindsChosen& kinds);
    void warmUpEntered();
    void finishWarmUp();
    void abandonStart();
    ScoreTable scores() const;
    void scanLowestScore();
    void chooseQuestion();
    void askCurrentFact();
    void endGame();
    bool correctionOpen() const;
    bool endLowersOpenCorrection() const;
    void appendResultsLine();
    void giveBackAfterGame();
    void answerLate();
    void endCorrection();
    void endVerdict();
    void problemShown(bool repeat);
    void recordAnswer(AnswerRecord::Verdict verdict, std::string typed);
    void typedCorrection();
    void lowerScore();
    void stepScore(int change);
    void showSlip(std::string text);
    void loadInto(std::string_view name);
    SaveOutcome saveChildGame();
    void writeOverview();
    void tellRepairs();

    Window& window_;
    Environment env_;
    // When the open problem appeared, and when its field first changed.
    std::chrono::steady_clock::time_point shownAt_{};
    std::optional<std::chrono::steady_clock::time_point> firstChangeAt_;
    bool shownIsRepeat_ = false;
    bool repeatShown_ = false; // the problem this tick shows is a missed one asked again
    std::vector<AnswerRecord> answers_;
    bool calm_ = false;
    bool correcting_ = false;
    std::optional<WarmUp> warmUp_;
    int extraMs_ = 0;
    // This game's score changes in a child's folder, in the order made.
    std::vector<ScoreStep> steps_;
    std::vector<StartTable> startTables_;
    // A child's game over more kinds than the Malaufgaben, and its open fact.
    std::optional<KindGame> kindGame_;
    Fact fact_;
    FactSet knownTimes_{};
    // A child on the learning path: the path as this game began it.
    std::optional<PathRecord> pathAtStart_;
    KindsChosen pathKinds_;
};

} // namespace kalumo
