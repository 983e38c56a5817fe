// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The grids of a child's window for every kind the child practises: named
// by their kinds from the first start, each fact drawn as the report judges
// it, the facts with 0 included, and the result page's newly known facts
// the same as the grids'. A child of the Malaufgaben alone sees what such a
// child always saw.

#include "answerlog.h"
#include "childview.h"
#include "factgrid.h"
#include "facts.h"
#include "formfixture.h"
#include "kinds.h"
#include "kindsfile.h"
#include "spinbox.h"
#include "tempo.h"

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

namespace kalumo {
namespace {

using test::settingsLines;
using Lines = std::vector<std::string>;

// One answer of the log: `day` 2004-06-DD, right or wrong, in `ms`.
std::string answer(int day, const Operation& o, bool right = true, int ms = 1200) {
    const char* op = o.op == Operation::Op::Divided ? "geteilt" : "mal";
    return "2004-06-" + std::to_string(day) + "T09:14:03+02:00;" + std::to_string(o.left) + ";" +
           std::to_string(o.right) + ";" + std::to_string(right ? o.result : o.result + 1) + ";" +
           (right ? "richtig" : "falsch") + ";nein;400;" + std::to_string(ms) + ";0;" + op + "\n";
}

Operation times(int a, int b) {
    return {a, Operation::Op::Times, b, a * b};
}
Operation divided(int a, int b) {
    return {a, Operation::Op::Divided, b, a / b};
}

// Where the grid of a kind draws a fact, worked out apart from the grid:
// a · b in row a, column b; a division in the row of its divisor and the
// column of its result; of the facts with 0, 0 · b in row 1, a · 0 in row 2
// and 0 : b in row 3, each in the column of its other number.
std::pair<int, int> placeOf(const Fact& fact) {
    const Operation o = operationOf(fact);
    switch (fact.kind) {
    case Kind::Times:
        return {o.left, o.right};
    case Kind::Division:
        return {o.right, o.result};
    case Kind::Zero:
        break;
    }
    if (o.op == Operation::Op::Divided) return {3, o.right};
    return o.left == 0 ? std::pair{1, o.right} : std::pair{2, o.left};
}

// A cell's fill, where neither a tick nor a dot reaches at any size: just
// inside its top left and bottom right corners, its lines left out. Two
// colours are a fault.
QRgb fillOf(const QImage& image, const QRectF& cell) {
    const int left = static_cast<int>(std::ceil(cell.left())) + 1;
    const int top = static_cast<int>(std::ceil(cell.top())) + 1;
    const int right = static_cast<int>(std::floor(cell.right())) - 2;
    const int bottom = static_cast<int>(std::floor(cell.bottom())) - 2;
    const QRgb corner = image.pixel(left, top) & 0xffffff;
    return (image.pixel(right, bottom) & 0xffffff) == corner ? corner : 0xff000000;
}

// How many pixels inside a rectangle are of this colour, or with `dark`
// of any colour darker than mid grey (a number's antialiased glyph).
int pixelsOf(const QImage& image, const QRectF& r, QRgb colour, bool dark = false) {
    int n = 0;
    for (int y = static_cast<int>(std::ceil(r.top()));
         y <= static_cast<int>(std::floor(r.bottom())); ++y)
        for (int x = static_cast<int>(std::ceil(r.left()));
             x <= static_cast<int>(std::floor(r.right())); ++x)
            n += dark ? qGray(image.pixel(x, y)) < 128 : (image.pixel(x, y) & 0xffffff) == colour;
    return n;
}

// What a German speech synthesizer would read out as a word.
bool speakable(const QString& text) {
    for (const QChar c : QStringLiteral(":;/()-–—"))
        if (text.contains(c)) return false;
    return !text.isEmpty();
}

// The report's judgement of one fact: 2 known, 1 on the way, 0 neither.
int reportSays(const report::AnswerHistory& h, const Fact& fact) {
    const auto at = static_cast<std::size_t>(fact.line);
    const report::FactTempo& t = fact.kind == Kind::Times      ? h.facts[at]
                                 : fact.kind == Kind::Division ? h.division[at]
                                                               : h.zero[at];
    return t.known() ? 2 : t.onTheWay() ? 1 : 0;
}

int gridSays(const report::Progress& p, const Fact& fact) {
    return p.knownAt(fact.kind, fact.line) ? 2 : p.onTheWayAt(fact.kind, fact.line) ? 1 : 0;
}

QRgb fillFor(int state) {
    using namespace ui::gridcolours;
    return state == 2 ? kKnown : state == 1 ? kOnTheWay : kEmpty;
}

// "Neu sicher gewusst: 3 · 4, 42 : 7 und 0 · 6." as the facts it names.
std::set<std::pair<Kind, int>> namedFacts(QString text) {
    text.replace(QChar(0xa0), u' '); // a fact's no-break spaces
    std::set<std::pair<Kind, int>> facts;
    const QString prefix = QStringLiteral("Neu sicher gewusst: ");
    if (!text.startsWith(prefix)) return facts;
    text =
        text.mid(prefix.size()).chopped(1).replace(QStringLiteral(" und "), QStringLiteral(", "));
    for (const QString& part : text.split(QStringLiteral(", "))) {
        const QStringList t = part.split(u' ');
        if (t.size() != 3) continue;
        const int a = t[0].toInt(), b = t[2].toInt();
        const auto fact = factOf(t[1] == "·" ? times(a, b) : divided(a, b));
        if (fact) facts.insert({fact->kind, fact->line});
    }
    return facts;
}

// The result page's key beside its grids, once the progress is read.
QString resultKey(const ui::ResultPage* page) {
    for (const QLabel* l : page->findChildren<QLabel*>())
        if (l->text().startsWith("Dunkelgrün")) return l->text();
    return {};
}

class KindGridsTest : public test::FormFixture {
protected:
    const ui::ChildWidgets& c() const { return form->childWidgets(); }
    std::tm today() const { return localTime(clock.now()); }
    report::AnswerHistory reportNow() const {
        return report::readAnswers(ChildFolder(dir.path()), today());
    }
    // Every problem answered right at once, until the result shows.
    void playRight() {
        for (int i = 0; i < 600 && !form->Result.visible; ++i) {
            if (shown(w().lfa1) && w().Edit1->isEnabled() && w().Edit1->text().isEmpty() &&
                !shown(w().Label12)) {
                const int a = w().lfa1->text().toInt(), b = w().lfa2->text().toInt();
                type(w().Edit1, QString::number(w().Label2->text() == ":" ? a / b : a * b));
            }
            tick();
        }
        ASSERT_TRUE(form->Result.visible);
    }
    // Each fact of every kind, as the grid shows it now, in progress and in pixels.
    void expectGridsAre(const std::vector<ui::FactGrid*>& grids, const report::AnswerHistory& h) {
        for (ui::FactGrid* grid : grids) {
            SCOPED_TRACE(kindTitle(grid->kind()));
            ASSERT_TRUE(grid->isVisible());
            const QImage image = grid->grab().toImage();
            // Drawn as a grid of the report's judgement alone is drawn, at
            // any size; where cells are large enough to tell, each in its place.
            report::Progress judged;
            const bool cellsTell = grid->cell(1, 1).width() >= 10;
            int counts[3] = {};
            for (int line = 0; line < factCount(grid->kind()); ++line) {
                const Fact fact{grid->kind(), line};
                SCOPED_TRACE(problemText(fact));
                const int says = reportSays(h, fact);
                ++counts[says];
                EXPECT_EQ(gridSays(grid->progress(), fact), says);
                const auto at = static_cast<std::size_t>(line);
                if (grid->kind() == Kind::Zero) {
                    judged.zeroKnown[at] = says == 2;
                    judged.zeroOnTheWay[at] = says == 1;
                } else {
                    const bool times = grid->kind() == Kind::Times;
                    (times ? judged.known : judged.divisionKnown)[at] = says == 2;
                    (times ? judged.onTheWay : judged.divisionOnTheWay)[at] = says == 1;
                }
                const auto [row, column] = placeOf(fact);
                if (cellsTell) {
                    EXPECT_EQ(fillOf(image, grid->cell(row, column)), fillFor(says));
                }
            }
            ui::FactGrid reference(nullptr, grid->kind());
            reference.resize(grid->size());
            reference.setProgress(judged);
            EXPECT_EQ(reference.grab().toImage().convertToFormat(QImage::Format_RGB32),
                      image.convertToFormat(QImage::Format_RGB32))
                << "drawn as the report judges";
            EXPECT_EQ(grid->summary(), QStringLiteral("%1. %2 von %3 sicher, %4 auf dem Weg.")
                                           .arg(QString::fromUtf8(kindTitle(grid->kind())))
                                           .arg(counts[2])
                                           .arg(factCount(grid->kind()))
                                           .arg(counts[1]));
            EXPECT_EQ(grid->accessibleName(), grid->summary());
        }
    }
    void shot(const char* name) {
        if (const char* to = std::getenv("KALUMO_SHOTS"))
            form->grab().save(QString::fromUtf8(to) + "/" + name + ".png");
    }
};

// Before the first game, with no answer log at all: a grid for each kind
// chosen, named by its kind, empty, heard by its kind and counts, and
// beside every control of the start screen and its settings.
TEST_F(KindGridsTest, AChildWithThreeKindsSeesThreeNamedEmptyGridsBeforeTheFirstGame) {
    dir.write(kKindsFile, "mal\r\ngeteilt 7\r\nnull\r\n");
    open(settingsLines(60, 20, 1, 2, {3}), Lines(100, "0"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(c().zeroGrid); }, 30000));
    const struct {
        const ui::FactGrid* grid;
        const QLabel* caption;
        const char* shown;
        const char* heard;
    } kinds[] = {
        {c().grid, c().gridCaption, "Malaufgaben\nschon sicher",
         "Malaufgaben. 0 von 100 sicher, 0 auf dem Weg."},
        {c().divisionGrid, c().divisionCaption, "Geteiltaufgaben\nschon sicher",
         "Geteiltaufgaben. 0 von 100 sicher, 0 auf dem Weg."},
        {c().zeroGrid, c().zeroCaption, "Aufgaben mit 0 schon sicher",
         "Aufgaben mit 0. 0 von 31 sicher, 0 auf dem Weg."},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.heard);
        EXPECT_TRUE(shown(k.grid));
        EXPECT_TRUE(shown(k.caption));
        EXPECT_EQ(k.caption->text(), k.shown);
        EXPECT_EQ(k.grid->accessibleName(), k.heard);
        EXPECT_TRUE(speakable(k.grid->accessibleDescription()))
            << k.grid->accessibleDescription().toStdString();
        EXPECT_TRUE(w().Button2->accessibleDescription().contains(k.heard))
            << w().Button2->accessibleDescription().toStdString();
    }
    expectGridsAre({c().grid, c().divisionGrid, c().zeroGrid}, reportNow());

