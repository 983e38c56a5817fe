// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "gridreading.h"
#include "progress.h"

#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

namespace kalumo::ui {

using report::GridPlace;
using report::GridReading;

// The grid's marks: each at least 3 : 1 against the empty cells and against
// the other, and told apart by more than colour (a tick, a dot).
namespace gridcolours {
inline constexpr QRgb kKnown = 0x063d10;    // dark green, a white tick on it
inline constexpr QRgb kOnTheWay = 0x4d9858; // green, 3.5 : 1 to either, a dark dot on it
inline constexpr QRgb kEmpty = 0xffffff;
inline constexpr QRgb kTick = 0xffffff;
inline constexpr QRgb kDot = 0x102020;
inline constexpr QRgb kLine = 0x7a8c8c; // between cells: empty ones stay cells on white
inline constexpr QRgb kPlate = 0xffffff;
inline constexpr QRgb kNumbers = 0x102020;
} // namespace gridcolours

// The 100 facts as the report's maps draw them: a row per first factor and
// a column per second (for the division facts a row per divisor and a
// column per quotient), numbered 1 to 10 along the left and the top, split
// at five like the dot field; a tick where known by heart, a dot where on
// the way, all on a white plate of its own.
// The 31 facts with 0 are a block of three rows in the lines of null.lrn:
// "0 ·" with 0 · 0 to 0 · 10, "· 0" with 1 · 0 to 10 · 0 and "0 :" with
// 0 : 1 to 0 : 10, the column numbered by the fact's other number (0 to 10).
// One stop of the Tab key, named by its summary: the arrow keys (or a
// click) move a framed cell, each said with its state; Home (Pos1) says
// the cell's row whole, End (Ende) its column.
class FactGrid : public QWidget {
public:
    using Say = std::function<void(const QString&)>;
    // `describesRule`: what "sicher" means leads its description, as on
    // the result page.
    explicit FactGrid(QWidget* parent, Kind kind = Kind::Times, bool describesRule = false);
    void setProgress(const report::Progress& progress);
    const report::Progress& progress() const { return progress_; }
    Kind kind() const { return kind_; }
    // What a screen reader hears of it, built from words: its kind and its
    // counts, "Aufgaben mit 0. 3 von 31 sicher, 2 auf dem Weg."
    QString summary() const;
    // Its side: as wide as high, or for the facts with 0 this much wider.
    static double aspect(Kind kind);
    // A grid of `kind` whose cells are those of a square grid `side` wide.
    static QSize sizeBeside(Kind kind, int side);

    // Where the cell of a · b is drawn (of a division: row a the divisor,
    // column b the quotient; of the facts with 0: row 1 to 3, column 0 to
    // 10), and the number of row a or column b.
    QRectF cell(int a, int b) const;
    QRectF rowNumber(int a) const;
    QRectF columnNumber(int b) const;
    // Where the fact on this line of its kind's score file is drawn.
    QRectF cellOf(int line) const;

    // Where what the keys reach is said; nothing is said without it.
    void setSay(Say say) { say_ = std::move(say); }
    const GridReading& reading() const { return reading_; }
    // The cell the keys are on, framed while the grid has the focus.
    GridPlace current() const { return current_; }
    QRectF cell(GridPlace place) const { return cell(place.row, place.column); }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void paintZeros(QPainter& p);
    void paintFocus(QPainter& p);

    report::Progress progress_;
    Kind kind_;
    bool describesRule_;
    GridReading reading_;
    GridPlace current_;
    Say say_;
};

} // namespace kalumo::ui
