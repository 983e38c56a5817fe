// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "panel.h"

#include "childsave.h"
#include "convert.h"
#include "datafiles.h"

namespace kalumo {

std::string welcomeMessage(std::string_view contactEmail) {
    std::string text = "Dieses Lernspiel wurde von Quendel entwickelt und steht allen "
                       "Interessiertern gratis zur Verfügung. Rückmeldungen an ";
    text.append(contactEmail);
    text.append(". Die Einstellungen können jetzt verändert werden.");
    return text;
}

SettingsPanel::SettingsPanel(Window& window, Config config)
    : window_(window), config_(std::move(config)) {}

std::string SettingsPanel::settingsPath() const {
    return dataPath(config_.workingDirectory(), kSettingsFile);
}

void SettingsPanel::Button4Click() {
    window_.setMainButtonsEnabled(false);
    window_.Label13.visible = true;
    window_.Edit2.visible = true;
    window_.giveFocus(Focus::Edit2);
}

void SettingsPanel::Edit2KeyDown(int key) {
    if ((key != kEnter && key != kEscape) || !window_.Edit2.visible) return;
    // The password field closes whatever happens, an error in the panel included.
    struct ClosePasswordField {
        Window& w;
        ~ClosePasswordField() {
            w.Edit2.text.clear();
            w.Edit2.visible = false;
            w.Label13.visible = false;
        }
    } closeAfterwards{window_};

    // Escape leaves the field as a wrong password would.
    if (key == kEnter && config_.passwordMatches(window_.Edit2.text))
        openPanel();
    else
        window_.setMainButtonsEnabled(true);
}

void SettingsPanel::openPanel() {
    auto& w = window_;
    w.showMessage(welcomeMessage(config_.contactEmail));
    showPanel(true);
    w.ListBox1.clear();
    if (config_.child)
        w.ListBox1.assign(config_.child->lines(kSettingsFile));
    else
        w.ListBox1.load(settingsPath());
    for (int n = 1; n <= 4; ++n)
        w.spinEdit(n).setValue(lineToInt(w.ListBox1.line(n - 1)));
    // Only "true" checks a box; any other text leaves it as it is.
    for (int row = 1; row <= 10; ++row)
        if (w.ListBox1.line(3 + row) == "true") w.rowBox(row).checked = true;
}

void SettingsPanel::Button5Click() {
    auto& w = window_;
    bool anyRow = false;
    for (int row = 1; row <= 10; ++row)
        anyRow = anyRow || w.rowBox(row).checked;
    if (!anyRow) {
        // A game could not start from such a file; say so where it can be mended.
        w.showMessage(kNoRowChecked);
        return;
    }
    w.ListBox1.clear();
    for (int n = 1; n <= 4; ++n) {
        SpinEdit& spin = w.spinEdit(n);
        spin.leave();
        w.ListBox1.append(intToText(spin.value()));
    }
    for (int row = 1; row <= 10; ++row)
        w.ListBox1.append(w.rowBox(row).checked ? "true" : "false");
    if (config_.child) {
        if (const auto moved = config_.child->followPath(); !moved.empty()) w.showMessage(moved);
        Settings written;
        readSettings(w.ListBox1, written);
        saveChildSettings(*config_.child, written);
    } else {
        w.ListBox1.save(settingsPath());
    }
    showPanel(false);
    w.setMainButtonsEnabled(true);
}

void SettingsPanel::Button6Click() {
    showPanel(false);
    window_.setMainButtonsEnabled(true);
}

void SettingsPanel::showPanel(bool on) {
    auto& w = window_;
    for (Label* caption : {&w.Label14, &w.Label15, &w.Label16, &w.Label17})
        caption->visible = on;
    for (int n = 1; n <= 4; ++n)
        w.spinEdit(n).visible = on;
    for (int row = 1; row <= 10; ++row)
        w.rowBox(row).visible = on;
    w.Button5.visible = on;
    w.Button6.visible = on;
}

} // namespace kalumo
