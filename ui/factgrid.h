// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "progress.h"

#include <QRectF>
#include <QString>
#include <QWidget>

namespace kalumo::ui {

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
class FactGrid : public QWidget {
public:
    // `describesRule`: the counts are its name and what "sicher" means leads
    // its description, as on the result page. `division`: the grid of the
    // division facts.
    explicit FactGrid(QWidget* parent, bool describesRule = false, bool division = false);
    void setProgress(const report::Progress& progress);
    const report::Progress& progress() const { return progress_; }
    // "3 von 100 Aufgaben sicher, 5 auf dem Weg"
    QString counts() const;

    // Where the cell of a · b is drawn (of a division: row a the divisor,
    // column b the quotient), and the number of row a or column b.
    QRectF cell(int a, int b) const;
    QRectF rowNumber(int a) const;
    QRectF columnNumber(int b) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    report::Progress progress_;
    bool describesRule_;
    bool division_;
};

} // namespace kalumo::ui
