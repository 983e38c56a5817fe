// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "driver.h"

#include "testpassword.h"

#include "convert.h"
#include "errors.h"
#include "linefile.h"

namespace kalumo::test {

void FakeWindow::focusMoved(Focus target) {
    events.push_back(target == Focus::Edit1   ? "focus Edit1"
                     : target == Focus::Edit2 ? "focus Edit2"
                                              : "focus none");
}

std::vector<std::string> settingsLines(int length, int answer, int feedback, int correction,
                                       std::vector<int> rows) {
    std::vector<std::string> lines{std::to_string(length), std::to_string(answer),
                                   std::to_string(feedback), std::to_string(correction)};
    for (int row = 1; row <= 10; ++row) {
        bool on = false;
        for (int r : rows)
            on = on || r == row;
        lines.emplace_back(on ? "true" : "false");
    }
    return lines;
}

Environment GameDriver::environment(std::shared_ptr<ChildFolder> childFolder) {
    return Environment{clock, TimeFormatter("%d.%m.%Y", "%H:%M:%S"), [this] { return folder; },
                       std::move(childFolder)};
}

// The child's folder, if any, is opened once the game's directory is there.
GameDriver::GameDriver(std::optional<std::string> startingFiles, std::string where)
    : folder(where.empty() ? dir.path() : std::move(where)),
      child(startingFiles ? std::make_unique<ChildGame>(
                                window, environment(std::make_shared<ChildFolder>(
                                            folder, std::move(*startingFiles))))
                          : nullptr),
      game(window, environment(nullptr), child ? *child : folderRules()) {
    game.FormCreate();
}

GameDriver::GameDriver(const std::vector<std::string>& settings,
                       const std::vector<std::string>& scores, bool childFolder)
    : GameDriver(childFolder ? std::optional<std::string>(kStartingFiles) : std::nullopt, "") {
    dir.write(kSettingsFile, crlf(settings));
    dir.write(kScoreFile, crlf(scores));
    dir.write(kResultsFile, "");
}

GameDriver::GameDriver(SharedFolder shared)
    : GameDriver(shared.startingFiles.empty() ? std::string(kStartingFiles) : shared.startingFiles,
                 shared.path) {}

std::string GameDriver::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Error& e) {
        errors.emplace_back(e.what());
        return e.what();
    }
    return "";
}

std::string GameDriver::start() {
    return guarded([this] { game.Button3Click(); });
}

std::string GameDriver::answer(const std::string& text) {
    window.Edit1.text = text;
    return guarded([this] { game.Edit1KeyDown(kEnter); });
}

std::string GameDriver::answerRight() {
    return answer(intToText(product()));
}
std::string GameDriver::answerWrong() {
    return answer(intToText(product() + 1));
}

std::string GameDriver::quit() {
    return guarded([this] { game.Button1Click(); });
}

std::string GameDriver::tick(int n) {
    std::string error;
    for (int i = 0; i < n && window.timerOn(); ++i)
        if (auto e = guarded([this] { game.Timer1Timer(); }); !e.empty()) error = e;
    return error;
}

int GameDriver::scoreInList(int index) const {
    return lineToInt(window.ListBox1.line(index));
}

std::vector<std::string> GameDriver::fileLines(std::string_view name) const {
    return readLines(dataPath(folder, name));
}

} // namespace kalumo::test
