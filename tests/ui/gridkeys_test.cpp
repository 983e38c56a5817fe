// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The grids by keyboard, as a blind child reads them: every cell of every
// kind reached with the arrow keys and said with its state, the edges, a
// row and a column whole, the focused cell framed for a seeing child, and
// the grids' place in the Tab order of the start screen and the result page.

#include "answerlog.h"
#include "childview.h"
#include "factgrid.h"
#include "facts.h"
#include "formfixture.h"
#include "kinds.h"
#include "kindsfile.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

namespace kalumo {
namespace {

using ui::GridPlace;

// The fact drawn in a cell, worked out apart from the grid: row a and
// column b hold a · b; a division the row of its divisor and the column of
// its quotient; of the facts with 0, row 1 holds 0 · b, row 2 b · 0 and
// row 3 0 : b. Nothing where no fact is.
std::optional<Fact> factIn(Kind kind, GridPlace p) {
    const int r = p.row, c = p.column;
    std::optional<Operation> o;
    switch (kind) {
    case Kind::Times:
        if (r >= 1 && r <= 10 && c >= 1 && c <= 10)
            o = Operation{r, Operation::Op::Times, c, r * c};
        break;
    case Kind::Division:
        if (r >= 1 && r <= 10 && c >= 1 && c <= 10)
            o = Operation{r * c, Operation::Op::Divided, r, c};
        break;
    case Kind::Zero:
        if (c < 0 || c > 10) break;
        if (r == 1) o = Operation{0, Operation::Op::Times, c, 0};
        if (r == 2 && c >= 1) o = Operation{c, Operation::Op::Times, 0, 0};
        if (r == 3 && c >= 1) o = Operation{0, Operation::Op::Divided, c, 0};
        break;
    }
    if (!o) return std::nullopt;
    const auto fact = factOf(*o);
    if (!fact || fact->kind != kind) return std::nullopt;
    return fact;
}

// What the cell's fact says, in the child's words, apart from the grid.
QString wordsOf(Kind kind, GridPlace p) {
    const int r = p.row, c = p.column;
    switch (kind) {
    case Kind::Times:
        return QStringLiteral("%1 mal %2").arg(r).arg(c);
    case Kind::Division:
        return QStringLiteral("%1 geteilt durch %2").arg(r * c).arg(r);
    case Kind::Zero:
        break;
    }
    return r == 1   ? QStringLiteral("0 mal %1").arg(c)
           : r == 2 ? QStringLiteral("%1 mal 0").arg(c)
                    : QStringLiteral("0 geteilt durch %1").arg(c);
}

// 0 neither, 1 on the way, 2 known, for each fact of a kind.
void setState(report::Progress& p, const Fact& fact, int state) {
    const auto at = static_cast<std::size_t>(fact.line);
    switch (fact.kind) {
    case Kind::Times:
        p.known[at] = state == 2;
        p.onTheWay[at] = state == 1;
        break;
    case Kind::Division:
        p.divisionKnown[at] = state == 2;
        p.divisionOnTheWay[at] = state == 1;
        break;
    case Kind::Zero:
        p.zeroKnown[at] = state == 2;
        p.zeroOnTheWay[at] = state == 1;
        break;
    }
}

const char* const kStateWords[] = {"noch nicht sicher", "auf dem Weg", "sicher"};

// A grid of its own with the focus, what it says kept.
struct GridAtHand {
    QWidget window;
    ui::FactGrid* grid;
    QStringList said;

