// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "panel.h"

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
    if (config_.child) readChildPanel();
    w.ListBox1.clear();
    if (config_.child)
        w.ListBox1.assign(config_.child->lines(kSettingsFile));
    else
        w.ListBox1.load(settingsPath());
    // Each line reaches its control as it is read, so a bad line leaves the
    // controls before it set; only "true" checks a box, any other text
    // leaves it as it is.
    Settings read;
    for (int row = 1; row <= 10; ++row)
        read.rowEnabled.set(row, w.rowBox(row).checked);
    readSettings(w.ListBox1, read, RowReading::Panel, [&](int index) {
        if (index < kTimingLines)
            w.spinEdit(index + 1).setValue(timingAt(read, index));
        else
            w.rowBox(rowOfLine(index)).checked = read.rowEnabled[rowOfLine(index)];
    });
}

void SettingsPanel::readChildPanel() {
    auto& view = window_.ChildPanel;
    const ChildSettings now = ChildSettings::played(*config_.child);
    for (Kind kind : kKinds)
        view.Kind[static_cast<std::size_t>(kindNumber(kind))].checked = now.kinds.has(kind);
    view.DivisionFollows.checked = !now.kinds.divisionRows;
    for (int row = 1; row <= 10; ++row)
        view.DivisionRow[static_cast<std::size_t>(row - 1)].checked =
            now.kinds.divisionRows && (*now.kinds.divisionRows)[row];
    view.Calm.checked = now.calm;
    showChildPanel(true);
}

void SettingsPanel::DivisionFollowsClick() {
    auto& view = window_.ChildPanel;
    if (!view.DivisionFollows.checked)
        for (int row = 1; row <= 10; ++row)
            view.DivisionRow[static_cast<std::size_t>(row - 1)].checked =
                window_.rowBox(row).checked;
    showChildPanel(true);
}

ChildSettings SettingsPanel::childPanelSettings(const Settings& written) const {
    const auto& view = window_.ChildPanel;
    ChildSettings chosen = ChildSettings::played(*config_.child);
    chosen.settings = written;
    chosen.kinds.times = view.Kind[0].checked;
    chosen.kinds.division = view.Kind[1].checked;
    chosen.kinds.zero = view.Kind[2].checked;
    chosen.kinds.divisionRows.reset();
    if (chosen.kinds.division && !view.DivisionFollows.checked) {
        RowFlags rows;
        for (int row = 1; row <= 10; ++row)
            rows.set(row, view.DivisionRow[static_cast<std::size_t>(row - 1)].checked);
        chosen.kinds.divisionRows = rows;
    }
    chosen.calm = view.Calm.checked;
    return chosen;
}

void SettingsPanel::Button5Click() {
    auto& w = window_;
    bool anyRow = false;
    for (int row = 1; row <= 10; ++row)
        anyRow = anyRow || w.rowBox(row).checked;
    // A game could not start from such settings; say so where they can be mended.
    if (config_.child) {
        Settings rows;
        for (int row = 1; row <= 10; ++row)
            rows.rowEnabled.set(row, w.rowBox(row).checked);
        if (const std::string why = unplayable(childPanelSettings(rows)); !why.empty()) {
            w.showMessage(why);
            return;
        }
    } else if (!anyRow) {
        w.showMessage(kNoRowChecked);
        return;
    }
    Settings written;
    for (int n = 1; n <= kTimingLines; ++n) {
        SpinEdit& spin = w.spinEdit(n);
        spin.leave();
        timingAt(written, n - 1) = spin.value();
    }
    for (int row = 1; row <= 10; ++row)
        written.rowEnabled.set(row, w.rowBox(row).checked);
    w.ListBox1.assign(settingsLines(written));
    if (config_.child) {
        if (const auto moved = config_.child->followPath(); !moved.empty()) w.showMessage(moved);
        const ChildFolder& folder = *config_.child;
        const StepLock step = folder.step();
        ChildSettings before = ChildSettings::played(folder);
        before.settings = written;
        // The settings file is written whatever changed, as the panel always did.
        writeChildSettings(folder, step, before, childPanelSettings(written),
                           SettingsFileWrite::Always);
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
    if (config_.child) showChildPanel(on);
}

void SettingsPanel::showChildPanel(bool on) {
    auto& view = window_.ChildPanel;
    for (CheckBox& box : view.Kind)
        box.visible = on;
    view.Calm.visible = on;
    view.DivisionFollows.visible = on;
    for (CheckBox& box : view.DivisionRow)
        box.visible = on && !view.DivisionFollows.checked;
}

} // namespace kalumo
