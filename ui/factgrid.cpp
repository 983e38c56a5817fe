// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "factgrid.h"

#include "comparison.h"

#include "facts.h"
#include "kinds.h"
#include "style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kalumo::ui {

namespace {

// In cell pitches: the numbers' strip and the gap after the fifth row and column.
constexpr double kNumberStrip = 1.25;
constexpr double kFiveGap = 0.35;
constexpr double kSpan = kNumberStrip + 10 + kFiveGap;
// The facts with 0: a wider strip for "0 ·", columns 0 to 10 with a gap
// after 0 and after 5, three rows.
constexpr double kZeroStrip = 2.0;
constexpr int kZeroColumns = 11;
constexpr int kZeroRows = 3;
constexpr double kZeroWidth = kZeroStrip + kZeroColumns + 2 * kFiveGap;
constexpr double kZeroHeight = kNumberStrip + kZeroRows;
constexpr const char* kZeroRowNames[kZeroRows] = {"0 ·", "· 0", "0 :"};

struct Geometry {
    double pitch, left, top;

    double along(int i) const {
        return kNumberStrip * pitch + i * pitch + (i >= 5 ? kFiveGap * pitch : 0);
    }
    double zeroColumn(int b) const {
        return kZeroStrip * pitch + b * pitch + (b >= 1 ? kFiveGap * pitch : 0) +
               (b >= 6 ? kFiveGap * pitch : 0);
    }
};

// A pixel more for the line after the last cell.
Geometry geometryFor(QSize size) {
    const double pitch = (std::min(size.width(), size.height()) - 1) / kSpan;
    return {pitch, (size.width() - 1 - kSpan * pitch) / 2, (size.height() - 1 - kSpan * pitch) / 2};
}

Geometry zeroGeometryFor(QSize size) {
    const double pitch =
        std::min((size.width() - 1) / kZeroWidth, (size.height() - 1) / kZeroHeight);
    return {pitch, (size.width() - 1 - kZeroWidth * pitch) / 2,
            (size.height() - 1 - kZeroHeight * pitch) / 2};
}

// A cell's fill, and its tick or dot.
void paintCell(QPainter& p, const QRectF& c, bool known, bool onTheWay, const QPen& tick) {
    using namespace gridcolours;
    p.fillRect(c, QColor::fromRgb(known ? kKnown : onTheWay ? kOnTheWay : kEmpty));
    p.setRenderHint(QPainter::Antialiasing);
    if (known) {
        QPainterPath path;
        path.moveTo(c.left() + 0.22 * c.width(), c.top() + 0.52 * c.height());
        path.lineTo(c.left() + 0.42 * c.width(), c.top() + 0.74 * c.height());
        path.lineTo(c.left() + 0.80 * c.width(), c.top() + 0.28 * c.height());
        p.strokePath(path, tick);
    } else if (onTheWay) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(kDot));
        p.drawEllipse(c.center(), c.width() * 0.26, c.height() * 0.26);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

QPen tickPen(double pitch) {
    return QPen(QColor::fromRgb(gridcolours::kTick), std::max(1.5, pitch * 0.15), Qt::SolidLine,
                Qt::RoundCap, Qt::RoundJoin);
}

QFont numberFont(double pitch) {
    return designFont(QStringLiteral("Arial"), std::max(6, static_cast<int>(pitch * 0.8)),
                      QFont::Bold);
}

// How the cells are read, for a screen reader: no colon, no semicolon.
QString readingOf(Kind kind) {
    const QString marks = QStringLiteral(" Ein Haken heißt sicher, ein Punkt auf dem Weg. Die "
                                         "Pfeiltasten gehen von Aufgabe zu Aufgabe, Pos1 sagt "
                                         "die ganze Zeile, Ende die ganze Spalte.");
    switch (kind) {
    case Kind::Division:
        return QStringLiteral("Zeilen Teiler 1 bis 10, Spalten Ergebnis 1 bis 10.") + marks;
    case Kind::Zero:
        return QStringLiteral("Drei Zeilen, 0 mal 0 bis 0 mal 10, 1 mal 0 bis 10 mal 0 und 0 "
                              "geteilt durch 1 bis 0 geteilt durch 10.") +
               marks;
    case Kind::Times:
        break;
    }
    return QStringLiteral("Zeilen erster Faktor 1 bis 10, Spalten zweiter Faktor 1 bis 10.") +
           marks;
}

} // namespace