    explicit GridAtHand(Kind kind) {
        window.resize(400, 400);
        grid = new ui::FactGrid(&window, kind);
        grid->setGeometry(10, 10, kind == Kind::Zero ? 370 : 340, kind == Kind::Zero ? 110 : 340);
        grid->setSay([this](const QString& s) { said << s; });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
    }
    // The key, and what it made the grid say.
    QString press(Qt::Key key) {
        said.clear();
        QTest::keyClick(grid, key);
        return said.size() == 1 ? said.front() : QStringLiteral("<%1 said>").arg(said.size());
    }
    // From the top left by keys alone: right along the first row, then down.
    void goTo(GridPlace p) {
        for (int i = 0; i < 12; ++i) {
            press(Qt::Key_Up);
            press(Qt::Key_Left);
        }
        for (int c = grid->current().column; c < p.column; ++c)
            press(Qt::Key_Right);
        for (int r = 1; r < p.row; ++r)
            press(Qt::Key_Down);
    }
};

// Every cell of every kind, reached with the arrow keys from the top left,
// is the fact drawn there and said with its state, in each of the three
// states: a cell whose words or state came from another fact shows.
TEST(GridKeysTest, EveryCellOfEveryKindIsSaidWithItsStateAsTheKeysReachIt) {
    for (const Kind kind : kKinds)
        for (int shift = 0; shift < 3; ++shift) {
            SCOPED_TRACE(std::string(kindTitle(kind)) + " shift " + std::to_string(shift));
            GridAtHand at(kind);
            report::Progress p;
            std::map<int, int> stateOf;
            for (int line = 0; line < factCount(kind); ++line) {
                stateOf[line] = (line + shift) % 3;
                setState(p, {kind, line}, stateOf[line]);
            }
            at.grid->setProgress(p);
            ASSERT_EQ(at.grid->current(), (GridPlace{1, kind == Kind::Zero ? 0 : 1}));
            int cells = 0;
            for (int row = 1; row <= 10; ++row)
                for (int column = 0; column <= 10; ++column) {
                    const auto fact = factIn(kind, {row, column});
                    if (!fact) continue;
                    SCOPED_TRACE(wordsOf(kind, {row, column}).toStdString());
                    ++cells;
                    at.goTo({row, column});
                    ASSERT_EQ(at.grid->current(), (GridPlace{row, column}));
                    // The same cell said again by a step away and back, or
                    // by a step at the edge.
                    const QString heard = column < 10
                                              ? (at.press(Qt::Key_Right), at.press(Qt::Key_Left))
                                              : at.press(Qt::Key_Right);
                    EXPECT_EQ(heard, wordsOf(kind, {row, column}) + ", " +
                                         kStateWords[stateOf[fact->line]]);
                    EXPECT_EQ(at.grid->cell(at.grid->current()), at.grid->cellOf(fact->line))
                        << "said where it is drawn";
                }
            EXPECT_EQ(cells, factCount(kind));
        }
}

// At an edge, or where the block of the facts with 0 has no cell, the
// keys stay on the cell and say it again.
TEST(GridKeysTest, TheKeysStopAtTheEdgesAndSayTheCellAgain) {
    const struct {
        Kind kind;
        GridPlace from;
        Qt::Key key;
        GridPlace to;
    } cases[] = {
        {Kind::Times, {1, 1}, Qt::Key_Up, {1, 1}},
        {Kind::Times, {1, 1}, Qt::Key_Left, {1, 1}},
        {Kind::Times, {1, 10}, Qt::Key_Right, {1, 10}},
        {Kind::Times, {10, 1}, Qt::Key_Down, {10, 1}},
        {Kind::Times, {10, 10}, Qt::Key_Down, {10, 10}},
        {Kind::Times, {10, 10}, Qt::Key_Right, {10, 10}},
        {Kind::Times, {5, 5}, Qt::Key_Right, {5, 6}},
        {Kind::Times, {5, 6}, Qt::Key_Down, {6, 6}},
        {Kind::Division, {1, 1}, Qt::Key_Up, {1, 1}},
        {Kind::Division, {10, 10}, Qt::Key_Right, {10, 10}},
        {Kind::Division, {9, 10}, Qt::Key_Down, {10, 10}},
        {Kind::Zero, {1, 0}, Qt::Key_Left, {1, 0}},
        {Kind::Zero, {1, 0}, Qt::Key_Up, {1, 0}},
        {Kind::Zero, {1, 0}, Qt::Key_Down, {1, 0}}, // no 0 · 0 below it
        {Kind::Zero, {1, 1}, Qt::Key_Left, {1, 0}},
        {Kind::Zero, {2, 1}, Qt::Key_Left, {2, 1}},
        {Kind::Zero, {3, 1}, Qt::Key_Left, {3, 1}},
        {Kind::Zero, {2, 1}, Qt::Key_Up, {1, 1}},
        {Kind::Zero, {3, 10}, Qt::Key_Down, {3, 10}},
        {Kind::Zero, {3, 10}, Qt::Key_Right, {3, 10}},
        {Kind::Zero, {1, 10}, Qt::Key_Up, {1, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wordsOf(c.kind, c.from).toStdString() + " key " + std::to_string(c.key));
        GridAtHand at(c.kind);
        at.goTo(c.from);
        ASSERT_EQ(at.grid->current(), c.from);
        EXPECT_EQ(at.press(c.key), wordsOf(c.kind, c.to) + ", noch nicht sicher");
        EXPECT_EQ(at.grid->current(), c.to);
    }
    // Other keys go on to the window and say nothing.
    GridAtHand at(Kind::Times);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_5, Qt::Key_Shift}) {
        EXPECT_EQ(at.press(key), "<0 said>") << key;
        EXPECT_EQ(at.grid->current(), (GridPlace{1, 1}));
    }
}

// A click frames the cell it hits and says it, as the keys would; a click
// on the numbers or the plate leaves the cell where it was.
TEST(GridKeysTest, AClickFramesTheCellItHits) {
    for (const Kind kind : kKinds) {
        SCOPED_TRACE(kindTitle(kind));
        GridAtHand at(kind);
        for (int row = 1; row <= 10; ++row)
            for (int column = 0; column <= 10; ++column) {
                if (!factIn(kind, {row, column})) continue;
                at.said.clear();
                QTest::mouseClick(at.grid, Qt::LeftButton, Qt::NoModifier,
                                  at.grid->cell(GridPlace{row, column}).center().toPoint());
                EXPECT_EQ(at.grid->current(), (GridPlace{row, column}));
                EXPECT_EQ(at.said,
                          QStringList{wordsOf(kind, {row, column}) + ", noch nicht sicher"});
            }
        at.said.clear();
        for (const QRectF& r : {at.grid->rowNumber(2), at.grid->columnNumber(3)})
            QTest::mouseClick(at.grid, Qt::LeftButton, Qt::NoModifier, r.center().toPoint());
        QTest::mouseClick(at.grid, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        EXPECT_EQ(at.grid->current(), (GridPlace{kind == Kind::Zero ? 3 : 10, 10}));
        EXPECT_TRUE(at.said.isEmpty());
    }
}

// Home says the cell's row whole, End its column: by its ends where it is
// long, listed where it is short, then what of it is known and on the way.
TEST(GridKeysTest, HomeSaysTheRowAndEndTheColumnWhole) {
    const auto times = [](int a, int b) { return *factIn(Kind::Times, {a, b}); };
    const auto division = [](int divisor, int quotient) {
        return *factIn(Kind::Division, {divisor, quotient});
    };
    const auto zero = [](int row, int column) { return *factIn(Kind::Zero, {row, column}); };
    struct Case {
        Kind kind;
        GridPlace at;
        std::vector<Fact> known, onTheWay;
        const char* row;
        const char* column;
    };
    std::vector<Fact> row3;
    for (int b = 1; b <= 10; ++b)
        row3.push_back(times(3, b));
    const Case cases[] = {
        {Kind::Times,
         {7, 8},
         {times(7, 2), times(7, 5)},
         {times(7, 8)},
         "7 mal 1 bis 7 mal 10. Sicher 7 mal 2 und 7 mal 5. Auf dem Weg 7 mal 8.",
         "1 mal 8 bis 10 mal 8. Auf dem Weg 7 mal 8."},
        {Kind::Times,
         {1, 1},
         {},
         {},
         "1 mal 1 bis 1 mal 10. Noch keine sicher.",
         "1 mal 1 bis 10 mal 1. Noch keine sicher."},
        {Kind::Times,
         {3, 10},
         row3,
         {times(4, 10)},
         "3 mal 1 bis 3 mal 10. Alle sicher.",
         "1 mal 10 bis 10 mal 10. Sicher 3 mal 10. Auf dem Weg 4 mal 10."},
        {Kind::Times,
         {10, 4},
         {times(10, 1), times(10, 2), times(10, 3)},
         {times(2, 4)},
         "10 mal 1 bis 10 mal 10. Sicher 10 mal 1, 10 mal 2 und 10 mal 3.",
         "1 mal 4 bis 10 mal 4. Auf dem Weg 2 mal 4."},
        {Kind::Division,
         {7, 8},
         {division(7, 8)},
         {division(7, 1), division(2, 8)},
         "7 geteilt durch 7 bis 70 geteilt durch 7. Sicher 56 geteilt durch 7. Auf dem Weg 7 "
         "geteilt durch 7.",
         "8 geteilt durch 1 bis 80 geteilt durch 10. Sicher 56 geteilt durch 7. Auf dem Weg 16 "
         "geteilt durch 2."},
        {Kind::Zero,
         {1, 0},
         {zero(1, 0)},
         {},
         "0 mal 0 bis 0 mal 10. Sicher 0 mal 0.",
         "0 mal 0. Alle sicher."},
        {Kind::Zero,
         {2, 7},
         {zero(1, 7)},
         {zero(3, 7), zero(2, 1)},
         "1 mal 0 bis 10 mal 0. Auf dem Weg 1 mal 0.",
         "0 mal 7, 7 mal 0 und 0 geteilt durch 7. Sicher 0 mal 7. Auf dem Weg 0 geteilt durch 7."},
        {Kind::Zero,
         {3, 1},
         {},
         {},
         "0 geteilt durch 1 bis 0 geteilt durch 10. Noch keine sicher.",
         "0 mal 1, 1 mal 0 und 0 geteilt durch 1. Noch keine sicher."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        GridAtHand at(c.kind);
        report::Progress p;
        for (const Fact& f : c.known)
            setState(p, f, 2);
        for (const Fact& f : c.onTheWay)
            setState(p, f, 1);
        at.grid->setProgress(p);
        at.goTo(c.at);
        EXPECT_EQ(at.press(Qt::Key_Home), c.row);
        EXPECT_EQ(at.press(Qt::Key_End), c.column);
        EXPECT_EQ(at.grid->current(), c.at) << "the cell stays";
    }
}

// Every row and column of every kind, all its facts in one state: named by
// its first and last cell (or all of a short one), and the state said of it
// whole; nothing a synthesizer reads out as a word.
TEST(GridKeysTest, EveryRowAndColumnIsSaidByItsEnds) {
    for (const Kind kind : kKinds)
        for (int state = 0; state < 3; ++state) {
            SCOPED_TRACE(std::string(kindTitle(kind)) + " " + kStateWords[state]);
            GridAtHand at(kind);
            report::Progress p;
            for (int line = 0; line < factCount(kind); ++line)
                setState(p, {kind, line}, state);
            at.grid->setProgress(p);
            for (int row = 1; row <= 10; ++row)
                for (int column = 0; column <= 10; ++column) {
                    if (!factIn(kind, {row, column})) continue;
                    at.goTo({row, column});
                    for (const bool isRow : {true, false}) {
                        std::vector<GridPlace> line;
                        for (int i = 0; i <= 10; ++i)
                            if (const GridPlace q =
                                    isRow ? GridPlace{row, i} : GridPlace{i, column};
                                factIn(kind, q))
                                line.push_back(q);
                        QStringList words;
                        for (const GridPlace q : line)
                            words << wordsOf(kind, q);
                        // "a, b und c"
                        const QString all = words.size() == 1
                                                ? words.front()
                                                : words.mid(0, words.size() - 1).join(", ") +
                                                      " und " + words.back();
                        const QString named =
                            words.size() > 3 ? words.front() + " bis " + words.back() : all;
                        const QString expected =
                            named + "." +
                            (state == 2   ? QStringLiteral(" Alle sicher.")
                             : state == 1 ? " Auf dem Weg " + all + "."
                                          : QStringLiteral(" Noch keine sicher."));
                        const QString heard = at.press(isRow ? Qt::Key_Home : Qt::Key_End);
                        EXPECT_EQ(heard, expected);
                        for (const QChar ch : QStringLiteral(":;/()-–"))
                            EXPECT_FALSE(heard.contains(ch));
                    }
                }
        }
}

// The focused cell is framed, black outside and white inside, where it is
// drawn, at every size the windows give; without the focus no frame.
TEST(GridKeysTest, TheFocusedCellIsFramedWhereItIsDrawn) {
    for (const Kind kind : kKinds)
        for (const int side : {124, 170, 340}) {
            SCOPED_TRACE(std::string(kindTitle(kind)) + " " + std::to_string(side));
            GridAtHand at(kind);
            at.grid->resize(side, kind == Kind::Zero
                                      ? static_cast<int>(side / ui::FactGrid::aspect(kind))
                                      : side);
            report::Progress p;
            for (int line = 0; line < factCount(kind); ++line)
                setState(p, {kind, line}, 2); // dark cells: the white ring shows
            at.grid->setProgress(p);
            at.goTo({2, 3});
            // Along a line a third down the cell, clear of its tick, from
            // the left neighbour in: black, then white, then the cell's green.
            const auto frameAt = [&](GridPlace place) {
                const QImage image = at.grid->grab().toImage();
                const QRectF c = at.grid->cell(place);
                const int y = static_cast<int>(c.top() + 0.35 * c.height());
                int seen = 0;
                const QRgb order[] = {0x000000, 0xffffff, ui::gridcolours::kKnown};
                for (int x = static_cast<int>(c.left() - 0.3 * c.width());
                     x <= static_cast<int>(c.center().x()) && seen < 3; ++x)
                    if ((image.pixel(x, y) & 0xffffff) == order[seen]) ++seen;
                return seen == 3;
            };
            ASSERT_TRUE(at.grid->hasFocus());
            EXPECT_TRUE(frameAt({2, 3}));
            EXPECT_FALSE(frameAt({2, 4}));
            at.press(Qt::Key_Right);
            EXPECT_TRUE(frameAt({2, 4})) << "the frame follows the keys";
            EXPECT_FALSE(frameAt({2, 3}));
            at.grid->clearFocus();
            EXPECT_FALSE(frameAt({2, 4})) << "no frame without the focus";
        }
}

// The start screen: "Spiel starten" keeps the first focus; Tab goes from
// it over the buttons into the grids as they stand from the left and back;
// a grid is entered named by its summary, and what its keys reach is
// announced in the window. The result page: "Weiter" first after the page,
// then its grids.
class GridTabOrderTest : public test::FormFixture {
protected:
    QWidget* tab(bool back = false) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
        return QApplication::focusWidget();
    }
    QString announced() const {
        for (QWidget* a : form->findChildren<QWidget*>(QStringLiteral("announcement")))
            if (a->isVisible()) return a->accessibleName();
        return {};
    }
};

TEST_F(GridTabOrderTest, TheGridsFollowTheButtonsAndWeiter) {
    std::string log = std::string(kAnswerLogHeader) + "\n";
    for (const char* day : {"20", "22"})
        log += std::string("2004-06-") + day +
               "T09:14:03+02:00;56;7;8;richtig;nein;400;1200;0;geteilt\n";
    dir.write(std::string(kAnswerLogFile), log);
    dir.write(kKindsFile, "mal\r\ngeteilt 7\r\nnull\r\n");
    open(test::settingsLines(60, 20, 1, 2, {7}), std::vector<std::string>(100, "0"), true);
    const auto& c = form->childWidgets();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return c.divisionGrid->progress().knownCount(Kind::Division) == 1; }, 30000));
    EXPECT_EQ(QApplication::focusWidget(), w().Button2);
    const QList<QWidget*> order{w().Button1, w().Button4, c.divisionGrid,
                                c.zeroGrid,  c.grid,      w().Button2};
    for (QWidget* next : order)
        EXPECT_EQ(tab(), next) << next->accessibleName().toStdString();
    for (qsizetype i = order.size() - 2; i >= 0; --i)
        EXPECT_EQ(tab(true), order[i]) << order[i]->accessibleName().toStdString();
    while (QApplication::focusWidget() != c.divisionGrid)
        tab();
    EXPECT_EQ(c.divisionGrid->accessibleName(),
              "Geteiltaufgaben. 1 von 100 sicher, 0 auf dem Weg.");
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(c.divisionGrid, Qt::Key_Down);
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(c.divisionGrid, Qt::Key_Right);
    EXPECT_EQ(announced(), "56 geteilt durch 7, sicher");
    if (const char* shots = std::getenv("KALUMO_SHOTS"))
        for (const int scale : {1, 2}) {
            form->resize(688 * scale, 446 * scale);
            form->grab().save(QString::fromUtf8(shots) +
                              QStringLiteral("/grid-keys-start-focus-%1x.png").arg(scale));
        }
    QTest::keyClick(c.divisionGrid, Qt::Key_Home);
    EXPECT_EQ(announced(), "7 geteilt durch 7 bis 70 geteilt durch 7. Sicher 56 geteilt durch 7.");

    // A game of the Malaufgaben's 7-row, to its result.
    QTest::keyClick(w().Button2, Qt::Key_Return);
    for (int i = 0; i < 600 && !form->Result.visible; ++i)
        tick();
    ASSERT_TRUE(form->Result.visible);
    ui::ResultPage* page = c.result;
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->grids()[1]->isVisible(); }, 30000));
    EXPECT_EQ(QApplication::focusWidget(), page);
    EXPECT_EQ(tab(), page->weiter());
    for (ui::FactGrid* grid : page->grids())
        EXPECT_EQ(tab(), grid) << kindTitle(grid->kind());
    ui::FactGrid* zero = page->grids()[2];
    QTest::keyClick(zero, Qt::Key_Right);
    EXPECT_EQ(announced(), "0 mal 1, noch nicht sicher");
}

} // namespace
} // namespace kalumo
