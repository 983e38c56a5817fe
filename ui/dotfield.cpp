// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "dotfield.h"

#include "childview.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace kalumo::ui {

namespace {

// Blue and orange stay apart for every kind of colour blindness; both reach
// at least 4.5 : 1 on the white plate.
constexpr QRgb kTones[] = {0x1f4e9c, 0xb35400};
constexpr QRgb kFaint = 0xa9b6b6; // the field's unused dots, 2 : 1

// In dot pitches: the gap after the fifth row and column, and the margin.
constexpr double kFiveGap = 0.55;
constexpr double kMargin = 0.5;

struct Geometry {
    double pitch, left, top;

    double along(int i) const { return i * pitch + (i >= 5 ? kFiveGap * pitch : 0); }
    QRectF cell(int r, int c) const { return {left + along(c), top + along(r), pitch, pitch}; }
    // An empty row spans the field, so that it reads as a row with nothing in it.
    QRectF area(const DotBlock& k) const {
        const int columns = k.columns > 0 ? k.columns : kFieldSide - k.column;
        return cell(k.row, k.column).united(cell(k.row + k.rows - 1, k.column + columns - 1));
    }
};

Geometry geometryFor(QSize size) {
    const double span = kFieldSide + kFiveGap;
    const double pitch = std::min(size.width(), size.height()) / (span + 2 * kMargin);
    return {pitch, (size.width() - span * pitch) / 2, (size.height() - span * pitch) / 2};
}

} // namespace

DotField::DotField(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Hunderterfeld"));
}

void DotField::setPicture(const DotPicture& picture) {
    picture_ = picture;
    update();
}

QColor DotField::toneColour(int tone) {
    return QColor::fromRgb(kTones[static_cast<std::size_t>(std::abs(tone)) % std::size(kTones)]);
}

QPointF DotField::dotCentre(int row, int column) const {
    return geometryFor(size()).cell(row, column).center();
}

double DotField::pitch() const {
    return geometryFor(size()).pitch;
}

void DotField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgb(childcolours::kPlate));
    const Geometry g = geometryFor(size());
    const double pitch = g.pitch;
    const QColor dark = QColor::fromRgb(childcolours::kText);
    const double line = std::max(1.2, pitch * 0.08);

    // The dots: each in the tone of the part that adds it, crossed out where
    // a later part takes it away; the rest of the field faint.
    for (int r = 0; r < kFieldSide; ++r)
        for (int c = 0; c < kFieldSide; ++c) {
            const DotPart* addedBy = nullptr;
            bool crossed = false;
            bool inEmptyRow = false;
            for (const DotPart& part : picture_.parts) {
                if (part.block.columns == 0 && r >= part.block.row &&
                    r < part.block.row + part.block.rows)
                    inEmptyRow = true;
                if (part.block.contains(r, c)) {
                    if (part.takenAway)
                        crossed = true;
                    else
                        addedBy = &part;
                }
            }
            const QPointF centre = g.cell(r, c).center();
            if (inEmptyRow) continue;
            if (addedBy == nullptr) {
                p.setPen(QPen(QColor::fromRgb(kFaint), std::max(1.0, pitch * 0.06)));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(centre, pitch * 0.22, pitch * 0.22);
                continue;
            }
            const QColor tone = toneColour(addedBy->tone);
            if (!crossed) {
                p.setPen(Qt::NoPen);
                p.setBrush(tone);
                p.drawEllipse(centre, pitch * 0.31, pitch * 0.31);
                continue;
            }
            p.setPen(QPen(tone, line));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centre, pitch * 0.27, pitch * 0.27);
            p.setPen(QPen(dark, line * 1.2, Qt::SolidLine, Qt::RoundCap));
            const double x = pitch * 0.34;
            p.drawLine(centre + QPointF(-x, -x), centre + QPointF(x, x));
            p.drawLine(centre + QPointF(-x, x), centre + QPointF(x, -x));
        }

    // A line around every part, so that no part is told by its colour alone.
    p.setBrush(Qt::NoBrush);
    const double inset = pitch * 0.07;
    for (const DotPart& part : picture_.parts) {
        const QRectF box = g.area(part.block).adjusted(inset, inset, -inset, -inset);
        if (part.takenAway)
            p.setPen(QPen(dark, line, Qt::DashLine));
        else
            p.setPen(QPen(toneColour(part.tone), line));
        p.drawRoundedRect(box, pitch * 0.3, pitch * 0.3);
    }

    // The fact itself: a dark frame just outside its dots; no rows of b are
    // the row of b dashed, taken no time.
    if (picture_.rows <= 0 && picture_.columns <= 0) return;
    const double out = pitch * 0.1;
    const bool none = picture_.rows <= 0;
    p.setPen(QPen(dark, std::max(2.0, pitch * 0.13), none ? Qt::DashLine : Qt::SolidLine));
    p.drawRoundedRect(
        g.area({0, 0, none ? 1 : picture_.rows, picture_.columns}).adjusted(-out, -out, out, out),
        pitch * 0.35, pitch * 0.35);
}

} // namespace kalumo::ui
