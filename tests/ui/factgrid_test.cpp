// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "answerlog.h"
#include "childview.h"
#include "factgrid.h"
#include "facts.h"
#include "formfixture.h"
#include "style.h"
#include "termlines.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace kalumo {
namespace {

// WCAG's relative luminance and the contrast of two colours.
double luminance(QRgb c) {
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What is drawn inside a rectangle of the picture: its most common colour
// (a cell's fill, a number's background), and the box of the pixels that
// differ from it by at least 2 : 1 (a mark, a number), with their colours.
struct Look {
    QRgb fill = 0;
    QRect ink;
    std::map<QRgb, int> inkColours;
};
Look look(const QImage& image, const QRect& r, double inkContrast = 2) {
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) & 0xffffff];
    Look l;
    l.fill = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                 return a.second < b.second;
             })->first;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y) & 0xffffff;
            if (contrast(c, l.fill) < inkContrast) continue;
            l.ink = l.ink.united(QRect(x, y, 1, 1));
            ++l.inkColours[c];
        }
    return l;
}

// The pixels wholly inside a cell or a number's place, a cell's line left out.
QRect inside(const QRectF& cell) {
    return {QPoint(static_cast<int>(std::ceil(cell.left())) + 1,
                   static_cast<int>(std::ceil(cell.top())) + 1),
            QPoint(static_cast<int>(std::floor(cell.right())) - 2,
                   static_cast<int>(std::floor(cell.bottom())) - 2)};
}

// 3 · 4 is known and 4 · 3 on the way: a grid with its factors the wrong way
// round draws each where the other belongs.
report::Progress someProgress() {
    report::Progress p;
    for (auto [a, b] : {std::pair{3, 4}, {1, 10}, {10, 1}, {7, 7}, {9, 6}})
        p.known[static_cast<std::size_t>(factIndex(a, b))] = true;
    for (auto [a, b] : {std::pair{4, 3}, {10, 10}, {5, 6}})
        p.onTheWay[static_cast<std::size_t>(factIndex(a, b))] = true;
    return p;
}

