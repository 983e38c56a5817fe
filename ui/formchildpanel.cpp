// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "form.h"

#include "settingssummary.h"
#include "style.h"

#include <QCheckBox>
#include <QLabel>

namespace kalumo::ui {

namespace {

QFont msSansSerif(int px, QFont::Weight w = QFont::Normal) {
    return designFont(QStringLiteral("MS Sans Serif"), px, w);
}

} // namespace

// Above the folder program's panel, on a plate over the start screen's
// greeting while the panel is open: what a child's game asks and how.
void TForm1::buildChildPanel() {
    childPanel_.Plate = new QLabel(this);
    childPanel_.Plate->setGeometry(8, 4, 552, 86);
    childPanel_.Plate->setAutoFillBackground(true);
    QPalette plate = childPanel_.Plate->palette();
    plate.setColor(QPalette::Window, palette().color(QPalette::Window).lighter(130));
    childPanel_.Plate->setPalette(plate);
    childPanel_.Plate->hide();
    childPanel_.RowsCaption = new QLabel(QStringLiteral("Reihen der Malaufgaben"), this);
    childPanel_.RowsCaption->setGeometry(8, 266, 220, 14);
    childPanel_.RowsCaption->setFont(msSansSerif(11, QFont::Bold));
    childPanel_.RowsCaption->hide();
    auto box = [this](int x, int y, int w, const QString& text) {
        auto* b = new QCheckBox(text, this);
        b->setGeometry(x, y, w, 20);
        b->setFont(msSansSerif(13, QFont::Bold));
        b->hide();
        return b;
    };
    const QString kinds[] = {QStringLiteral("Malaufgaben"), QStringLiteral("Geteiltaufgaben"),
                             QStringLiteral("Aufgaben mit 0")};
    const int left[] = {16, 144, 292};
    for (std::size_t k = 0; k < 3; ++k)
        childPanel_.Kind[k] = box(left[k], 10, k == 1 ? 144 : 126, kinds[k]);
    childPanel_.Kind[2]->setAccessibleDescription(
        QStringLiteral("Alle 31 Aufgaben mit der Zahl 0, also 0 mal 0 bis 10 mal 0, 0 mal 1 bis 0 "
                       "mal 10 und 0 geteilt durch 1 bis 0 geteilt durch 10"));
    childPanel_.Kind[2]->setToolTip(QStringLiteral("Alle 31 Aufgaben mit der Zahl 0: 0 · 0 bis 10 "
                                                   "· 0, 0 · 1 bis 0 · 10 und 0 : 1 bis 0 : 10"));
    childPanel_.Calm = box(440, 10, 112, QStringLiteral("Ruhig üben"));
    childPanel_.Calm->setAccessibleDescription(
        QStringLiteral("Keine Aufgabe läuft ab, nach einem Fehler tippt das Kind das richtige "
                       "Ergebnis mit einem Tipp ein"));
    childPanel_.DivisionFollows =
        box(144, 36, 320, QStringLiteral("Geteiltaufgaben wie die Malaufgaben"));
    childPanel_.DivisionFollows->setToolTip(
        QStringLiteral("Die Geteiltaufgaben üben dieselben Reihen wie die Malaufgaben."));
    connect(childPanel_.DivisionFollows, &QCheckBox::clicked, this, &TForm1::DivisionFollowsClick);
    for (int r = 0; r < 10; ++r) {
        const QString row = QString::number(r + 1);
        auto* b = box(144 + 40 * r, 62, 38, row);
        // Heard instead of the tooltip, which a screen reader would read with its colons.
        b->setAccessibleName(QString::fromStdString(profiles::divisionRowName(r + 1).spoken));
        b->setAccessibleDescription(QString::fromStdString(profiles::divisionRowFacts(r + 1)));
        b->setToolTip(QStringLiteral("Geteiltaufgaben der %1er-Reihe, %1 : %1 bis %2 : %1")
                          .arg(row, QString::number(10 * (r + 1))));
        childPanel_.DivisionRow[static_cast<std::size_t>(r)] = b;
    }
}

void TForm1::labelChildRows() {
    // The rows above are the Malaufgaben's, now that there are other kinds.
    for (int r = 0; r < 10; ++r)
        w_.CheckBox[static_cast<std::size_t>(r)]->setAccessibleName(
            QString::fromStdString(profiles::timesRowName(r + 1).spoken));
}

void TForm1::renderChildPanel() {
    if (childPanel_.Calm == nullptr) return;
    // On top of the start screen, which a child's window draws after these.
    const bool open = ChildPanel.Calm.visible;
    if (open && !childPanel_.Plate->isVisible()) childPanel_.Plate->raise();
    childPanel_.Plate->setVisible(open);
    childPanel_.RowsCaption->setVisible(open);
    auto draw = [open](QCheckBox* box, const CheckBox& model) {
        box->setChecked(model.checked);
        if (open && !box->isVisible()) box->raise();
        box->setVisible(model.visible);
    };
    for (std::size_t k = 0; k < 3; ++k)
        draw(childPanel_.Kind[k], ChildPanel.Kind[k]);
    draw(childPanel_.DivisionFollows, ChildPanel.DivisionFollows);
    for (std::size_t r = 0; r < 10; ++r)
        draw(childPanel_.DivisionRow[r], ChildPanel.DivisionRow[r]);
    draw(childPanel_.Calm, ChildPanel.Calm);
}

void TForm1::pullChildPanel() {
    if (childPanel_.Calm == nullptr) return;
    for (std::size_t k = 0; k < 3; ++k)
        ChildPanel.Kind[k].checked = childPanel_.Kind[k]->isChecked();
    ChildPanel.DivisionFollows.checked = childPanel_.DivisionFollows->isChecked();
    for (std::size_t r = 0; r < 10; ++r)
        ChildPanel.DivisionRow[r].checked = childPanel_.DivisionRow[r]->isChecked();
    ChildPanel.Calm.checked = childPanel_.Calm->isChecked();
}

} // namespace kalumo::ui
