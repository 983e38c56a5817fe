// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "accessibility.h"
#include "childwindow.h"
#include "childgame.h"
#include "game.h"
#include "panel.h"
#include "speech.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string_view>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace kalumo::ui {

// Whether a typed text (UTF-8) is the teacher password.
using PasswordCheck = std::function<bool(std::string_view)>;

// The game window. It draws the window model, copies what the user typed
// back into it before each handler, and sends every handler's error to the
// one error box. No game rule lives here. A child's window has the parts of
// ChildWindow besides; the program started in a folder has these alone.
class TForm1 : public QWidget, public Window {
    Q_OBJECT
public:
    TForm1(Environment environment, PasswordCheck passwordMatches, QWidget* parent = nullptr);

    Game& game() { return game_; }
    // A child's window's own rules; none in the program started in a folder.
    ChildGame* childGame() { return childGame_.get(); }

    // The event handlers, as Qt enters them; public so tests can deliver
    // ticks without waiting for real seconds.
    void Button3Click();
    void Edit1KeyDown(int key);
    void Edit1Change();
    void Timer1Timer();
    void Button1Click();
    void Button4Click();
    void Edit2KeyDown(int key);
    void Button5Click();
    void Button6Click();

    // Qt's side of the controls, for tests and accessibility checks.
    struct Widgets {
        QLabel *lfa1, *lfa2, *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8,
            *Label9, *Label10, *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17;
        QLineEdit *Edit1, *Edit2;
        QPushButton *Button1, *Button2, *Button4, *Button5, *Button6;
        std::array<QSpinBox*, 4> SpinEdit;
        std::array<QCheckBox*, 10> CheckBox;
        QTimer* Timer1;
    };
    const Widgets& widgets() const { return w_; }
    // A child's window only: the panel's kinds, division's rows and calm
    // mode; all null in the program started in a folder.
    struct ChildPanelWidgets {
        std::array<QCheckBox*, 3> Kind{};
        QCheckBox* DivisionFollows = nullptr;
        std::array<QCheckBox*, 10> DivisionRow{};
        QCheckBox* Calm = nullptr;
        QLabel* Plate = nullptr;       // behind them
        QLabel* RowsCaption = nullptr; // over the rows of the folder's panel
    };
    const ChildPanelWidgets& childPanel() const { return childPanel_; }
    void DivisionFollowsClick();

    // What only a child's window has; all null in the program started in a folder.
    const ChildWidgets& childWidgets() const;
    // The child greeted on the start screen.
    void setChildName(const std::string& name);
    void WeiterClick();
    // Keys on "Weiter" and on the start screen do not count yet (the first
    // 3 s of the result, the first 2 s after it).
    bool keysQuiet() const;

    // Called once the window has closed, however: a child's lock is given
    // back at once, not when the process has finished ending.
    std::function<void()> closed;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void timerSwitched(bool on) override;
    void focusMoved(Focus target) override;
    void messageShown(std::string_view utf8) override;
    void closeRequested() override;

private:
    void build(bool growing);
    // A child's window's part of the settings panel (formchildpanel.cpp).
    void buildChildPanel();
    void labelChildRows();
    void renderChildPanel();
    void pullChildPanel();
    void render();
    void pull();
    template <typename Handler> void guarded(Handler&& handler);

    Widgets w_{};
    ChildPanelWidgets childPanel_{};
    std::unique_ptr<ChildGame> childGame_; // before the game it rules
    Game game_;
    WindowSpeech speech_;
    SettingsPanel panel_;
    std::unique_ptr<ChildWindow> child_;
    std::unique_ptr<Announcer> announcer_;
};

} // namespace kalumo::ui