// The grid as a child sees it, on the start screen's teal and on the
// result's white plate, at the two designed sizes and grown: numbers 1 to 10
// along the left (the first factor) and the top (the second), a tick on a
// dark cell where a fact is known, a dot on a mid cell where it is on the
// way, and the three fills at 3 : 1 or more from each other.
// With KALUMO_SHOTS naming a folder, each picture is saved there.
TEST(FactGridTest, AChildReadsNumbersTicksAndDotsApart) {
    const report::Progress progress = someProgress();
    for (const QRgb surface : {QRgb(0x008080), ui::childcolours::kPlate})
        for (const int side : {124, 170, 340}) {
            SCOPED_TRACE(QString("on %1, %2 px").arg(surface, 6, 16).arg(side).toStdString());
            QWidget back;
            QPalette palette = back.palette();
            palette.setColor(QPalette::Window, QColor::fromRgb(surface));
            back.setPalette(palette);
            back.setAutoFillBackground(true);
            back.resize(side, side);
            ui::FactGrid grid(&back);
            grid.resize(side, side);
            grid.setProgress(progress);
            const QImage image = back.grab().toImage();
            if (const char* shots = std::getenv("KALUMO_SHOTS"))
                image.save(QString::fromStdString(
                    (std::filesystem::path(shots) /
                     ("grid-" + std::to_string(surface) + "-" + std::to_string(side) + ".png"))
                        .string()));

            // Each cell's fill tells its kind; its mark tells it once more.
            std::map<int, QRgb> fills; // 0 empty, 1 on the way, 2 known
            for (int i = 0; i < kFacts; ++i) {
                const auto [a, b] = factors(i);
                const auto at = static_cast<std::size_t>(i);
                const int kind = progress.known[at] ? 2 : progress.onTheWay[at] ? 1 : 0;
                const QRectF cell = grid.cell(a, b);
                const Look l = look(image, inside(cell));
                SCOPED_TRACE(QString("%1 · %2").arg(a).arg(b).toStdString());
                if (!fills.count(kind)) fills[kind] = l.fill;
                EXPECT_EQ(l.fill, fills[kind]) << "every cell of a kind alike";
                if (kind == 0) {
                    EXPECT_TRUE(l.ink.isEmpty()) << "nothing in an empty cell";
                } else if (kind == 2) {
                    // A tick: from the left half to the right and from the
                    // middle up to the top quarter, not a dot in the centre.
                    ASSERT_FALSE(l.ink.isEmpty()) << "no tick";
                    EXPECT_LT(l.ink.left(), cell.center().x() - cell.width() * 0.15);
                    EXPECT_GT(l.ink.right(), cell.center().x() + cell.width() * 0.15);
                    EXPECT_LT(l.ink.top(), cell.top() + cell.height() * 0.4);
                    EXPECT_GT(l.ink.bottom(), cell.center().y() + cell.height() * 0.1);
                    EXPECT_GE(contrast(l.inkColours.rbegin()->first, l.fill), 2);
                } else {
                    // A dot: round and in the middle.
                    ASSERT_FALSE(l.ink.isEmpty()) << "no dot";
                    EXPECT_LT(l.ink.width(), cell.width() * 0.6);
                    const double off = std::max(1.5, cell.width() / 10);
                    EXPECT_NEAR(l.ink.center().x(), cell.center().x(), off);
                    EXPECT_NEAR(l.ink.center().y(), cell.center().y(), off);
                    EXPECT_LE(std::abs(l.ink.width() - l.ink.height()), 1);
                }
            }
            ASSERT_EQ(fills.size(), 3u);
            EXPECT_GE(contrast(fills[1], fills[0]), 3) << "on the way against empty";
            EXPECT_GE(contrast(fills[2], fills[0]), 3) << "known against empty";
            EXPECT_GE(contrast(fills[2], fills[1]), 3) << "known against on the way";

            // The numbers: each in its row's or column's band, readable on
            // its own plate, the same size at both sides, "10" the widest.
            std::map<int, QSize> rowInk, columnInk;
            for (int n = 1; n <= 10; ++n) {
                SCOPED_TRACE(n);
                // Antialiased edges left out: the numbers' own pixels.
                const Look row = look(image, inside(grid.rowNumber(n)), 3);
                const Look column = look(image, inside(grid.columnNumber(n)), 3);
                ASSERT_FALSE(row.ink.isEmpty()) << "no number at the row";
                ASSERT_FALSE(column.ink.isEmpty()) << "no number at the column";
                EXPECT_EQ(row.fill, ui::gridcolours::kPlate) << "on the grid's own plate";
                const QRectF rowBand = grid.cell(n, 1), columnBand = grid.cell(1, n);
                EXPECT_NEAR(row.ink.center().y(), rowBand.center().y(), rowBand.height() / 4);
                EXPECT_NEAR(column.ink.center().x(), columnBand.center().x(),
                            columnBand.width() / 4);
                EXPECT_LT(row.ink.right(), grid.cell(n, 1).left()) << "beside the row";
                EXPECT_LT(column.ink.bottom(), grid.cell(1, n).top()) << "above the column";
                EXPECT_GE(contrast(std::max_element(row.inkColours.begin(), row.inkColours.end(),
                                                    [&](auto& a, auto& b) {
                                                        return contrast(a.first, row.fill) <
                                                               contrast(b.first, row.fill);
                                                    })
                                       ->first,
                                   row.fill),
                          4.5);
                EXPECT_LE(std::abs(row.ink.width() - column.ink.width()), 1);
                EXPECT_LE(std::abs(row.ink.height() - column.ink.height()), 1);
                rowInk[n] = row.ink.size();
                columnInk[n] = column.ink.size();
            }
            for (int n = 1; n < 10; ++n) {
                EXPECT_GT(rowInk[10].width(), rowInk[n].width() * 3 / 2) << n;
                EXPECT_GT(columnInk[10].width(), columnInk[n].width() * 3 / 2) << n;
            }
        }
}

// A screen reader hears what the grid shows: the counts, which factor runs
// down and which across, and what the marks mean; the start button only
// the counts.
class FactGridInWindowTest : public test::FormFixture {};

