// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "factgrid.h"

#include "comparison.h"

#include "facts.h"
#include "style.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kalumo::ui {

namespace {

// In cell pitches: the numbers' strip and the gap after the fifth row and column.
constexpr double kNumberStrip = 1.25;
constexpr double kFiveGap = 0.35;
constexpr double kSpan = kNumberStrip + 10 + kFiveGap;

struct Geometry {
    double pitch, left, top;

    double along(int i) const {
        return kNumberStrip * pitch + i * pitch + (i >= 5 ? kFiveGap * pitch : 0);
    }
};

// A pixel more for the line after the last cell.
Geometry geometryFor(QSize size) {
    const double pitch = (std::min(size.width(), size.height()) - 1) / kSpan;
    return {pitch, (size.width() - 1 - kSpan * pitch) / 2, (size.height() - 1 - kSpan * pitch) / 2};
}

} // namespace

FactGrid::FactGrid(QWidget* parent, bool describesRule, bool division)
    : QWidget(parent), describesRule_(describesRule), division_(division) {
    setAccessibleName(division ? QStringLiteral("Geteiltaufgaben, die ich schon sicher kann")
                               : QStringLiteral("Das kann ich schon sicher"));
    setProgress({});
}

QString FactGrid::counts() const {
    if (division_)
        return QStringLiteral("%1 von 100 Geteiltaufgaben sicher, %2 auf dem Weg")
            .arg(progress_.divisionKnownCount())
            .arg(progress_.divisionOnTheWayCount());
    return QStringLiteral("%1 von 100 Aufgaben sicher, %2 auf dem Weg")
        .arg(progress_.knownCount())
        .arg(progress_.onTheWayCount());
}

void FactGrid::setProgress(const report::Progress& progress) {
    progress_ = progress;
    const QString reading =
        division_ ? QStringLiteral("Zeilen: Teiler 1 bis 10, Spalten: Ergebnis 1 bis 10; ein "
                                   "Haken heißt sicher, ein Punkt auf dem Weg.")
                  : QStringLiteral("Zeilen: erster Faktor 1 bis 10, Spalten: zweiter "
                                   "Faktor 1 bis 10; ein Haken heißt sicher, ein Punkt "
                                   "auf dem Weg.");
    if (describesRule_) {
        setAccessibleName((division_
                               ? QStringLiteral("Geteiltaufgaben, die ich schon sicher kann: ")
                               : QStringLiteral("Das kann ich schon sicher: ")) +
                          counts());
        setAccessibleDescription(QString::fromUtf8(report::kSureRule) + u' ' + reading);
    } else {
        setAccessibleDescription(counts() + QStringLiteral(". ") + reading);
    }
    update();
}

QRectF FactGrid::cell(int a, int b) const {
    const Geometry g = geometryFor(size());
    return {g.left + g.along(b - 1), g.top + g.along(a - 1), g.pitch, g.pitch};
}

QRectF FactGrid::rowNumber(int a) const {
    const Geometry g = geometryFor(size());
    return {g.left, g.top + g.along(a - 1), kNumberStrip * g.pitch, g.pitch};
}

QRectF FactGrid::columnNumber(int b) const {
    const Geometry g = geometryFor(size());
    return {g.left + g.along(b - 1), g.top, g.pitch, kNumberStrip * g.pitch};
}

void FactGrid::paintEvent(QPaintEvent*) {
    using namespace gridcolours;
    QPainter p(this);
    // A plate of its own: small dark numbers stay sharp on the teal window too.
    p.fillRect(rect(), QColor::fromRgb(kPlate));
    const double pitch = geometryFor(size()).pitch;
    // Each block of five by five in lines, so that an empty cell shows on white too.
    for (int a : {1, 6})
        for (int b : {1, 6})
            p.fillRect(cell(a, b).united(cell(a + 4, b + 4)).adjusted(-1, -1, 0, 0),
                       QColor::fromRgb(kLine));
    QPen tick(QColor::fromRgb(kTick), std::max(1.5, pitch * 0.15), Qt::SolidLine, Qt::RoundCap,
              Qt::RoundJoin);
    for (int i = 0; i < kFacts; ++i) {
        const auto [a, b] = factors(i);
        const auto at = static_cast<std::size_t>(i);
        // Line i of the division facts is (a · b) : b = a: row b, column a.
        const QRectF c = (division_ ? cell(b, a) : cell(a, b)).adjusted(0, 0, -1, -1);
        const bool known = division_ ? progress_.divisionKnown[at] : progress_.known[at];
        const bool onTheWay = division_ ? progress_.divisionOnTheWay[at] : progress_.onTheWay[at];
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

    p.setPen(QColor::fromRgb(kNumbers));
    p.setFont(designFont(QStringLiteral("Arial"), std::max(6, static_cast<int>(pitch * 0.8)),
                         QFont::Bold));
    for (int n = 1; n <= 10; ++n) {
        p.drawText(rowNumber(n), Qt::AlignCenter, QString::number(n));
        p.drawText(columnNumber(n), Qt::AlignCenter, QString::number(n));
    }
}

} // namespace kalumo::ui