    const QList<const QWidget*> others{
        w().lfa1,        w().lfa2,        w().Label1,      w().Edit1,       w().Button1,
        w().Button2,     w().Button4,     w().Edit2,       w().Label13,     w().Label14,
        w().Label15,     w().Label16,     w().Label17,     w().Button5,     w().Button6,
        w().SpinEdit[0], w().SpinEdit[1], w().SpinEdit[2], w().SpinEdit[3], w().Label2,
        c().greeting,    c().lastGame};
    for (const QSize size : {QSize(688, 446), QSize(2 * 688, 2 * 446)}) {
        form->resize(size);
        QList<const QWidget*> parts;
        for (const auto& k : kinds)
            parts << k.grid << k.caption;
        for (const QWidget* part : parts) {
            EXPECT_TRUE(form->rect().contains(part->geometry())) << size.width();
            for (const QWidget* other : others + parts)
                EXPECT_TRUE(other == part || !showsWith(size, other) ||
                            !part->geometry().intersects(other->geometry()))
                    << part->accessibleName().toStdString() << " over "
                    << other->accessibleName().toStdString() << " at " << size.width();
        }
        // The block's cells as large as the other grids'.
        EXPECT_NEAR(c().zeroGrid->cell(1, 0).width(), c().grid->cell(1, 1).width(), 0.5);
    }
    shot("grids-start-three-kinds-2x");
}