TEST_F(FactGridInWindowTest, TheStartScreenHasRoomForTheGridAndSaysItsCounts) {
    // 3 · 4 right and quick on two days, 4 · 3 on one.
    std::string answers = std::string(kAnswerLogHeader) + "\n";
    for (const char* line : {"2004-06-20T09:14:03+02:00;3;4;12", "2004-06-23T09:14:03+02:00;3;4;12",
                             "2004-06-23T09:15:03+02:00;4;3;12"})
        answers += std::string(line) + ";richtig;nein;400;1200\n";
    dir.write(std::string(kAnswerLogFile), answers);
    open(test::settingsLines(30, 20, 1, 2, {3}), std::vector<std::string>(100, "5"), true);
    const auto& c = form->childWidgets();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.grid->progress().knownCount() == 1; }, 30000));
    EXPECT_TRUE(c.grid->progress().known[factIndex(3, 4)]);
    EXPECT_TRUE(c.grid->progress().onTheWay[factIndex(4, 3)]);
    EXPECT_EQ(c.grid->accessibleName(), "Malaufgaben. 1 von 100 sicher, 1 auf dem Weg.");
    EXPECT_EQ(c.grid->accessibleDescription(),
              "Zeilen erster Faktor 1 bis 10, Spalten zweiter Faktor 1 bis 10. Ein Haken heißt "
              "sicher, ein Punkt auf dem Weg. Die Pfeiltasten gehen von Aufgabe zu Aufgabe, Pos1 "
              "sagt die ganze Zeile, Ende die ganze Spalte.");
    EXPECT_TRUE(w().Button2->accessibleDescription().endsWith(
        "Malaufgaben. 1 von 100 sicher, 1 auf dem Weg."))
        << w().Button2->accessibleDescription().toStdString();
    EXPECT_TRUE(c.divisionGrid->isHidden()) << "no division grid without division";

    // Beside every control of the start screen and of the settings there,
    // at the designed size and grown.
    const QList<const QWidget*> others{
        w().lfa1,        w().lfa2,        w().Label1,      w().Edit1,       w().Button1,
        w().Button2,     w().Button4,     w().Edit2,       w().Label13,     w().Label14,
        w().Label15,     w().Label16,     w().Label17,     w().Button5,     w().Button6,
        w().SpinEdit[0], w().SpinEdit[1], w().SpinEdit[2], w().SpinEdit[3], c.greeting,
        c.lastGame};
    for (const QSize size : {QSize(688, 446), QSize(2 * 688, 2 * 446)}) {
        form->resize(size);
        ASSERT_TRUE(shown(c.grid) && shown(c.gridCaption));
        EXPECT_GE(c.grid->width(), 120 * size.width() / 688);
        for (const QWidget* part :
             {static_cast<const QWidget*>(c.grid), static_cast<const QWidget*>(c.gridCaption)}) {
            EXPECT_TRUE(form->rect().contains(part->geometry()));
            for (const QWidget* other : others)
                EXPECT_FALSE(showsWith(size, other) &&
                             part->geometry().intersects(other->geometry()))
                    << other->accessibleName().toStdString() << " at " << size.width();
        }
        EXPECT_FALSE(c.grid->geometry().intersects(c.gridCaption->geometry()));
    }
    if (const char* shots = std::getenv("KALUMO_SHOTS"))
        form->grab().save(QString::fromStdString(
            (std::filesystem::path(shots) / "start-screen-2x.png").string()));
}