FactGrid::FactGrid(QWidget* parent, Kind kind, bool describesRule)
    : QWidget(parent), kind_(kind), describesRule_(describesRule), reading_(kind),
      current_(reading_.first()) {
    setFocusPolicy(Qt::StrongFocus);
    setProgress({});
}

double FactGrid::aspect(Kind kind) {
    return kind == Kind::Zero ? kZeroWidth / kZeroHeight : 1.0;
}

QSize FactGrid::sizeBeside(Kind kind, int side) {
    if (kind != Kind::Zero) return {side, side};
    const double pitch = (side - 1) / kSpan;
    return {static_cast<int>(kZeroWidth * pitch) + 1, static_cast<int>(kZeroHeight * pitch) + 1};
}

QString FactGrid::summary() const {
    return QStringLiteral("%1. %2 von %3 sicher, %4 auf dem Weg.")
        .arg(QString::fromUtf8(kindTitle(kind_)))
        .arg(progress_.knownCount(kind_))
        .arg(factCount(kind_))
        .arg(progress_.onTheWayCount(kind_));
}

void FactGrid::setProgress(const report::Progress& progress) {
    progress_ = progress;
    setAccessibleName(summary());
    setAccessibleDescription(describesRule_
                                 ? QString::fromUtf8(report::kSureRule) + u' ' + readingOf(kind_)
                                 : readingOf(kind_));
    update();
}

QRectF FactGrid::cell(int a, int b) const {
    if (kind_ == Kind::Zero) {
        const Geometry g = zeroGeometryFor(size());
        return {g.left + g.zeroColumn(b), g.top + (kNumberStrip + a - 1) * g.pitch, g.pitch,
                g.pitch};
    }
    const Geometry g = geometryFor(size());
    return {g.left + g.along(b - 1), g.top + g.along(a - 1), g.pitch, g.pitch};
}

QRectF FactGrid::rowNumber(int a) const {
    if (kind_ == Kind::Zero) {
        const Geometry g = zeroGeometryFor(size());
        return {g.left, g.top + (kNumberStrip + a - 1) * g.pitch, kZeroStrip * g.pitch, g.pitch};
    }
    const Geometry g = geometryFor(size());
    return {g.left, g.top + g.along(a - 1), kNumberStrip * g.pitch, g.pitch};
}

QRectF FactGrid::columnNumber(int b) const {
    if (kind_ == Kind::Zero) {
        const Geometry g = zeroGeometryFor(size());
        return {g.left + g.zeroColumn(b), g.top, g.pitch, kNumberStrip * g.pitch};
    }
    const Geometry g = geometryFor(size());
    return {g.left + g.along(b - 1), g.top, g.pitch, kNumberStrip * g.pitch};
}

QRectF FactGrid::cellOf(int line) const {
    return cell(reading_.placeOf(line));
}

// Arrows at an edge say the cell again: the child hears that the keys
// still reach the grid. Every other key goes on to the window.
void FactGrid::keyPressEvent(QKeyEvent* event) {
    int rows = 0, columns = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        columns = -1;
        break;
    case Qt::Key_Right:
        columns = 1;
        break;
    case Qt::Key_Up:
        rows = -1;
        break;
    case Qt::Key_Down:
        rows = 1;
        break;
    case Qt::Key_Home:
        if (say_) say_(QString::fromStdString(reading_.row(current_.row, progress_)));
        return;
    case Qt::Key_End:
        if (say_) say_(QString::fromStdString(reading_.column(current_.column, progress_)));
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    current_ = reading_.step(current_, rows, columns);
    update();
    if (say_) say_(QString::fromStdString(reading_.cell(current_, progress_)));
}

