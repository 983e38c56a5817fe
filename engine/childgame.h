// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "answerlog.h"
#include "childfolder.h"
#include "childsave.h"
#include "game.h"
#include "gamepolicy.h"
#include "kindgame.h"
#include "pathgame.h"
#include "warmup.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kalumo {

// A child's game: the plain game (game.h) with what a child's window
// adds at the game's policy points. The kinds beside the Malaufgaben, the
// calm mode, the warm-up and the extra time, and the answer log; it plays in
// the child's folder, which it mends before each start, and hands a finished
// game to the save step (childsave.h) in one call. Construct it before the
// Game it rules and pass it as that game's policy.
class ChildGame : public GamePolicy {
public:
    ChildGame(Window& window, const Environment& environment);

    void WeiterClick(); // the result has been read

    // Plays calmly (read at each start).
    bool calm() const { return calm_; }
    // The calm mode waits for the right product after a miss.
    bool correcting() const { return correcting_; }
    // Measures the extra time before the game (see warmup.h).
    bool warmingUp() const { return warmUp_.has_value(); }
    // The extra time in force in this game, in ms.
    int extraMs() const { return extraMs_; }

    // The multiplication facts the child knows by heart, as the report judges
    // them (by line of basis.lrn); a division's hint then leaves out the
    // hint of its multiplication. None until the window has read them.
    void knownByHeart(const FactSet& known) { knownTimes_ = known; }

    // The answer log's lines of the running game, not yet written.
    const std::vector<AnswerRecord>& pendingAnswers() const { return answers_; }

    // The policy points (gamepolicy.h).
    void starting(Game& game) override;
    std::optional<std::string> refusal(Game& game) override;
    bool holdsStart(Game& game) override;
    void beginning(Game& game) override;
    void scoresRead(Game& game) override;
    void loadInto(Game& game, std::string_view name) override;
    void scan(Game& game) override;
    void draw(Game& game, Random& random) override;
    void ask(Game& game) override;
    void askAgain(Game& game) override;
    void stepScore(Game& game, int change) override;
    bool takesEnter(Game& game) override;
    void answered(Game& game, AnswerRecord::Verdict verdict, const std::string& typed) override;
    bool correctsCalmly(Game& game) override;
    int extraSeconds() const override;
    bool answersRunOut() const override;
    void problemShown(Game& game, bool repeat) override;
    void fieldChanged(Game& game) override;
    bool lowersCutCorrection(const Game& game) const override;
    void keepAndTell(Game& game) override;
    void closing(Game& game) override;
    void saveOverview(Game& game) override;

private:
    void beginWarmUp(Game& game, const KindsChosen& kinds);
    void warmUpEntered(Game& game);
    void finishWarmUp(Game& game);
    void typedCorrection(Game& game);

    Window& window_;
    const Clock& clock_;
    std::shared_ptr<ChildFolder> folder_;
    SaveWatch* saveWatch_;
    // When the open problem appeared, and when its field first changed.
    std::chrono::steady_clock::time_point shownAt_{};
    std::optional<std::chrono::steady_clock::time_point> firstChangeAt_;
    bool shownIsRepeat_ = false;
    std::vector<AnswerRecord> answers_;
    bool calm_ = false;
    bool correcting_ = false;
    // As the child's settings were read at this start.
    KindsChosen chosenKinds_;
    std::optional<Pace> pace_;
    // On the learning path: the child's settings as read, the path as this
    // game began it, and the kinds it asks.
    std::optional<ChildSettings> onPath_;
    std::optional<PathRecord> pathAtStart_;
    KindsChosen pathKinds_;
    std::optional<WarmUp> warmUp_;
    int extraMs_ = 0;
    // This game's score changes, in the order made.
    std::vector<ScoreStep> steps_;
    std::vector<StartTable> startTables_;
    // A game over more kinds than the Malaufgaben, its open fact and the
    // kind of the fact missed last (the game keeps its line).
    std::optional<KindGame> kindGame_;
    Fact fact_;
    Kind missedKind_ = Kind::Times;
    FactSet knownTimes_{};
};

} // namespace kalumo
