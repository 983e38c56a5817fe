// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childgame.h"

#include "childsettings.h"
#include "convert.h"
#include "errors.h"
#include "folderfiles.h"
#include "hint.h"
#include "kindhint.h"

#include <utility>

namespace kalumo {

namespace {

constexpr std::string_view kDigitsOnly = "Bitte nur Ziffern eingeben.";

} // namespace

ChildGame::ChildGame(Window& window, const Environment& environment)
    : window_(window), clock_(environment.clock), folder_(environment.child),
      saveWatch_(environment.saveWatch) {}

void ChildGame::WeiterClick() {
    window_.Result.visible = false;
}

void ChildGame::starting(Game&) {
    auto& w = window_;
    answers_.clear();
    steps_.clear();
    w.Result.visible = false;
    w.Slip.visible = false;
    w.Hint.visible = false;
    correcting_ = false;
    calm_ = false;
    warmUp_.reset();
    w.WarmUp.visible = false;
    // A pupil may have damaged a file on a class share: mended and told first.
    for (const auto& told : mendBeforePlay(*folder_, localTime(clock_.now())))
        w.showMessage(told);
    const ChildSettings chosen = ChildSettings::played(*folder_);
    calm_ = chosen.calm;
    chosenKinds_ = chosen.kinds;
    pace_ = chosen.pace;
    onPath_.reset();
    pathAtStart_.reset();
    if (chosen.onPath()) onPath_ = chosen;
}

std::optional<std::string> ChildGame::refusal(Game& game) {
    kindGame_.reset();
    if (onPath_) {
        // The rows are not read: the path asks what it opened, of every kind.
        try {
            PathStart start = startOnPath(*folder_, *onPath_, localTime(clock_.now()));
            pathAtStart_ = start.path;
            pathKinds_ = start.kinds;
            kindGame_.emplace(start.kinds, std::move(start.choice));
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    }
    if (const auto kinds = KindGame::chosen(chosenKinds_)) {
        try {
            kindGame_.emplace(*kinds, game.state.rowEnabled);
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    }
    return GamePolicy::refusal(game);
}

bool ChildGame::holdsStart(Game& game) {
    extraMs_ = pace_ ? pace_->extraMs : 0;
    if (!warmUpDue(pace_, dayOf(localTime(clock_.now())))) return false;
    beginWarmUp(game,
                onPath_ ? pathKinds_ : KindGame::chosen(chosenKinds_).value_or(KindsChosen{}));
    return true;
}

// The numbers stand where a problem stands and are timed as one is; the
// game's clock does not run, and nothing of them is logged or scored.
void ChildGame::beginWarmUp(Game& game, const KindsChosen& kinds) {
    auto& w = window_;
    w.setMainButtonsEnabled(false);
    std::vector<Fact> asked;
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line)
            if (kalumo::asked({kind, line}, kinds, game.state.rowEnabled))
                asked.push_back({kind, line});
    warmUp_.emplace(millisecondsOfDayUtc(clock_.now()), longestProblemHeard(asked));
    w.lfa1.text.clear();
    w.lfa2.text.clear();
    w.WarmUp = {warmUp_->shown(), true};
    w.SpokenWarmUp = warmUp_->spoken();
    w.Edit1.text.clear();
    w.Edit1.enabled = true;
    w.giveFocus(Focus::Edit1);
    problemShown(game, false);
}

// A number's time runs from its showing to the Enter of that very number:
// a slip on the way is part of how long the child needs.
void ChildGame::warmUpEntered(Game& game) {
    auto& w = window_;
    const auto typed = parseInt(w.Edit1.text);
    if (!typed || *typed != warmUp_->number()) {
        // Cleared, so that the number typed next stands alone in the field.
        w.Edit1.text.clear();
        game.showSlip(typed ? typeTheProduct(warmUp_->number()) : std::string(kDigitsOnly));
        return;
    }
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    w.Slip.visible = false;
    w.Edit1.text.clear();
    if (warmUp_->entered(duration_cast<milliseconds>(clock_.monotonic() - shownAt_).count())) {
        w.WarmUp.text = warmUp_->shown();
        w.SpokenWarmUp = warmUp_->spoken();
        problemShown(game, false);
        return;
    }
    finishWarmUp(game);
}

void ChildGame::finishWarmUp(Game& game) {
    Pace measured;
    measured.extraMs = warmUp_->extraMs();
    measured.day = dayOf(localTime(clock_.now()));
    warmUp_.reset();
    window_.WarmUp.visible = false;
    extraMs_ = measured.extraMs;
    try {
        // The teacher may have fixed the time meanwhile: that one holds.
        if (!saveMeasuredPace(*folder_, measured)) {
            const auto fixed = extraTime(*folder_);
            extraMs_ = fixed ? fixed->extraMs : 0;
        }
    } catch (const Error&) {
        // Not kept: this game has it, and the next start measures again.
    }
    try {
        game.beginPlay();
    } catch (...) {
        game.abandonStart();
        throw;
    }
}

void ChildGame::beginning(Game&) {
    // What the game's end puts back should a file be gone by then.
    startTables_ = readStartTables(*folder_);
}

void ChildGame::scoresRead(Game& game) {
    if (kindGame_) kindGame_->load(*folder_, game.scores());
}

void ChildGame::loadInto(Game&, std::string_view name) {
    window_.ListBox1.assign(folder_->lines(name));
}

void ChildGame::scan(Game& game) {
    // A game over more kinds scans them all as it answers (kindchoice.h).
    if (!kindGame_) GamePolicy::scan(game);
}

void ChildGame::draw(Game& game, Random& random) {
    if (!kindGame_) {
        GamePolicy::draw(game, random);
        return;
    }
    auto& state = game.state;
    fact_ = kindGame_->next(game.scores(), random, game.draw(), state);
    state.factIndex = fact_.line;
    state.factEnabled = true;
    state.factScore = kindGame_->score(fact_, game.scores()).value_or(0);
}

void ChildGame::ask(Game& game) {
    if (!kindGame_) {
        GamePolicy::ask(game);
        return;
    }
    const Operation op = operationOf(fact_);
    game.state.factorA = op.left;
    game.state.factorB = op.right;
    window_.lfa1.text = intToText(op.left);
    window_.lfa2.text = intToText(op.right);
    window_.Sign = op.op == Operation::Op::Divided ? ":" : "·";
    window_.SpokenProblem = spokenProblem(fact_);
    game.state.product = op.result;
}

// The game says when the missed fact comes back, whatever its kind; the
// turn of the fact it replaces counts as taken.
void ChildGame::askAgain(Game& game) {
    if (!kindGame_) {
        GamePolicy::askAgain(game);
        return;
    }
    fact_ = {missedKind_, game.state.missedIndex};
    game.state.factIndex = fact_.line;
    game.state.factScore = kindGame_->score(fact_, game.scores()).value_or(0);
}

// The multiplication scores stand in the list; the other kinds' in the KindGame.
void ChildGame::stepScore(Game& game, int change) {
    if (!kindGame_) {
        GamePolicy::stepScore(game, change);
        steps_.push_back({kScoreFile, game.state.factIndex, change});
        return;
    }
    if (fact_.kind == Kind::Times) GamePolicy::stepScore(game, change);
    // A lowered score is a miss: the game asks it again by its line.
    if (change < 0) missedKind_ = fact_.kind;
    steps_.push_back(kindGame_->keep(fact_, game.state.factScore, change));
    kindGame_->answered(fact_, change > 0, game.scores());
}

bool ChildGame::takesEnter(Game& game) {
    if (warmUp_) {
        warmUpEntered(game);
        return true;
    }
    if (correcting_) {
        typedCorrection(game);
        return true;
    }
    // Says what to type instead of the conversion error, and a refused
    // Enter keeps the problem's time running: pressed again and again, it
    // would never let the problem run out.
    if (!parseInt(window_.Edit1.text)) {
        game.showSlip(std::string(kDigitsOnly));
        return true;
    }
    return false;
}

// The typed correction is neither judged nor logged: only the right product
// ends it, as the correction time would. Anything else is cleared, so that
// the product typed next stands alone in the field; the line that asks for
// it stays.
void ChildGame::typedCorrection(Game& game) {
    auto& w = window_;
    if (parseInt(w.Edit1.text) != game.state.product) {
        w.Edit1.text.clear();
        game.showSlip(typeTheProduct(game.state.product));
        return;
    }
    correcting_ = false;
    w.Slip.visible = false;
    w.Hint.visible = false;
    game.endCorrection();
    problemShown(game, false);
}

void ChildGame::answered(Game& game, AnswerRecord::Verdict verdict, const std::string& typed) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    window_.Slip.visible = false;
    const auto now = clock_.monotonic();
    AnswerRecord r;
    r.when = isoLocalTime(clock_.now());
    r.a = game.state.factorA;
    r.b = game.state.factorB;
    r.typed = typed;
    r.verdict = verdict;
    r.repeat = shownIsRepeat_;
    if (firstChangeAt_)
        r.firstChange = duration_cast<milliseconds>(*firstChangeAt_ - shownAt_).count();
    r.answered = duration_cast<milliseconds>(now - shownAt_).count();
    r.extraMs = extraMs_;
    if (kindGame_ && operationOf(fact_).op == Operation::Op::Divided)
        r.op = AnswerRecord::Op::Divided;
    answers_.push_back(std::move(r));
}

bool ChildGame::correctsCalmly(Game& game) {
    if (!calm_) return false;
    // The child types the product, helped by the hint; no clock ends it.
    auto& w = window_;
    const auto& state = game.state;
    correcting_ = true;
    game.state.correctionSeconds = kCorrectionParked;
    w.Edit1.text.clear();
    game.showSlip(typeTheProduct(state.product));
    if (kindGame_) {
        w.Hint = kindHintView(fact_, knownTimes_);
    } else {
        const HintPlan plan = hintPlan(state.factorA, state.factorB);
        w.Hint = {true, hintSentence(plan), "", plan.picture};
    }
    return true;
}

// The extra time in whole ticks.
int ChildGame::extraSeconds() const {
    return kalumo::extraSeconds(extraMs_);
}

bool ChildGame::answersRunOut() const {
    return !calm_;
}

// The moment a problem appears is the end of the handler that shows it.
void ChildGame::problemShown(Game&, bool repeat) {
    shownAt_ = clock_.monotonic();
    firstChangeAt_.reset();
    shownIsRepeat_ = repeat;
}

void ChildGame::fieldChanged(Game&) {
    if (!firstChangeAt_) firstChangeAt_ = clock_.monotonic();
}

// A wrong or late answer's correction still shown: a calm one waits for the
// product; a timed one's time has not run out before this tick's end of the
// game, which comes first. It is lowered as the correction's end would, so
// that each score file is its answer log replayed, one step an answer.
bool ChildGame::lowersCutCorrection(const Game& game) const {
    return correcting_ || game.state.correctionSeconds <= game.state.correctionTime;
}

// In a child's folder another window may have played meanwhile (a lock a
// pupil removed, a mount whose locks stay on one computer): the save step
// applies this game's own score changes to the files as they are then.
void ChildGame::keepAndTell(Game& game) {
    auto& w = window_;
    const auto& state = game.state;
    w.Slip.visible = false;
    w.Hint.visible = false;
    correcting_ = false;
    FinishedGame finished{.seconds = state.gameLength,
                          .right = state.correctCount,
                          .wrong = state.wrongCount,
                          .late = state.slowCount,
                          .calm = calm_,
                          .extraMs = extraMs_,
                          .kinds = kindGame_ ? std::optional(kindGame_->played()) : std::nullopt,
                          .steps = std::exchange(steps_, {}),
                          .answers = std::exchange(answers_, {}),
                          .start = std::exchange(startTables_, {})};
    const std::tm now = localTime(clock_.now());
    if (pathAtStart_) finished.raisePath = pathRaiser(pathKinds_, now);
    SaveOutcome saved = saveFinishedGame(*folder_, std::move(finished), now, saveWatch_);
    // What could not be saved is part of the result page: a box over it
    // would close unread at the child's next Enter.
    w.Label11.visible = false;
    w.Result = {true,
                state.gameLength,
                state.correctCount,
                state.wrongCount,
                state.slowCount,
                std::move(saved.problem),
                saved.answersFrom,
                calm_};
    const auto news = pathAtStart_ && saved.path
                          ? pathNews(*pathAtStart_, *saved.path, pathKinds_)
                          : std::nullopt;
    if (news) {
        w.Result.news = news->shown;
        w.Result.newsSpoken = news->spoken;
    }
}

// A child's window always closes; what was not saved is told first.
void ChildGame::closing(Game& game) {
    if (const auto moved = folder_->followPath(); !moved.empty()) window_.showMessage(moved);
    try {
        if (const auto damage = damageSentence(*folder_, kScoreFile)) throw Error(*damage);
        game.writeOverview();
    } catch (const Error& e) {
        window_.showMessage(std::string("Die Übersicht der Punkte konnte nicht gespeichert "
                                        "werden. ") +
                            e.what());
    }
}

void ChildGame::saveOverview(Game&) {
    kalumo::saveOverview(*folder_, window_.ListBox1.lines());
}

} // namespace kalumo