// Days of answers of every kind: each fact drawn as the report judges it,
// the facts with 0 in their block (0 · b in the first row, a · 0 in the
// second, 0 : b in the third, under the column of the other number).
TEST_F(KindGridsTest, AfterGamesEachFactIsDrawnAsTheReportJudgesItZerosIncluded) {
    std::string log = std::string(kAnswerLogHeader) + "\n";
    // Known: right and quick on two days; on the way: on one; slow ones
    // neither; one known and then missed twice, on the way again.
    for (const Operation& o : {times(3, 4), divided(42, 7), times(0, 6), times(6, 0), divided(0, 6),
                               times(0, 0), times(0, 10)})
        log += answer(20, o) + answer(22, o);
    for (const Operation& o :
         {times(4, 3), divided(21, 7), times(10, 0), divided(0, 10), times(1, 0)})
        log += answer(22, o);
    for (const Operation& o : {times(0, 3), divided(14, 7), times(7, 0)})
        log += answer(20, o, true, 5000) + answer(22, o, true, 5000);
    log += answer(20, times(0, 1)) + answer(22, times(0, 1)) + answer(23, times(0, 1), false) +
           answer(23, times(0, 1), false);
    dir.write(std::string(kAnswerLogFile), log);
    dir.write(kKindsFile, "mal\r\ngeteilt 7\r\nnull\r\n");
    open(settingsLines(60, 20, 1, 2, {3}), Lines(100, "0"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c().zeroGrid->progress().knownCount(Kind::Zero) > 0; },
                                30000));
    const report::AnswerHistory h = reportNow();
    // The fixture itself: each kind has facts known and on the way.
    for (const Kind kind : kKinds) {
        std::set<int> states;
        for (int line = 0; line < factCount(kind); ++line)
            states.insert(reportSays(h, {kind, line}));
        EXPECT_EQ(states, (std::set<int>{0, 1, 2})) << kindTitle(kind);
    }
    EXPECT_EQ(c().zeroGrid->accessibleName(), "Aufgaben mit 0. 5 von 31 sicher, 4 auf dem Weg.");
    expectGridsAre({c().grid, c().divisionGrid, c().zeroGrid}, h);
    // The rows' names and the columns' numbers drawn where they belong; no
    // cell where no fact is (a · 0 and 0 : b have none in column 0).
    const QImage image = c().zeroGrid->grab().toImage();
    using ui::gridcolours::kNumbers;
    for (int row = 1; row <= 3; ++row)
        EXPECT_GT(pixelsOf(image, c().zeroGrid->rowNumber(row), kNumbers, true), 3) << row;
    for (int column = 0; column <= 10; ++column)
        EXPECT_GT(pixelsOf(image, c().zeroGrid->columnNumber(column), kNumbers, true), 3) << column;
    for (int row : {2, 3}) {
        const QRectF none = c().zeroGrid->cell(row, 0);
        EXPECT_EQ(pixelsOf(image, none.adjusted(1, 1, -1, -1), ui::gridcolours::kLine), 0) << row;
        EXPECT_EQ(fillOf(image, none), ui::gridcolours::kPlate) << row;
    }
    shot("grids-start-after-games");
}