// A click frames the cell it hit, as the keys would.
void FactGrid::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    for (int line = 0; line < factCount(kind_); ++line)
        if (cellOf(line).contains(event->position())) {
            current_ = reading_.placeOf(line);
            update();
            if (say_) say_(QString::fromStdString(reading_.cell(current_, progress_)));
        }
}

void FactGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void FactGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void FactGrid::paintEvent(QPaintEvent*) {
    using namespace gridcolours;
    QPainter p(this);
    // A plate of its own: small dark numbers stay sharp on the teal window too.
    p.fillRect(rect(), QColor::fromRgb(kPlate));
    if (kind_ == Kind::Zero) {
        paintZeros(p);
        return;
    }
    const double pitch = geometryFor(size()).pitch;
    // Each block of five by five in lines, so that an empty cell shows on white too.
    for (int a : {1, 6})
        for (int b : {1, 6})
            p.fillRect(cell(a, b).united(cell(a + 4, b + 4)).adjusted(-1, -1, 0, 0),
                       QColor::fromRgb(kLine));
    const QPen tick = tickPen(pitch);
    for (int i = 0; i < kFacts; ++i)
        paintCell(p, cellOf(i).adjusted(0, 0, -1, -1), progress_.knownAt(kind_, i),
                  progress_.onTheWayAt(kind_, i), tick);

    p.setPen(QColor::fromRgb(kNumbers));
    p.setFont(numberFont(pitch));
    for (int n = 1; n <= 10; ++n) {
        p.drawText(rowNumber(n), Qt::AlignCenter, QString::number(n));
        p.drawText(columnNumber(n), Qt::AlignCenter, QString::number(n));
    }
    paintFocus(p);
}

void FactGrid::paintZeros(QPainter& p) {
    using namespace gridcolours;
    const double pitch = zeroGeometryFor(size()).pitch;
    // In lines as the other grids' blocks: 0 · 0 alone, then 1 to 5 and 6 to 10.
    for (int row = 1; row <= kZeroRows; ++row)
        for (auto [from, to] : {std::pair{0, 0}, {1, 5}, {6, 10}})
            if (from >= reading_.firstColumn(row))
                p.fillRect(cell(row, from).united(cell(row, to)).adjusted(-1, -1, 0, 0),
                           QColor::fromRgb(kLine));
    const QPen tick = tickPen(pitch);
    for (int i = 0; i < kZeroFacts; ++i)
        paintCell(p, cellOf(i).adjusted(0, 0, -1, -1), progress_.knownAt(kind_, i),
                  progress_.onTheWayAt(kind_, i), tick);

    p.setPen(QColor::fromRgb(kNumbers));
    p.setFont(numberFont(pitch));
    for (int row = 1; row <= kZeroRows; ++row)
        p.drawText(rowNumber(row), Qt::AlignCenter, QString::fromUtf8(kZeroRowNames[row - 1]));
    for (int n = 0; n < kZeroColumns; ++n)
        p.drawText(columnNumber(n), Qt::AlignCenter, QString::number(n));
    paintFocus(p);
}

// Black on the cell's edge for the white plate and the light cells, white
// inside it for the dark ones: seen on every fill, the mark left readable.
void FactGrid::paintFocus(QPainter& p) {
    if (!hasFocus()) return;
    const QRectF c = cell(current_).adjusted(0, 0, -1, -1);
    const double line = std::max(2.0, c.width() * 0.2);
    const double inner = std::max(1.0, line / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(c);
    p.setPen(QPen(Qt::white, inner, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const double in = (line + inner) / 2;
    p.drawRect(c.adjusted(in, in, -in, -in));
}

} // namespace kalumo::ui
