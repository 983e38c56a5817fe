// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfolder.h"
#include "childsettings.h"
#include "window.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kalumo {

// The teacher's settings panel behind the password field. It works only on
// its own controls, the main buttons and the working list, never on a game.
class SettingsPanel {
public:
    struct Config {
        // Exact comparison with the teacher password of the installation.
        std::function<bool(std::string_view typed)> passwordMatches;
        std::string contactEmail;
        std::function<std::string()> workingDirectory;
        // A child's window reaches the settings file through the child's folder.
        std::shared_ptr<ChildFolder> child;
    };

    SettingsPanel(Window& window, Config config);

    void Button4Click();        // "Einstellungen": ask for the password
    void Edit2KeyDown(int key); // Enter or Escape in the password field
    void Button5Click();        // "Speichern"
    void Button6Click();        // "Verlassen"
    // A child's window: "Wie die Malaufgaben" clicked. Unticked, division's
    // own rows show, set as the rows above are now.
    void DivisionFollowsClick();

private:
    void openPanel();
    void showPanel(bool on);
    void showChildPanel(bool on);
    void readChildPanel();
    ChildSettings childPanelSettings(const Settings& written) const;
    std::string settingsPath() const;

    Window& window_;
    Config config_;
};

// The message shown after the right password, around the contact address.
std::string welcomeMessage(std::string_view contactEmail);

} // namespace kalumo