// A game of all three kinds answered right, after one right answer of every
// fact on an earlier day: the result page names as newly known exactly what
// the report now knows and did not before, its grids and then the start
// screen's show what the report judges, every kind.
TEST_F(KindGridsTest, TheResultPagesNewlyKnownFactsTheGridsAndTheReportAgree) {
    std::string log = std::string(kAnswerLogHeader) + "\n";
    const KindsChosen chosen{true, true, std::nullopt, true};
    RowFlags rows{};
    rows.set(3, true);
    for (const Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line)
            if (asked({kind, line}, chosen, rows)) log += answer(20, operationOf({kind, line}));
    // Known before: not new when asked again.
    for (const Operation& o : {times(3, 5), divided(9, 3), times(0, 5)})
        log += answer(21, o);
    dir.write(std::string(kAnswerLogFile), log);
    dir.write(kKindsFile, "mal\r\ngeteilt\r\nnull\r\n");
    open(settingsLines(60, 20, 1, 2, {3}), Lines(100, "0"), true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return c().zeroGrid->progress().onTheWayCount(Kind::Zero) == 30; }, 30000));
    const report::AnswerHistory before = reportNow();
    expectGridsAre({c().grid, c().divisionGrid, c().zeroGrid}, before);

    QTest::keyClick(w().Button2, Qt::Key_Return);
    playRight();
    ui::ResultPage* page = c().result;
    const QLabel* newly = nullptr;
    // The key comes with the progress read after the game.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !resultKey(page).isEmpty(); }, 30000));
    for (const QLabel* l : page->findChildren<QLabel*>())
        if (l->text().startsWith("Neu sicher gewusst")) newly = l;
    ASSERT_NE(newly, nullptr);
    const report::AnswerHistory after = reportNow();
    std::set<std::pair<Kind, int>> becameKnown;
    for (const Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line)
            if (reportSays(after, {kind, line}) == 2 && reportSays(before, {kind, line}) != 2)
                becameKnown.insert({kind, line});
    std::set<Kind> kindsNew;
    for (const auto& [kind, line] : becameKnown)
        kindsNew.insert(kind);
    ASSERT_EQ(kindsNew.size(), 3u) << "the game made facts of every kind known";
    EXPECT_TRUE(newly->isVisible());
    EXPECT_EQ(namedFacts(newly->text()), becameKnown) << newly->text().toStdString();

    std::vector<ui::FactGrid*> resultGrids;
    for (QWidget* widget : page->findChildren<QWidget*>())
        if (auto* g = dynamic_cast<ui::FactGrid*>(widget)) resultGrids.push_back(g);
    ASSERT_EQ(resultGrids.size(), 3u);
    expectGridsAre(resultGrids, after);
    // Every part whole, on the page, and none over another, with the three
    // grids and a long list of new facts.
    for (const QSize size : {QSize(688, 446), QSize(2 * 688, 2 * 446)}) {
        form->resize(size);
        page->layout()->activate();
        QList<const QWidget*> parts;
        for (const QWidget* part : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (part->isVisibleTo(page)) parts << part;
        for (const QWidget* part : parts) {
            EXPECT_TRUE(page->rect().contains(part->geometry())) << size.width();
            if (const auto* l = qobject_cast<const QLabel*>(part); l && l->wordWrap()) {
                EXPECT_GE(l->height(), l->heightForWidth(l->width()))
                    << l->text().toStdString() << " at " << size.width();
            }
            for (const QWidget* other : parts)
                EXPECT_TRUE(part == other || !part->geometry().intersects(other->geometry()))
                    << part->accessibleName().toStdString() << " over "
                    << other->accessibleName().toStdString() << " at " << size.width();
        }
        for (const ui::FactGrid* grid : resultGrids)
            EXPECT_TRUE(grid->isVisibleTo(page)) << kindTitle(grid->kind()) << size.width();
    }
    form->resize(688, 446);
    page->layout()->activate();
    shot("grids-result-three-kinds");

    page->weiter()->click();
    ASSERT_FALSE(shown(page));
    expectGridsAre({c().grid, c().divisionGrid, c().zeroGrid}, after);
}

