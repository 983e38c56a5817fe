// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "dotpicture.h"

#include <QWidget>

namespace kalumo::ui {

// The hundred-dot field of the classroom, 10 × 10 with a wider gap after the
// fifth row and column, showing a picture the engine made: the fact marked
// with a dark frame, each part of its sentence in the colour of its tone with
// a line around it, what is taken away crossed out inside a dashed line, an
// empty row as a line around nothing, no rows of b as one row of b in a
// dashed frame, the rest of the field as faint rings. It draws the parts it
// is given, nothing of its own. A screen reader hears the hint's sentence
// with the verdict, which names every part the picture shows: the field adds
// nothing to it.
class DotField : public QWidget {
public:
    explicit DotField(QWidget* parent);
    void setPicture(const DotPicture& picture);
    const DotPicture& picture() const { return picture_; }
    // Where the dot in `row` and `column` (from 0) is drawn.
    QPointF dotCentre(int row, int column) const;
    // The distance from one dot to the next.
    double pitch() const;
    // The colour of the parts of a tone.
    static QColor toneColour(int tone);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    DotPicture picture_;
};

} // namespace kalumo::ui
