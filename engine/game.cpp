// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "game.h"

#include "choice.h"
#include "convert.h"
#include "errors.h"
#include "facts.h"

#include <climits>
#include <exception>
#include <utility>

namespace kalumo {

namespace {

constexpr std::string_view kTimeIsUp = "Die Übungsszeit ist abgelaufen";
constexpr std::string_view kNoRowChosen =
    "Es ist keine Reihe zum Üben ausgewählt. Bitte in den Einstellungen mindestens eine "
    "Reihe ankreuzen.";

void clampSettings(Settings& s) {
    s.gameLength = kGameLengthRange.clamp(s.gameLength);
    s.answerTime = kAnswerTimeRange.clamp(s.answerTime);
    s.feedbackTime = kFeedbackTimeRange.clamp(s.feedbackTime);
    s.correctionTime = kCorrectionTimeRange.clamp(s.correctionTime);
}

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
    state.gameOver = false;
    list.load(path(kSettingsFile));
    readSettings(list, state);
    // Out-of-range values from a hand-edited file would defeat the parking values.
    clampSettings(state);
    if (!state.rowEnabled.any()) {
        abandonStart();
        w.showMessage(kNoRowChosen);
        return;
    }
    w.setMainButtonsEnabled(false);
    state.slowCount = state.correctCount = state.wrongCount = 0;
    state.elapsedSeconds = state.questionSeconds = 0;
    w.Label4.text = intToText(state.elapsedSeconds); // the bare number, no unit yet
    w.Label6.text = intToText(state.correctCount);
    w.Label8.text = intToText(state.wrongCount);
    w.Label10.text = intToText(state.slowCount);
    list.clear();
    list.load(path(kScoreFile));
    w.Edit1.enabled = true;
    scanLowestScore();
    w.Edit1.text.clear();
    chooseQuestion();
    w.switchTimer(true);
    w.giveFocus(Focus::Edit1);
    problemShown(false);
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

void Game::recordAnswer(AnswerRecord::Verdict verdict, std::string typed) {
    if (!env_.recordAnswers) return;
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
    if (firstChangeAt_) r.firstChange = duration_cast<milliseconds>(*firstChangeAt_ - shownAt_).count();
    r.answered = duration_cast<milliseconds>(now - shownAt_).count();
    answers_.push_back(std::move(r));
}

// The answer log is written after the game's other files, and a failure is
// told in German once the end-of-game message has been read.
std::string Game::saveAnswers() {
    if (!env_.recordAnswers) return "";
    std::string problem;
    try {
        appendAnswers(path(kAnswerLogFile), answers_);
    } catch (const Error& e) {
        problem = std::string("Die Antwortzeiten dieses Spiels konnten nicht gespeichert werden. ") +
                  e.what();
    }
    answers_.clear();
    return problem;
}

// A start that did not get going leaves the window as it was between games.
void Game::abandonStart() {
    state.gameOver = true;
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
    // Every line is read, in order, so that a bad one is found whatever the rows.
    state.minScore = lowestEnabledScore(scores(), state.rowEnabled);
}

void Game::chooseQuestion() {
    // Against the lowest score of the last scan: a score lowered since then
    // widens the draw until the next right answer scans again. Every line was
    // read by that scan, so reading them again raises nothing.
    const FactSet pool = drawFrom(scores(), state.rowEnabled, state.minScore);
    Random random(millisecondsOfDayUtc(env_.clock.now()));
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
    const auto [a, b] = factors(state.factIndex);
    state.factorA = a;
    state.factorB = b;
    window_.lfa1.text = intToText(a);
    window_.lfa2.text = intToText(b);
    state.product = a * b;
}

void Game::Edit1KeyDown(int key) {
    auto& w = window_;
    if (key != kEnter || !w.Edit1.enabled) return;
    state.questionSeconds = 0;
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
        w.ListBox1.setLine(state.factIndex, intToText(state.factScore));
        scanLowestScore();
    } else {
        w.Label12.text = "FALSCH";
        w.Label12.visible = true;
        w.Edit1.text = intToText(state.product);
        w.Label11.visible = true;
        w.Label8.text = intToText(++state.wrongCount);
        state.correctionSeconds = 0;
    }
    w.Edit1.enabled = false;
}

void Game::Timer1Timer() {
    ++state.elapsedSeconds;
    ++state.questionSeconds;
    ++state.correctionSeconds;
    ++state.feedbackSeconds;
    window_.Label4.text = intToText(state.elapsedSeconds);
    window_.Label4.text += " s";

    if (state.elapsedSeconds == state.gameLength) endGame();
    if (state.questionSeconds == state.answerTime && window_.Edit1.enabled) answerLate();
    const bool wasOpen = window_.Edit1.enabled;
    if (state.correctionSeconds == state.correctionTime) endCorrection();
    if (state.feedbackSeconds == state.feedbackTime && !state.gameOver) endVerdict();
    if (!wasOpen && window_.Edit1.enabled) problemShown(repeatShown_);
}

void Game::endGame() {
    auto& w = window_;
    state.gameOver = true;
    w.switchTimer(false);
    // The game is stored before the message waits for the child: a shutdown
    // or a crash meanwhile must not lose it. What fails is told after it.
    std::exception_ptr failure;
    try {
        w.ListBox1.save(path(kScoreFile));
        appendResultsLine();
    } catch (...) {
        failure = std::current_exception();
    }
    const std::string answersProblem = saveAnswers();
    w.showMessage(kTimeIsUp);
    state.elapsedSeconds = 0;
    w.lfa1.text.clear();
    w.lfa2.text.clear();
    w.Edit1.text.clear();
    w.Edit1.enabled = false;
    // The scores saved so far stay saved; the next game must still start clean.
    giveBackAfterGame();
    if (!answersProblem.empty()) w.showMessage(answersProblem);
    if (failure) std::rethrow_exception(failure);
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
    if (state.factScore > 0) --state.factScore;
    w.ListBox1.setLine(state.factIndex, intToText(state.factScore));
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

void Game::endVerdict() {
    auto& w = window_;
    ++state.repeatCounter;
    w.Edit1.text.clear();
    w.Label11.visible = false;
    w.Label12.visible = false;
    chooseQuestion();
    repeatShown_ = state.repeatCounter == 2;
    if (state.repeatCounter == 2) {
        state.factIndex = state.missedIndex;
        state.factScore = scoreAt(w.ListBox1, state.missedIndex);
        state.repeatCounter = kRepeatDone;
    }
    askCurrentFact();
    state.questionSeconds = 0;
    w.Edit1.enabled = true;
    w.Edit1.text.clear();
    w.giveFocus(Focus::Edit1);
}

void Game::Button1Click() {
    auto& list = window_.ListBox1;
    list.clear();
    list.load(path(kScoreFile));
    for (int i = 0; i < kFacts; ++i) {
        const auto [a, b] = factors(i);
        list.setLine(i, overviewLine(a, b, enabled(state.rowEnabled, a, b), list.line(i)));
    }
    list.save(path(kOverviewFile));
    window_.closeWindow();
}

} // namespace kalumo
