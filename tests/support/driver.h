// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childgame.h"
#include "game.h"
#include "tempdir.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kalumo::test {

// Answers every message at once and keeps what the engine did, in order.
class FakeWindow : public Window {
public:
    std::vector<std::string> messages;
    // "timer on", "timer off", "message: <text>", "focus Edit1", ...
    std::vector<std::string> events;
    // Runs while a message waits to be dismissed.
    std::function<void()> whileMessageShown;

protected:
    void timerSwitched(bool on) override { events.push_back(on ? "timer on" : "timer off"); }
    void focusMoved(Focus target) override;
    void messageShown(std::string_view text) override {
        messages.emplace_back(text);
        events.push_back("message: " + std::string(text));
        if (whileMessageShown) whileMessageShown();
    }
    void closeRequested() override { events.push_back("close"); }
};

// A clock that moves on by one millisecond at each reading, so that every
// question choice gets its own seed and a run replays exactly.
class FakeClock : public Clock {
public:
    // 24 June 2004, 10:15:07 universal time.
    mutable std::chrono::system_clock::time_point time{std::chrono::seconds(1088072107)};
    std::chrono::system_clock::time_point now() const override {
        const auto t = time;
        time += std::chrono::milliseconds(1);
        return t;
    }
    // Moves only when a test says so.
    mutable std::chrono::steady_clock::time_point steady{std::chrono::hours(1)};
    std::chrono::steady_clock::time_point monotonic() const override { return steady; }
};

// Settings lines for a game of `length` seconds with the given timings and rows.
std::vector<std::string> settingsLines(int length, int answer, int feedback, int correction,
                                       std::vector<int> rows);

// A game in a temporary working directory, driven as the window would drive it
// (with `childFolder`, as a child's window plays in the child's folder):
// each handler's error is caught and kept, as the error box would show it.
class GameDriver {
public:
    explicit GameDriver(const std::vector<std::string>& settings,
                        const std::vector<std::string>& scores = std::vector<std::string>(100,
                                                                                          "0"),
                        bool childFolder = false);
    // Another window's game in a child's folder that holds its files already.
    struct SharedFolder {
        std::string path;
        // Empty: the checkout's data/, which another id may not reach.
        std::string startingFiles = {};
    };
    explicit GameDriver(SharedFolder folder);

    TempDir dir;
    std::string folder; // where the game plays: dir, unless shared
    FakeWindow window;
    FakeClock clock;
    // A child's game's own rules, when it plays in a child's folder.
    std::unique_ptr<ChildGame> child;
    Game game;
    std::vector<std::string> errors;

    // Each returns the error text the handler raised, or "".
    std::string start();
    std::string answer(const std::string& text);
    std::string answerRight();
    std::string answerWrong();
    std::string quit();
    // Delivers n ticks while the timer is on, as Timer1 would.
    std::string tick(int n = 1);

    int product() const { return game.state.product; }
    // Never so in the program started in a folder, which has neither.
    bool warmingUp() const { return child && child->warmingUp(); }
    bool correcting() const { return child && child->correcting(); }
    // The score list in memory (during a game) and the score file on disk.
    int scoreInList(int index) const;
    std::vector<std::string> fileLines(std::string_view name) const;

private:
    GameDriver(std::optional<std::string> startingFiles, std::string where);
    Environment environment(std::shared_ptr<ChildFolder> childFolder);
    std::string guarded(const std::function<void()>& handler);
};

} // namespace kalumo::test
