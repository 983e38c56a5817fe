// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "game.h"

#include "childsettings.h"
#include "choice.h"
#include "convert.h"
#include "errors.h"
#include "facts.h"
#include "hint.h"
#include "kindhint.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <utility>

namespace kalumo {

namespace {

constexpr std::string_view kTimeIsUp = "Die Übungsszeit ist abgelaufen";
constexpr std::string_view kDigitsOnly = "Bitte nur Ziffern eingeben.";
constexpr std::string_view kNoRowChosen =
    "Es ist keine Reihe zum Üben ausgewählt. Bitte in den Einstellungen mindestens eine "
    "Reihe ankreuzen.";

} // namespace

Game::Game(Window& window, Environment environment)
    : window_(window), env_(std::move(environment)) {}

std::string Game::path(std::string_view name) const {
    return dataPath(env_.workingDirectory(), name);
}

void Game::FormCreate() {
    state.gameOver = true;
    state.correctionSeconds = kCorrectionParked;
    state.feedbackSeconds = kFeedbackParked;
    state.repeatCounter = kRepeatParked;
    window_.Edit1.text.clear();
    window_.Label12.visible = false;
}

void Game::Button3Click() {
    try {
        startGame();
    } catch (...) {
        abandonStart();
        throw;
    }
}

void Game::startGame() {
    auto& w = window_;
    auto& list = w.ListBox1;
    answers_.clear();
    steps_.clear();
    state.gameOver = false;
    w.Result.visible = false;
    w.Slip.visible = false;
    w.Hint.visible = false;
    correcting_ = false;
    calm_ = false;
    // A pupil may have damaged a file on a class share: mended and told first.
    if (env_.child) tellRepairs();
    const auto chosen =
        env_.child ? std::optional(ChildSettings::played(*env_.child)) : std::nullopt;
    if (chosen) calm_ = chosen->calm;
    loadInto(kSettingsFile);
    readSettings(list, state);
    // Out-of-range values from a hand-edited file would defeat the parking values.
    clampTimings(state);
    kindGame_.reset();
    pathAtStart_.reset();
    window_.Sign = "·";
    window_.SpokenProblem.clear();
    const bool onPath = chosen && chosen->onPath();
    const auto kinds = chosen && !onPath ? KindGame::chosen(chosen->kinds) : std::nullopt;
    if (onPath) {
        try {
            PathStart start =
                startOnPath(*env_.child, *chosen, env_.pathMarks, localTime(env_.clock.now()));
            pathAtStart_ = start.path;
            pathKinds_ = start.kinds;
            kindGame_.emplace(start.kinds, std::move(start.choice));
        } catch (const Error& e) {
            abandonStart();
            w.showMessage(e.what());
            return;
        }
    } else if (kinds) {
        try {
            kindGame_.emplace(*kinds, state.rowEnabled);
        } catch (const Error& e) {
            abandonStart();
            w.showMessage(e.what());
            return;
        }
    }
    if (!kindGame_ && !state.rowEnabled.any()) {
        abandonStart();
        w.showMessage(kNoRowChosen);
        return;
    }
    extraMs_ = 0;
    if (env_.child) {
        const auto& pace = chosen->pace;
        if (pace) extraMs_ = pace->extraMs;
        if (warmUpDue(pace, dayOf(localTime(env_.clock.now())))) {
            beginWarmUp(onPath ? pathKinds_ : kinds.value_or(KindsChosen{}));
            return;
        }
    }
    beginGame();
}

void Game::beginGame() {
    auto& w = window_;
    auto& list = w.ListBox1;
    w.setMainButtonsEnabled(false);
    state.slowCount = state.correctCount = state.wrongCount = 0;
    state.elapsedSeconds = state.questionSeconds = 0;
    w.Label4.text = intToText(state.elapsedSeconds); // the bare number, no unit yet
    w.Label6.text = intToText(state.correctCount);
    w.Label8.text = intToText(state.wrongCount);
    w.Label10.text = intToText(state.slowCount);
    list.clear();
    // What the game's end puts back should a file be gone by then.
    if (env_.child) startTables_ = readStartTables(*env_.child);
    loadInto(kScoreFile);
    w.Edit1.enabled = true;
    if (kindGame_) kindGame_->load(*env_.child, scores());
    scanLowestScore();
    w.Edit1.text.clear();
    chooseQuestion();
    w.switchTimer(true);
    w.giveFocus(Focus::Edit1);
    problemShown(false);
}

// The numbers stand where a problem stands and are timed as one is; the
// game's clock does not run, and nothing of them is logged or scored.
void Game::beginWarmUp(const KindsChosen& kinds) {
    auto& w = window_;
    w.setMainButtonsEnabled(false);
    std::vector<Fact> asked;
    for (Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line)
            if (kalumo::asked({kind, line}, kinds, state.rowEnabled)) asked.push_back({kind, line});
    warmUp_.emplace(millisecondsOfDayUtc(env_.clock.now()), longestProblemHeard(asked));
    w.lfa1.text.clear();
    w.lfa2.text.clear();
    w.WarmUp = {warmUp_->shown(), true};
    w.SpokenWarmUp = warmUp_->spoken();
    w.Edit1.text.clear();
    w.Edit1.enabled = true;
    w.giveFocus(Focus::Edit1);
    problemShown(false);
}

// A number's time runs from its showing to the Enter of that very number:
// a slip on the way is part of how long the child needs.
void Game::warmUpEntered() {
    auto& w = window_;
    const auto typed = parseInt(w.Edit1.text);
    if (!typed || *typed != warmUp_->number()) {
        // Cleared, so that the number typed next stands alone in the field.
        w.Edit1.text.clear();
        showSlip(typed ? typeTheProduct(warmUp_->number()) : std::string(kDigitsOnly));
        return;
    }
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    w.Slip.visible = false;
    w.Edit1.text.clear();
    if (warmUp_->entered(duration_cast<milliseconds>(env_.clock.monotonic() - shownAt_).count())) {
        w.WarmUp.text = warmUp_->shown();
        w.SpokenWarmUp = warmUp_->spoken();
        problemShown(false);
        return;
    }
    finishWarmUp();
}

void Game::finishWarmUp() {
    Pace measured;
    measured.extraMs = warmUp_->extraMs();
    measured.day = dayOf(localTime(env_.clock.now()));
    warmUp_.reset();
    window_.WarmUp.visible = false;
    extraMs_ = measured.extraMs;
    try {
        // The teacher may have fixed the time meanwhile: that one holds.
        if (!saveMeasuredPace(*env_.child, measured)) {
            const auto fixed = env_.child->pace();
            extraMs_ = fixed ? fixed->extraMs : 0;
        }
    } catch (const Error&) {
        // Not kept: this game has it, and the next start measures again.
    }
    try {
        beginGame();
    } catch (...) {
        abandonStart();
        throw;
    }
}

// The moment a problem appears is the end of the handler that shows it.
void Game::problemShown(bool repeat) {
    shownAt_ = env_.clock.monotonic();
    firstChangeAt_.reset();
    shownIsRepeat_ = repeat;
}

void Game::Edit1Change() {
    if (window_.Edit1.enabled && !firstChangeAt_) firstChangeAt_ = env_.clock.monotonic();
}

void Game::loadInto(std::string_view name) {
    if (env_.child)
        window_.ListBox1.assign(env_.child->lines(name));
    else
        window_.ListBox1.load(path(name));
}

void Game::tellRepairs() {
    for (const auto& told : mendBeforePlay(*env_.child, localTime(env_.clock.now())))
        window_.showMessage(told);
}

void Game::recordAnswer(AnswerRecord::Verdict verdict, std::string typed) {
    if (!env_.child) return;
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto now = env_.clock.monotonic();
    AnswerRecord r;
    r.when = isoLocalTime(env_.clock.now());
    r.a = state.factorA;
    r.b = state.factorB;
    r.typed = std::move(typed);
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

// In a child's folder another window may have played meanwhile (a lock a
// pupil removed, a mount whose locks stay on one computer): the save step
// applies this game's own score changes to the files as they are then.
// Whatever fails, of any kind, ends in the German sentence of what was lost.
SaveOutcome Game::saveChildGame() {
    GameEnd end;
    end.steps = std::exchange(steps_, {});
    end.answers = std::exchange(answers_, {});
    end.start = std::exchange(startTables_, {});
    SaveOutcome saved;
    try {
        if (env_.beforeChildSave) env_.beforeChildSave();
    } catch (...) {
        // Only the window's check of its lock; the game is saved all the same.
    }
    try {
        const std::tm now = localTime(env_.clock.now());
        end.resultsLine = childResultsLine(now, state.gameLength, state.correctCount,
                                           state.wrongCount, state.slowCount);
        end.record = GameRecord{.when = recordTime(now),
                                .seconds = state.gameLength,
                                .calm = calm_,
                                .extraMs = extraMs_,
                                .right = state.correctCount,
                                .wrong = state.wrongCount,
                                .late = state.slowCount};
        if (kindGame_) end.record->kinds = kindGame_->played();
        if (pathAtStart_) end.raisePath = pathRaiser(pathKinds_, env_.pathMarks, now);
        saved = saveGameEnd(*env_.child, end, now);
    } catch (...) {
        saved.problem = "Dieses Spiel konnte nicht gespeichert werden. Kalumo ist dabei auf einen "
                        "unerwarteten Fehler gestoßen.";
    }
    try {
        if (env_.afterChildSave) env_.afterChildSave(saved.verified);
    } catch (...) {
        // Only the note for the teacher.
    }
    return saved;
}

// A start that did not get going leaves the window as it was between games.
void Game::abandonStart() {
    state.gameOver = true;
    warmUp_.reset();
    window_.WarmUp.visible = false;
    window_.setMainButtonsEnabled(true);
    window_.Edit1.enabled = false;
}

ScoreTable Game::scores() const {
    ScoreTable table;
    for (int i = 0; i < kFacts; ++i)
        table[static_cast<std::size_t>(i)] = scoreAt(window_.ListBox1, i);
    return table;
}

void Game::scanLowestScore() {
    // A game over more kinds scans them all as it answers (kindchoice.h).
    if (kindGame_) return;
    // Every line is read, in order, so that a bad one is found whatever the rows.
    state.minScore = lowestEnabledScore(scores(), state.rowEnabled);
}

void Game::chooseQuestion() {
    // Against the lowest score of the last scan: a score lowered since then
    // widens the draw until the next right answer scans again. Every line was
    // read by that scan, so reading them again raises nothing.
    Random random(millisecondsOfDayUtc(env_.clock.now()));
    if (kindGame_) {
        fact_ = kindGame_->next(scores(), random);
        state.factIndex = fact_.line;
        state.factEnabled = true;
        state.factScore = kindGame_->score(fact_, scores()).value_or(0);
        askCurrentFact();
        return;
    }
    const FactSet pool = drawFrom(scores(), state.rowEnabled, state.minScore);
    int index = 0;
    do {
        index = random.draw(kFacts);
        const auto [a, b] = factors(index);
        state.factEnabled = enabled(state.rowEnabled, a, b);
    } while (!pool[static_cast<std::size_t>(index)]);

    state.factIndex = index;
    state.factScore = scoreAt(window_.ListBox1, index);
    askCurrentFact();
}

void Game::askCurrentFact() {
    if (kindGame_) {
        const Operation op = operationOf(fact_);
        state.factorA = op.left;
        state.factorB = op.right;
        window_.lfa1.text = intToText(op.left);
        window_.lfa2.text = intToText(op.right);
        window_.Sign = op.op == Operation::Op::Divided ? ":" : "·";
        window_.SpokenProblem = spokenProblem(fact_);
        state.product = op.result;
        return;
    }
    const auto [a, b] = factors(state.factIndex);
    state.factorA = a;
    state.factorB = b;
    window_.lfa1.text = intToText(a);
    window_.lfa2.text = intToText(b);
    state.product = a * b;
}

void Game::showSlip(std::string text) {
    window_.Slip.text = std::move(text);
    window_.Slip.visible = true;
}

void Game::Edit1KeyDown(int key) {
    auto& w = window_;
    if (key != kEnter || !w.Edit1.enabled) return;
    if (warmUp_) {
        warmUpEntered();
        return;
    }
    if (correcting_) {
        typedCorrection();
        return;
    }
    // A child's window says what to type instead of the conversion error,
    // and a refused Enter keeps the problem's time running: pressed again
    // and again, it would never let the problem run out.
    if (env_.child && !parseInt(w.Edit1.text)) {
        showSlip(std::string(kDigitsOnly));
        return;
    }
    state.questionSeconds = 0;
    w.Slip.visible = false;
    const int answer = textToInt(w.Edit1.text);
    // A text that is no number was refused above: no answer, its times run on.
    recordAnswer(answer == state.product ? AnswerRecord::Verdict::Right
                                         : AnswerRecord::Verdict::Wrong,
                 w.Edit1.text);
    if (answer == state.product) {
        w.Label12.text = "RICHTIG";
        state.feedbackSeconds = 0;
        state.correctionSeconds = kCorrectionAfterRight;
        w.Label12.visible = true;
        w.Label6.text = intToText(++state.correctCount);
        // A hand-edited score at the top of the range stays there.
        if (state.factScore < INT_MAX) ++state.factScore;
        stepScore(+1);
        scanLowestScore();
    } else {
        w.Label12.text = "FALSCH";
        w.Label12.visible = true;
        w.Label11.visible = true;
        w.Label8.text = intToText(++state.wrongCount);
        if (calm_) {
            // The child types the product, helped by the hint; no clock ends it.
            correcting_ = true;
            state.correctionSeconds = kCorrectionParked;
            w.Edit1.text.clear();
            showSlip(typeTheProduct(state.product));
            if (kindGame_) {
                w.Hint = kindHintView(fact_, knownTimes_);
            } else {
                const HintPlan plan = hintPlan(state.factorA, state.factorB);
                w.Hint = {true, hintSentence(plan), "", plan.picture};
            }
            return;
        }
        w.Edit1.text = intToText(state.product);
        state.correctionSeconds = 0;
    }
    w.Edit1.enabled = false;
}

// The typed correction is neither judged nor logged: only the right product
// ends it, as the correction time would. Anything else is cleared, so that
// the product typed next stands alone in the field; the line that asks for
// it stays.
void Game::typedCorrection() {
    auto& w = window_;
    if (parseInt(w.Edit1.text) != state.product) {
        w.Edit1.text.clear();
        showSlip(typeTheProduct(state.product));
        return;
    }
    correcting_ = false;
    w.Slip.visible = false;
    w.Hint.visible = false;
    endCorrection();
    problemShown(false);
}

void Game::WeiterClick() {
    window_.Result.visible = false;
}

void Game::Timer1Timer() {
    ++state.elapsedSeconds;
    ++state.questionSeconds;
    ++state.correctionSeconds;
    ++state.feedbackSeconds;
    window_.Label4.text = intToText(state.elapsedSeconds);
    window_.Label4.text += " s";

    if (state.elapsedSeconds == state.gameLength) endGame();
    // The extra time in whole ticks: 0 in the program started in a folder.
    if (state.questionSeconds == state.answerTime + extraSeconds(extraMs_) &&
        window_.Edit1.enabled && !calm_)
        answerLate();
    const bool wasOpen = window_.Edit1.enabled;
    if (state.correctionSeconds == state.correctionTime) endCorrection();
    if (state.feedbackSeconds == state.feedbackTime && !state.gameOver) endVerdict();
    if (!wasOpen && window_.Edit1.enabled) problemShown(repeatShown_);
}

void Game::endGame() {
    auto& w = window_;
    state.gameOver = true;
    w.switchTimer(false);
    w.Slip.visible = false;
    w.Hint.visible = false;
    if (correctionOpen() && endLowersOpenCorrection()) lowerScore();
    correcting_ = false;
    // The game is stored before the message waits for the child: a shutdown
    // or a crash meanwhile must not lose it. What fails is told after it.
    std::exception_ptr failure;
    SaveOutcome saved;
    if (env_.child) {
        saved = saveChildGame();
    } else {
        try {
            w.ListBox1.save(path(kScoreFile));
            appendResultsLine();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (env_.child) {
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
        const auto news =
            pathAtStart_ && saved.path ? pathNews(*pathAtStart_, *saved.path, pathKinds_)
                                       : std::nullopt;
        if (news) {
            w.Result.news = news->shown;
            w.Result.newsSpoken = news->spoken;
        }
    } else {
        w.showMessage(kTimeIsUp);
    }
    state.elapsedSeconds = 0;
    w.lfa1.text.clear();
    w.lfa2.text.clear();
    w.Edit1.text.clear();
    w.Edit1.enabled = false;
    // The scores saved so far stay saved; the next game must still start clean.
    giveBackAfterGame();
    if (failure) std::rethrow_exception(failure);
}

// A wrong or late answer's correction still shown: a calm one waits for
// the product; a timed one's time has not run out before this tick's end
// of the game, which comes first.
bool Game::correctionOpen() const {
    return correcting_ || state.correctionSeconds <= state.correctionTime;
}

// The program started in a folder leaves the score of a correction cut off
// by the end as it is. A child's window lowers it as the correction's end
// would, so that each score file is its answer log replayed, one step an
// answer.
bool Game::endLowersOpenCorrection() const {
    return env_.child != nullptr;
}

void Game::appendResultsLine() {
    auto& list = window_.ListBox1;
    list.clear();
    list.load(path(kResultsFile));
    // Date and time are two separate reads of the clock.
    const std::string date = env_.timeFormat.date(localTime(env_.clock.now()));
    const std::string time = env_.timeFormat.time(localTime(env_.clock.now()));
    list.append(resultsLine(date, time, state.gameLength, state.correctCount, state.wrongCount,
                            state.slowCount));
    list.save(path(kResultsFile));
}

void Game::giveBackAfterGame() {
    window_.setMainButtonsEnabled(true);
    state.correctionSeconds = kCorrectionParked;
    state.feedbackSeconds = kFeedbackParked;
    state.repeatCounter = kRepeatParked;
    window_.Edit1.text.clear();
    window_.Label12.visible = false;
}

void Game::answerLate() {
    auto& w = window_;
    recordAnswer(AnswerRecord::Verdict::Late, "");
    w.Slip.visible = false;
    w.Label12.text = "ZU LANGSAM";
    w.Label12.visible = true;
    w.Label11.visible = true;
    w.Label10.text = intToText(++state.slowCount);
    w.Edit1.text = intToText(state.product);
    state.correctionSeconds = 0;
    w.Edit1.enabled = false;
}

void Game::endCorrection() {
    auto& w = window_;
    repeatShown_ = false;
    state.repeatCounter = 0;
    state.missedIndex = state.factIndex;
    lowerScore();
    ++state.repeatCounter;
    w.Edit1.text.clear();
    w.Label11.visible = false;
    w.Label12.visible = false;
    chooseQuestion();
    state.questionSeconds = 0;
    w.Edit1.enabled = true;
    w.Edit1.text.clear();
    w.giveFocus(Focus::Edit1);
}

void Game::lowerScore() {
    if (state.factScore > 0) --state.factScore;
    stepScore(-1);
}

// The multiplication scores stand in the list; the other kinds' in the KindGame.
void Game::stepScore(int change) {
    if (!kindGame_ || fact_.kind == Kind::Times)
        window_.ListBox1.setLine(state.factIndex, intToText(state.factScore));
    if (!kindGame_) {
        if (env_.child) steps_.push_back({kScoreFile, state.factIndex, change});
        return;
    }
    steps_.push_back(kindGame_->step(fact_, change));
    kindGame_->answered(fact_, change > 0, scores());
}

void Game::endVerdict() {
    auto& w = window_;
    w.Slip.visible = false;
    ++state.repeatCounter;
    w.Edit1.text.clear();
    w.Label11.visible = false;
    w.Label12.visible = false;
    chooseQuestion();
    repeatShown_ = state.repeatCounter == 2;
    if (state.repeatCounter == 2) {
        // A game over more kinds brought the missed fact back itself.
        if (!kindGame_) {
            state.factIndex = state.missedIndex;
            state.factScore = scoreAt(w.ListBox1, state.missedIndex);
        }
        state.repeatCounter = kRepeatDone;
    }
    askCurrentFact();
    state.questionSeconds = 0;
    w.Edit1.enabled = true;
    w.Edit1.text.clear();
    w.giveFocus(Focus::Edit1);
}

void Game::Button1Click() {
    if (env_.child) {
        // A child's window always closes; what was not saved is told first.
        if (const auto moved = env_.child->followPath(); !moved.empty()) window_.showMessage(moved);
        try {
            if (const auto damage = env_.child->damageSentence(kScoreFile)) throw Error(*damage);
            writeOverview();
        } catch (const Error& e) {
            window_.showMessage(std::string("Die Übersicht der Punkte konnte nicht gespeichert "
                                            "werden. ") +
                                e.what());
        }
        window_.closeWindow();
        return;
    }
    writeOverview();
    window_.closeWindow();
}

void Game::writeOverview() {
    auto& list = window_.ListBox1;
    list.clear();
    loadInto(kScoreFile);
    for (int i = 0; i < kFacts; ++i) {
        const auto [a, b] = factors(i);
        list.setLine(i, overviewLine(a, b, enabled(state.rowEnabled, a, b), list.line(i)));
    }
    if (env_.child)
        env_.child->saveOverview(list.lines());
    else
        list.save(path(kOverviewFile));
}

} // namespace kalumo