// A child who practised division sees its grid left of the other on the
// start screen, beside every control there, and hears its counts.
TEST_F(FactGridInWindowTest, TheStartScreenShowsTheDivisionGridToAChildWhoPractisedIt) {
    std::string answers = std::string(kAnswerLogHeader) + "\n";
    for (const char* day : {"2004-06-20", "2004-06-23"})
        answers += std::string(day) + "T09:14:03+02:00;42;7;6;richtig;nein;400;1200;0;geteilt\n";
    dir.write(std::string(kAnswerLogFile), answers);
    dir.write("geteilt.lrn", test::crlf(std::vector<std::string>(100, "0")));
    open(test::settingsLines(30, 20, 1, 2, {7}), std::vector<std::string>(100, "5"), true);
    const auto& c = form->childWidgets();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return c.divisionGrid->progress().divisionKnownCount() == 1; }, 30000));
    EXPECT_TRUE(c.divisionGrid->progress().divisionKnown[factIndex(6, 7)]);
    EXPECT_TRUE(w().Button2->accessibleDescription().endsWith(
        "Geteiltaufgaben. 1 von 100 sicher, 0 auf dem Weg. Malaufgaben. 0 von 100 sicher, 0 auf "
        "dem Weg."))
        << w().Button2->accessibleDescription().toStdString();
    const QList<const QWidget*> others{
        w().lfa1,        w().lfa2,        w().Label1,      w().Edit1,       w().Button1,
        w().Button2,     w().Button4,     w().Edit2,       w().Label13,     w().Label14,
        w().Label15,     w().Label16,     w().Label17,     w().Button5,     w().Button6,
        w().SpinEdit[0], w().SpinEdit[1], w().SpinEdit[2], w().SpinEdit[3], c.greeting,
        c.lastGame,      c.grid,          c.gridCaption};
    for (const QSize size : {QSize(688, 446), QSize(2 * 688, 2 * 446)}) {
        form->resize(size);
        ASSERT_TRUE(shown(c.divisionGrid) && shown(c.divisionCaption));
        EXPECT_EQ(c.divisionGrid->size(), c.grid->size());
        for (const QWidget* part : {static_cast<const QWidget*>(c.divisionGrid),
                                    static_cast<const QWidget*>(c.divisionCaption)}) {
            EXPECT_TRUE(form->rect().contains(part->geometry()));
            for (const QWidget* other : others)
                EXPECT_FALSE(showsWith(size, other) &&
                             part->geometry().intersects(other->geometry()))
                    << other->accessibleName().toStdString() << " at " << size.width();
        }
        EXPECT_FALSE(c.divisionGrid->geometry().intersects(c.divisionCaption->geometry()));
    }
    if (const char* shots = std::getenv("KALUMO_SHOTS"))
        form->grab().save(QString::fromStdString(
            (std::filesystem::path(shots) / "start-screen-division-2x.png").string()));
}

