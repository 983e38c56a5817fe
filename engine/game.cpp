// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "game.h"

#include "childfiles.h"
#include "choice.h"
#include "convert.h"
#include "facts.h"

#include <exception>

namespace kalumo {

namespace {

constexpr std::string_view kTimeIsUp = "Die Übungsszeit ist abgelaufen";
constexpr std::string_view kNoRowChosen =
    "Es ist keine Reihe zum Üben ausgewählt. Bitte in den Einstellungen mindestens eine "
    "Reihe ankreuzen.";

} // namespace

// -- The defaults: the program started in a folder.

void GamePolicy::starting(Game&) {}

std::optional<std::string> GamePolicy::refusal(Game& game) {
    if (game.state.rowEnabled.any()) return std::nullopt;
    return std::string(kNoRowChosen);
}

bool GamePolicy::holdsStart(Game&) {
    return false;
}

void GamePolicy::beginning(Game&) {}
void GamePolicy::scoresRead(Game&) {}

void GamePolicy::loadInto(Game& game, std::string_view name) {
    game.window().ListBox1.load(game.path(name));
}

void GamePolicy::scan(Game& game) {
    // Every line is read, in order, so that a bad one is found whatever the rows.
    game.state.minScore = lowestEnabledScore(game.scores(), game.state.rowEnabled);
}

void GamePolicy::draw(Game& game, Random& random) {
    // Against the lowest score of the last scan: a score lowered since then
    // widens the draw until the next right answer scans again. Every line was
    // read by that scan, so reading them again raises nothing.
    auto& state = game.state;
    const ScoreTable scores = game.scores();
    const FactSet pool =
        game.draw().drawable({state, Kind::Times, scores, state.rowEnabled, state.minScore});
    int index = 0;
    do {
        index = random.draw(kFacts);
        const auto [a, b] = factors(index);
        state.factEnabled = enabled(state.rowEnabled, a, b);
    } while (!pool[static_cast<std::size_t>(index)]);
    state.factIndex = index;
    state.factScore = scoreAt(game.window().ListBox1, index);
}

void GamePolicy::ask(Game& game) {
    auto& state = game.state;
    const auto [a, b] = factors(state.factIndex);
    state.factorA = a;
    state.factorB = b;
    game.window().lfa1.text = intToText(a);
    game.window().lfa2.text = intToText(b);
    state.product = a * b;
}

void GamePolicy::askAgain(Game& game) {
    game.state.factIndex = game.state.missedIndex;
    game.state.factScore = scoreAt(game.window().ListBox1, game.state.missedIndex);
}

void GamePolicy::stepScore(Game& game, int) {
    game.window().ListBox1.setLine(game.state.factIndex, intToText(game.state.factScore));
}

bool GamePolicy::takesEnter(Game&) {
    return false;
}

void GamePolicy::answered(Game&, AnswerRecord::Verdict, const std::string&) {}

bool GamePolicy::correctsCalmly(Game&) {
    return false;
}

int GamePolicy::extraSeconds() const {
    return 0;
}

bool GamePolicy::answersRunOut() const {
    return true;
}

void GamePolicy::problemShown(Game&, bool) {}
void GamePolicy::fieldChanged(Game&) {}

bool GamePolicy::lowersCutCorrection(const Game&) const {
    return false;
}

void GamePolicy::keepAndTell(Game& game) {
    std::exception_ptr failure;
    try {
        game.saveInWorkingDirectory();
    } catch (...) {
        failure = std::current_exception();
    }
    game.window().showMessage(kTimeIsUp);
    if (failure) std::rethrow_exception(failure);
}

void GamePolicy::closing(Game& game) {
    game.writeOverview();
}

void GamePolicy::saveOverview(Game& game) {
    game.window().ListBox1.save(game.path(kOverviewFile));
}

GamePolicy& folderRules() {
    static GamePolicy rules;
    return rules;
}

// -- The game

Game::Game(Window& window, const Environment& environment, GamePolicy& policy)
    : window_(window), clock_(environment.clock), timeFormat_(environment.timeFormat),
      workingDirectory_(environment.workingDirectory), policy_(policy) {}

std::string Game::path(std::string_view name) const {
    return dataPath(workingDirectory_(), name);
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
    state.gameOver = false;
    policy_.starting(*this);
    loadInto(kSettingsFile);
    readSettings(window_.ListBox1, state);
    // Out-of-range values from a hand-edited file would defeat the parking values.
    clampTimings(state);
    window_.Sign = "·";
    window_.SpokenProblem.clear();
    if (const auto refused = policy_.refusal(*this)) {
        abandonStart();
        window_.showMessage(*refused);
        return;
    }
    if (policy_.holdsStart(*this)) return;
    beginPlay();
}

void Game::beginPlay() {
    auto& w = window_;
    w.setMainButtonsEnabled(false);
    state.slowCount = state.correctCount = state.wrongCount = 0;
    state.elapsedSeconds = state.questionSeconds = 0;
    w.Label4.text = intToText(state.elapsedSeconds); // the bare number, no unit yet
    w.Label6.text = intToText(state.correctCount);
    w.Label8.text = intToText(state.wrongCount);
    w.Label10.text = intToText(state.slowCount);
    w.ListBox1.clear();
    policy_.beginning(*this);
    loadInto(kScoreFile);
    w.Edit1.enabled = true;
    policy_.scoresRead(*this);
    policy_.scan(*this);
    w.Edit1.text.clear();
    chooseQuestion();
    w.switchTimer(true);
    w.giveFocus(Focus::Edit1);
    policy_.problemShown(*this, false);
}

void Game::Edit1Change() {
    if (window_.Edit1.enabled) policy_.fieldChanged(*this);
}

void Game::loadInto(std::string_view name) {
    policy_.loadInto(*this, name);
}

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

void Game::chooseQuestion() {
    Random random(millisecondsOfDayUtc(clock_.now()));
    policy_.draw(*this, random);
    policy_.ask(*this);
}

void Game::showSlip(std::string text) {
    window_.Slip.text = std::move(text);
    window_.Slip.visible = true;
}

void Game::Edit1KeyDown(int key) {
    auto& w = window_;
    if (key != kEnter || !w.Edit1.enabled) return;
    if (policy_.takesEnter(*this)) return;
    state.questionSeconds = 0;
    const int answer = textToInt(w.Edit1.text);
    policy_.answered(*this,
                     answer == state.product ? AnswerRecord::Verdict::Right
                                             : AnswerRecord::Verdict::Wrong,
                     w.Edit1.text);
    if (answer == state.product) {
        w.Label12.text = "RICHTIG";
        state.feedbackSeconds = 0;
        state.correctionSeconds = kCorrectionAfterRight;
        w.Label12.visible = true;
        w.Label6.text = intToText(++state.correctCount);
        stepScore(+1);
        policy_.scan(*this);
    } else {
        w.Label12.text = "FALSCH";
        w.Label12.visible = true;
        w.Label11.visible = true;
        w.Label8.text = intToText(++state.wrongCount);
        if (policy_.correctsCalmly(*this)) return;
        w.Edit1.text = intToText(state.product);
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
    if (state.questionSeconds == state.answerTime + policy_.extraSeconds() &&
        window_.Edit1.enabled && policy_.answersRunOut())
        answerLate();
    const bool wasOpen = window_.Edit1.enabled;
    if (state.correctionSeconds == state.correctionTime) endCorrection();
    if (state.feedbackSeconds == state.feedbackTime && !state.gameOver) endVerdict();
    if (!wasOpen && window_.Edit1.enabled) policy_.problemShown(*this, repeatShown_);
}

void Game::endGame() {
    auto& w = window_;
    state.gameOver = true;
    w.switchTimer(false);
    if (policy_.lowersCutCorrection(*this)) lowerScore();
    // The game is kept before a message waits for the user: a shutdown or a
    // crash meanwhile must not lose it. What fails is told after it.
    std::exception_ptr failure;
    try {
        policy_.keepAndTell(*this);
    } catch (...) {
        failure = std::current_exception();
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

void Game::saveInWorkingDirectory() {
    auto& list = window_.ListBox1;
    list.save(path(kScoreFile));
    list.clear();
    list.load(path(kResultsFile));
    // Date and time are two separate reads of the clock.
    const std::string date = timeFormat_.date(localTime(clock_.now()));
    const std::string time = timeFormat_.time(localTime(clock_.now()));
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
    policy_.answered(*this, AnswerRecord::Verdict::Late, "");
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
    stepScore(-1);
}

// A hand-edited score at either end of the range stays there.
void Game::stepScore(int change) {
    state.factScore = steppedScore(state.factScore, change);
    policy_.stepScore(*this, change);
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
        policy_.askAgain(*this);
        state.repeatCounter = kRepeatDone;
    }
    policy_.ask(*this);
    state.questionSeconds = 0;
    w.Edit1.enabled = true;
    w.Edit1.text.clear();
    w.giveFocus(Focus::Edit1);
}

void Game::Button1Click() {
    policy_.closing(*this);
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
    policy_.saveOverview(*this);
}

} // namespace kalumo
