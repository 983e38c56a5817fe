// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "children.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace kalumo::ui {

// "Wer übt heute?": a grid of large name buttons, one per child, that
// scrolls when a class does not fit the screen. Arrow keys move between
// children, typing a name's first letters jumps to it, Enter or Space
// chooses. A child playing elsewhere is marked busy (asked when the window
// shows and every 10 seconds) and refused with the busy sentence. Choosing a
// free child calls `chosen`; "Verwalten" calls `manage`. Closing the window
// ends the program.
class Chooser : public QWidget {
    Q_OBJECT
public:
    using Busy = std::function<bool(const profiles::Child&)>;

    Chooser(std::function<void(const profiles::Child&)> chosen, std::function<void()> manage,
            Busy busy = {}, QWidget* parent = nullptr);

    // Shows a button for each child, in this order.
    void setChildren(const std::vector<profiles::Child>& children);
    // Asks again which children are busy.
    void refreshBusy();

    QList<QPushButton*> childButtons() const;
    QPushButton* manageButton() const { return manage_; }
    // Shown instead of the question over an empty list: how children are added.
    QLabel* emptyHint() const { return empty_; }

    static constexpr std::chrono::seconds kRefresh{10};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void choose(std::size_t index);
    void moveFocus(int from, int key);
    void jumpTo(const QString& typed);
    bool typing() const; // within a second of the last letter typed
    void showRowOf(QWidget* button);
    void fitToScreen();

    std::function<void(const profiles::Child&)> chosen_;
    Busy busy_;
    QScrollArea* scroll_;
    QWidget* grid_;
    QGridLayout* layout_;
    QPushButton* manage_;
    QLabel* title_;
    QLabel* empty_;
    std::vector<profiles::Child> children_;
    QTimer refresh_;
    QString typed_;
    QElapsedTimer sinceTyped_;
};

} // namespace kalumo::ui