// The division grid runs by divisor down and quotient across: 42 : 7 = 6
// (line of 6 · 7) sits in row 7, column 6; 42 : 6 = 7 (line of 7 · 6) in
// row 6, column 7. The multiplication grid of the same progress stays empty,
// and the result page shows the division grid only to a child who
// practised division, and names the newly known facts of every kind.
TEST(FactGridTest, TheDivisionGridRunsByDivisorAndQuotientAndIsShownOnlyWherePractised) {
    report::Progress p;
    p.divisionPractised = true;
    p.divisionKnown[static_cast<std::size_t>(factIndex(6, 7))] = true;
    p.divisionOnTheWay[static_cast<std::size_t>(factIndex(7, 6))] = true;
    QWidget back;
    back.resize(170, 340);
    ui::FactGrid division(&back, Kind::Division);
    division.setGeometry(0, 0, 170, 170);
    division.setProgress(p);
    ui::FactGrid times(&back);
    times.setGeometry(0, 170, 170, 170);
    times.setProgress(p);
    const QImage image = back.grab().toImage();
    using namespace ui::gridcolours;
    for (int row = 1; row <= 10; ++row)
        for (int column = 1; column <= 10; ++column) {
            SCOPED_TRACE(QString("row %1, column %2").arg(row).arg(column).toStdString());
            const QRgb expected = row == 7 && column == 6   ? kKnown
                                  : row == 6 && column == 7 ? kOnTheWay
                                                            : kEmpty;
            EXPECT_EQ(look(image, inside(division.cell(row, column))).fill, expected);
            EXPECT_EQ(look(image, inside(times.cell(row, column).translated(0, 170))).fill, kEmpty);
        }
    EXPECT_EQ(division.summary(), "Geteiltaufgaben. 1 von 100 sicher, 1 auf dem Weg.");
    EXPECT_TRUE(division.accessibleDescription().contains("Zeilen Teiler 1 bis 10"));

    ui::ResultPage page(nullptr);
    page.resize(800, 600);
    page.show();
    // FactGrid has no meta-object of its own: told apart by its C++ type.
    std::vector<ui::FactGrid*> grids;
    for (QWidget* w : page.findChildren<QWidget*>())
        if (auto* g = dynamic_cast<ui::FactGrid*>(w)) grids.push_back(g);
    ASSERT_EQ(grids.size(), 3u);
    const auto shownGrids = [&] {
        return std::count_if(grids.begin(), grids.end(),
                             [](ui::FactGrid* g) { return g->isVisible(); });
    };
    const auto newly = [&] {
        for (QLabel* l : page.findChildren<QLabel*>())
            if (l->text().startsWith("Neu sicher gewusst")) return l->isVisible() ? l->text() : "";
        return QString();
    };
    struct Case {
        bool practised;
        std::vector<int> times, division, zero;
        long shown;
        QString newly;
    };
    const Case cases[] = {
        {false, {factIndex(3, 4)}, {}, {}, 1, "Neu sicher gewusst: 3 · 4."},
        {true, {}, {}, {}, 2, ""},
        {true,
         {factIndex(3, 4)},
         {factIndex(6, 7)},
         {6, 16, 26},
         3, // a newly known fact with 0 brings its block
         "Neu sicher gewusst: 3 · 4, 42 : 7, 0 · 6, 6 · 0 und 0 : 6."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newly.toStdString());
        report::Progress q;
        q.divisionPractised = c.practised;
        q.newlyKnown = c.times;
        q.newlyKnownDivision = c.division;
        q.newlyKnownZero = c.zero;
        page.showGame(60, 3, 0, 0);
        page.showProgress(q);
        EXPECT_EQ(shownGrids(), c.shown);
        // Shown with each fact held on one line.
        EXPECT_EQ(newly(), ui::termsTogether(c.newly));
        const auto labels = page.findChildren<QLabel*>();
        EXPECT_EQ(std::count_if(labels.begin(), labels.end(),
                                [](QLabel* l) {
                                    return l->text().contains(
                                        "\nGeteiltaufgaben: 0 sicher, 0 auf dem Weg.");
                                }),
                  c.practised ? 1 : 0)
            << "the division counts in the key only beside its grid";
    }
    if (const char* shots = std::getenv("KALUMO_SHOTS"))
        page.grab().save(QString::fromStdString(
            (std::filesystem::path(shots) / "result-with-division.png").string()));
}

// Many facts newly known: at the sizes the result page takes in the design
// and filling a school laptop's screen, each fact stays on one line and no
// line runs past the page.
TEST(ResultPageTermsTest, NoNewlyKnownFactBreaksAcrossALine) {
    report::Progress progress;
    for (int a = 1; a <= 10; ++a)
        for (int b : {4, 7, 8})
            progress.newlyKnown.push_back(factIndex(a, b));
    progress.divisionPractised = true;
    progress.zeroPractised = true;
    for (int line : {4, 7, 8, 14, 27, 38, 47, 67, 78, 98})
        progress.newlyKnownDivision.push_back(line);
    for (int line : {0, 6, 16, 26, 30})
        progress.newlyKnownZero.push_back(line);
    for (double scale : {1.0, 1.72}) {
        SCOPED_TRACE(scale);
        ui::ResultPage page(nullptr);
        page.setScale(scale);
        page.resize(static_cast<int>(656 * scale), static_cast<int>(392 * scale));
        page.show();
        page.showGame(60, 20, 3, 1);
        page.showProgress(progress);
        QLabel* newly = nullptr;
        for (QLabel* l : page.findChildren<QLabel*>())
            if (l->text().startsWith("Neu sicher gewusst")) newly = l;
        ASSERT_NE(newly, nullptr);
        QString plain = newly->text();
        plain.replace(QChar(0xa0), u' ');
        EXPECT_EQ(test::brokenTerms(plain, newly).join(u"; ").toStdString(), "")
            << newly->text().toStdString();
        EXPECT_GT(test::linesOf(newly->text(), newly->font(), newly->contentsRect().width()).size(),
                  1u)
            << "long enough to break";
    }
}

} // namespace
} // namespace kalumo
