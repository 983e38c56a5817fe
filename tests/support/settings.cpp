// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "settings.h"

#include "settingsfile.h"

namespace kalumo::test {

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

std::vector<std::string> shortGame(std::vector<int> rows) {
    return settingsLines(30, 20, 1, 2, std::move(rows));
}

std::vector<std::string> panelGame(std::vector<int> rows) {
    return settingsLines(120, 5, 2, 2, std::move(rows));
}

std::vector<std::string> row3() {
    return shortGame({3});
}

void writeSettings(const TempDir& dir, const std::vector<std::string>& lines) {
    dir.write(kSettingsFile, crlf(lines));
}

} // namespace kalumo::test
