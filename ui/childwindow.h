// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "keygate.h"
#include "progressreader.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <array>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QWidget;

namespace kalumo::ui {

class DotField;
class FactGrid;
class GatedKeys;
class ResultPage;
class TForm1;

// What only a child's window has; all null in the program started in a folder.
struct ChildWidgets {
    QLabel *greeting, *path, *gridCaption, *lastGame, *slip, *hint, *warmUp;
    FactGrid* grid;
    // The division facts' grid, left of the other, for a child who practised them.
    QLabel* divisionCaption;
    FactGrid* divisionGrid;
    // The facts with 0, a block between the two, for a child who practises them.
    QLabel* zeroCaption;
    FactGrid* zeroGrid;
    DotField* dots;
    ResultPage* result;
};

// The parts of the game window that only a child's window has: verdicts on a
// plate in colours a child tells apart, a German line for a slip, the calm
// mode's hint, a greeting, the grid of what is known, the result page, a
// visible focus, and everything scaling. Drawn from the window model after
// the window's own controls; what a screen reader should hear goes to `say`.
class ChildWindow {
public:
    using Say = std::function<void(const QString&)>;
    // `designSize` is the window's client area as designed.
    ChildWindow(TForm1& form, QSize designSize, std::shared_ptr<ChildFolder> folder,
                const Clock& clock, Say say);

    const ChildWidgets& widgets() const { return c_; }
    // The child greeted on the start screen.
    void setName(const std::string& name);
    // Reads the grid of what the child knows, for the start screen.
    void readProgress() { reader_.start(std::nullopt); }
    // Everything grows alike with the window, centred, keeping the design's proportions.
    void rescale();
    void render();
    // Keys on the result's "Weiter" and on the start screen after it do not count yet.
    bool keysQuiet() const { return gate_.quiet(); }
    // The child changed the answer: the same slip again is said again.
    void answerEdited() { announcedSlip_.clear(); }

private:
    void build();
    void placeHint(bool besidePicture);
    bool settingsOpen() const;
    // On a school's screen: the centred column, and the grids between games.
    void layOutColumn();
    void describeStartScreen();
    // Where the child is on the learning path, as lernweg.txt says now.
    void readPath();
    void showGrids(bool between);
    void showResult();
    void resultRead();
    void progressRead(const report::AfterGame& read, bool afterGame);

    TForm1& form_;
    const QSize designSize_;
    Say say_;
    ChildWidgets c_{};
    std::string name_;
    // Every control's place and font size in the design: all scale alike.
    struct Placed {
        QWidget* widget;
        QRect design;
        int fontPx;
        bool grows;
    };
    std::vector<Placed> placed_;
    KeyGate gate_;
    GatedKeys* gated_ = nullptr;
    bool resultShown_ = false;
    bool column_ = false;
    bool hintBeside_ = true;
    bool playedHere_ = false;
    // Which kinds' grids the start screen shows: the Malaufgaben's until read.
    std::array<bool, kKindCount> shows_{true, false, false};
    std::string announcedSlip_;
    std::shared_ptr<ChildFolder> folder_;
    QString pathSpoken_; // "" for a child by rows
    ProgressReader reader_;
};

} // namespace kalumo::ui