// The Malaufgaben alone, with the choice's file missing or naming them
// only: the one grid where it always stood, its caption and its key as
// they always were, nothing of the other kinds, on the start screen and
// on the result page.
TEST_F(KindGridsTest, AChildOfTheMalaufgabenAloneSeesWhatItAlwaysSaw) {
    for (const char* kinds : {"", "mal\r\n"}) {
        SCOPED_TRACE(*kinds ? "mal" : "no choice");
        std::string log = std::string(kAnswerLogHeader) + "\n";
        log += answer(20, times(3, 7)) + answer(22, times(3, 7)) + answer(22, times(7, 7));
        dir.write(std::string(kAnswerLogFile), log);
        if (*kinds) dir.write(kKindsFile, kinds);
        open(settingsLines(30, 20, 1, 2, {3}), Lines(100, "0"), true);
        form->resize(688, 446);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c().grid->progress().knownCount() == 1; }, 30000));
        EXPECT_TRUE(shown(c().grid));
        EXPECT_TRUE(shown(c().gridCaption));
        EXPECT_EQ(c().gridCaption->text(), "Das kann ich\nschon sicher");
        EXPECT_EQ(c().grid->geometry(), QRect(562, 94, 124, 124));
        EXPECT_EQ(c().gridCaption->geometry(), QRect(570, 220, 112, 32));
        for (const QWidget* other : std::initializer_list<const QWidget*>{
                 c().divisionGrid, c().divisionCaption, c().zeroGrid, c().zeroCaption})
            EXPECT_FALSE(shown(other));
        expectGridsAre({c().grid}, reportNow());

        QTest::keyClick(w().Button2, Qt::Key_Return);
        playRight();
        ui::ResultPage* page = c().result;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !resultKey(page).isEmpty(); }, 30000));
        QStringList texts;
        for (const QLabel* l : page->findChildren<QLabel*>())
            if (l->isVisibleTo(page) && l->text().contains("sicher")) texts << l->text();
        const report::AnswerHistory h = reportNow();
        int known = 0, onTheWay = 0;
        for (int line = 0; line < kFacts; ++line) {
            known += reportSays(h, {Kind::Times, line}) == 2;
            onTheWay += reportSays(h, {Kind::Times, line}) == 1;
        }
        EXPECT_EQ(texts.filter("Das kann ich schon sicher").size(), 1)
            << texts.join('|').toStdString();
        EXPECT_EQ(texts
                      .filter(QStringLiteral("Dunkelgrün mit Haken: %1 sicher gewusst.\nGrün mit "
                                             "Punkt: %2 auf dem Weg.")
                                  .arg(known)
                                  .arg(onTheWay))
                      .size(),
                  1)
            << texts.join('|').toStdString();
        int grids = 0;
        for (QWidget* widget : page->findChildren<QWidget*>())
            if (auto* g = dynamic_cast<ui::FactGrid*>(widget); g && g->isVisibleTo(page)) {
                ++grids;
                EXPECT_EQ(g->kind(), Kind::Times);
                EXPECT_EQ(g->size(), QSize(170, 170));
            }
        EXPECT_EQ(grids, 1);
        page->weiter()->click();
        form.reset();
    }
}

} // namespace
} // namespace kalumo
