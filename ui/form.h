// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "game.h"
#include "panel.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace kalumo::report {
struct Progress;
}

namespace kalumo::ui {

class DotField;
class FactGrid;
class QuietKeys;
class ResultPage;

// Whether a typed text (UTF-8) is the teacher password.
using PasswordCheck = std::function<bool(std::string_view)>;

// The main window. It draws the window model, copies what the user typed
// back into it before each handler, and sends every handler's error to the
// one error box. No game rule lives here.
class TForm1 : public QWidget, public Window {
    Q_OBJECT
public:
    TForm1(Environment environment, PasswordCheck passwordMatches, QWidget* parent = nullptr);

    Game& game() { return game_; }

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

    // What only a child's window has; all null in the program started in a folder.
    struct ChildWidgets {
        QLabel *greeting, *gridCaption, *lastGame, *slip, *hint;
        FactGrid* grid;
        DotField* dots;
        ResultPage* result;
    };
    const ChildWidgets& childWidgets() const { return c_; }
    // The child greeted on the start screen.
    void setChildName(const std::string& name);
    void WeiterClick();
    // Key presses are ignored until then (the first second of the result,
    // the first second after it).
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
    void build();
    void buildChildParts();
    void rescale();
    void renderChildParts();
    void showResult();
    void describeStartScreen();
    // Reads the grid (and, after `game`, the comparison) on a thread of its
    // own; false when the folder could not be opened for reading.
    bool readProgress(std::optional<ResultsEntry> game);
    void progressRead(const report::Progress& progress, const std::string& comparison,
                      bool forResult);
    void render();
    void pull();
    template <typename Handler> void guarded(Handler&& handler);

    Widgets w_{};
    ChildWidgets c_{};
    bool child_ = false;
    std::shared_ptr<ChildFolder> childFolder_;
    const Clock& clock_;
    std::string childName_;
    // Every control's place and font size in the design, for a child's
    // window that grows: all scale alike.
    struct Placed {
        QWidget* widget;
        QRect design;
        int fontPx;
        bool grows;
    };
    std::vector<Placed> placed_;
    double scale_ = 1.0;
    QuietKeys* quiet_ = nullptr;
    bool resultShown_ = false;
    bool playedHere_ = false;
    unsigned progressAsked_ = 0;
    std::string announcedSlip_;
    // Expires with the window: a log still being read reports to nobody.
    std::shared_ptr<TForm1*> alive_ = std::make_shared<TForm1*>(this);
    Game game_;
    SettingsPanel panel_;
    class Announcer* announcer_ = nullptr;
    std::string announcedProblem_;
    std::string announcedVerdict_;
};

} // namespace kalumo::ui
