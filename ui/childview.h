// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "comparison.h"
#include "dotfield.h"
#include "factgrid.h"
#include "progress.h"
#include "resultspeech.h"

#include <QFrame>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QSpacerItem;

namespace kalumo::ui {

// The colours of a child's window: dark texts on light plates, each at a
// contrast of at least 4.5 : 1 (the teal window reaches that with no text).
namespace childcolours {
inline constexpr QRgb kPlate = 0xffffff;
inline constexpr QRgb kRight = 0x0b6b1f; // green, 6.7 : 1 on the plate
inline constexpr QRgb kWrong = 0xb00020; // red, 7.3 : 1
inline constexpr QRgb kLate = 0xa34700;  // orange, 6.1 : 1
inline constexpr QRgb kText = 0x102020;
} // namespace childcolours

// The end of a child's game, in the window: the game's counts, what of it
// could not be saved, how it compares, what became known, the grid, and
// "Weiter". Fonts follow setScale so that the page grows with the window.
// The page takes the focus itself (framed while it has it), so that no
// Enter closes it; "Weiter" follows it in the tab order, then the grids.
class ResultPage : public QFrame {
    Q_OBJECT
public:
    explicit ResultPage(QWidget* parent);

    // This game's counts and what of it could not be saved ("" when all
    // was), at once; what needs the folder's logs follows.
    void showGame(int seconds, int right, int wrong, int late, const QString& problem = {});
    // The comparison, or "" while it is not known.
    void showComparison(const QString& sentence);
    // On the learning path: the greeting of a stage this game opened, said
    // first; "" for none.
    void showNews(const QString& shown, const QString& spoken);
    // Lines of the logs that could not be read, after what could not be saved.
    void addReadProblem(const QString& sentence);
    void showProgress(const report::Progress& progress);
    // A page that `scrolls` keeps its grids at their full size, for a
    // school's screen, and scrolls what does not fit; a smaller one gives room.
    void setScale(double scale, bool scrolls = false);

    QPushButton* weiter() const { return weiter_; }
    // In the order Tab reaches them after "Weiter", as they stand from the left.
    std::array<FactGrid*, kKindCount> grids() const { return {grid_, divisionGrid_, zeroGrid_}; }
    // What a screen reader says once the page is complete: short, as it is
    // heard after every game; what "sicher" means only the first time.
    QString spoken();

signals:
    void done();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int px(int design) const;
    void fit();
    void fitSteps(const std::vector<std::function<void()>>& steps);

    double scale_ = 1.0;
    bool scrolls_ = false;
    QScrollArea* scroll_;
    QVBoxLayout* content_;
    QLabel *title_, *news_, *counts_, *problem_, *comparison_, *newly_, *gridCaption_, *legend_, *twoDays_;
    // The division facts' grid, beside the other, only for a child who practised them.
    QLabel* divisionCaption_;
    FactGrid* divisionGrid_;
    bool divisionShown_ = false;
    // The facts with 0, above the key, for a child who practises them.
    QLabel* zeroCaption_;
    FactGrid* zeroGrid_;
    bool zeroShown_ = false;
    bool timesShown_ = true;
    QSpacerItem* keySpace_;
    int right_ = 0, wrong_ = 0, late_ = 0;
    // As said: the labels show them with their terms held together.
    QString problemText_, comparisonText_, newsSpoken_;
    bool progressShown_ = false;
    report::Progress progress_;
    report::ResultSpeech speech_;
    FactGrid* grid_;
    QPushButton* weiter_;
};

} // namespace kalumo::ui
