// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A child's window on the screens schools have: the problem large on one
// line, the plates of one width inside the window, counters to read, the
// grids side by side at a size a child reads, the result page scrolling
// under a "Weiter" always in view; and the folder's window as designed.

#include "answerlog.h"
#include "childview.h"
#include "factgrid.h"
#include "facts.h"
#include "formfixture.h"
#include "kinds.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kalumo {
namespace {

using test::settingsLines;
using Lines = std::vector<std::string>;

// The work areas a maximised window gets: 1024 × 768 and 1366 × 768 under
// a title bar, the same with a 32-pixel panel as well, and with neither.
const QSize kSchoolScreens[] = {{1024, 744}, {1366, 744}, {1024, 712},
                                {1366, 712}, {1024, 768}, {1366, 768}};
// Nothing nearer an edge than this.
constexpr int kEdge = 8;

// The rows of `r` in which the picture has a pixel darker than the teal
// window's (grey 90) by far: a glyph's height in dark pixels.
int darkRows(const QImage& image, const QRect& r) {
    int first = -1, last = -2;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 50) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return last - first + 1;
}

class ChildLayoutTest : public test::FormFixture {
protected:
    const ui::ChildWidgets& c() const { return form->childWidgets(); }
    void resize(QSize size) {
        form->resize(size);
        QApplication::processEvents();
    }
    // Inside the window, kEdge from each of its edges.
    void expectInside(const QWidget* part, QSize size) const {
        EXPECT_TRUE(QRect(QPoint(0, 0), size)
                        .adjusted(kEdge, kEdge, -kEdge, -kEdge)
                        .contains(part->geometry()))
            << part->accessibleName().toStdString() << part->metaObject()->className() << " at "
            << size.width() << "x" << size.height();
    }
    void expectApart(const QList<const QWidget*>& parts, QSize size) const {
        for (const QWidget* a : parts)
            for (const QWidget* b : parts)
                EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry()))
                    << a->accessibleName().toStdString() << " over "
                    << b->accessibleName().toStdString() << " at " << size.width() << "x"
                    << size.height();
    }
    // What the window shows, without the bar that only a screen reader reads.
    QList<const QWidget*> visibleParts() const {
        QList<const QWidget*> parts;
        for (const QWidget* part : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (shown(part) && part->objectName() != QStringLiteral("announcements")) parts << part;
        return parts;
    }
    QList<const QWidget*> counters() const {
        return {w().Label3, w().Label4, w().Label5, w().Label6,
                w().Label7, w().Label8, w().Label9, w().Label10};
    }
    void shot(const std::string& name) {
        if (const char* to = std::getenv("KALUMO_SHOTS"))
            form->grab().save(QString::fromStdString(std::string(to) + "/" + name + ".png"));
    }
};

// During a game: the digits at least 60 pixels high in dark pixels on every
// school's screen, the answer field as large, the sign and "=" on their
// line; verdict, reminder, slip and hint of one width inside the window;
// nothing over another, nothing at an edge, the counters large.
TEST_F(ChildLayoutTest, TheProblemIsLargeOnOneLineAndThePlatesAreOfOneWidth) {
    open(settingsLines(60, 20, 1, 2, {7}), Lines(100, "0"), true);
    QTest::keyClick(w().Button2, Qt::Key_Return);
    ASSERT_TRUE(shown(w().lfa1));
    const QList<const QWidget*> line{w().lfa1, w().Label2, w().lfa2, w().Label1, w().Edit1};
    for (const QSize size : kSchoolScreens) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        resize(size);
        const QImage image = form->grab().toImage();
        EXPECT_GE(darkRows(image, w().lfa1->geometry()), 60);
        EXPECT_GE(darkRows(image, w().lfa2->geometry()), 60);
        EXPECT_EQ(w().Edit1->font().pixelSize(), w().lfa1->font().pixelSize());
        for (const QWidget* part : line) {
            EXPECT_EQ(part->geometry().top(), w().lfa1->geometry().top());
            EXPECT_EQ(part->height(), w().lfa1->height());
            EXPECT_TRUE(shown(part));
            expectInside(part, size);
        }
        // The dot and "=" stand in the digits' middle, not above it.
        const QRect digits = w().lfa1->geometry();
        for (const QWidget* sign : {w().Label2, w().Label1}) {
            const QRect r = sign->geometry();
            int top = -1, bottom = -1;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (qGray(image.pixel(x, y)) < 50) {
                        if (top < 0) top = y;
                        bottom = y;
                    }
            ASSERT_GE(top, 0);
            int digitTop = digits.top();
            while (digitTop < digits.bottom() &&
                   darkRows(image, {digits.left(), digitTop, digits.width(), 1}) == 0)
                ++digitTop;
            const int digitMiddle = digitTop + darkRows(image, digits) / 2;
            EXPECT_NEAR((top + bottom) / 2, digitMiddle, 6) << sign->accessibleName().toStdString();
        }
        for (const QWidget* plate :
             {static_cast<const QWidget*>(w().Label11), static_cast<const QWidget*>(c().slip)}) {
            EXPECT_EQ(plate->geometry().left(), w().Label12->geometry().left());
            EXPECT_EQ(plate->width(), w().Label12->width());
        }
        // The hint's picture and sentence together, and the sentence alone, a plate wide.
        EXPECT_EQ(c().dots->geometry().left(), w().Label12->geometry().left());
        EXPECT_EQ(c().hint->geometry().right(), w().Label12->geometry().right());
        for (const QWidget* part :
             {static_cast<const QWidget*>(w().Label12), static_cast<const QWidget*>(w().Label11),
              static_cast<const QWidget*>(c().slip), static_cast<const QWidget*>(c().hint),
              static_cast<const QWidget*>(c().dots)})
            expectInside(part, size);
        for (const QWidget* counter : counters()) {
            EXPECT_GE(counter->font().pixelSize(), 24);
            expectInside(counter, size);
        }
        expectApart(QList<const QWidget*>{w().Label12, w().Label11, c().slip, c().hint} + line +
                        counters(),
                    size);
        expectApart({c().dots, c().hint, w().Edit1, c().slip}, size);
        // The problem's screen has no scroll bar to need.
        for (const QScrollArea* area : form->findChildren<QScrollArea*>())
            EXPECT_FALSE(area->isVisibleTo(form.get()));
        if (size.height() == 744) shot("layout-problem-" + std::to_string(size.width()));
    }

    // A wrong answer: the verdict and the reminder, on plates of one width.
    type(w().Edit1, QStringLiteral("1"));
    ASSERT_TRUE(shown(w().Label12) && shown(w().Label11));
    for (const QSize size : kSchoolScreens) {
        resize(size);
        EXPECT_EQ(w().Label11->geometry().left(), w().Label12->geometry().left());
        EXPECT_EQ(w().Label11->width(), w().Label12->width());
        expectInside(w().Label11, size);
        // The reminder's text whole on its plate.
        EXPECT_LE(w().Label11->fontMetrics().horizontalAdvance(w().Label11->text()),
                  w().Label11->width());
    }
}

// Above 1920 × 1080 the column keeps the size it has there, centred.
TEST_F(ChildLayoutTest, OnAScreenAbove1920x1080TheColumnStaysAtItsSizeCentred) {
    open(settingsLines(60, 20, 1, 2, {7}), Lines(100, "0"), true);
    QTest::keyClick(w().Button2, Qt::Key_Return);
    resize({1920, 1080});
    const QList<const QWidget*> parts{w().lfa1, w().Edit1, w().Label12, c().hint, w().Label3};
    std::vector<QRect> there;
    for (const QWidget* part : parts)
        there.push_back(part->geometry());
    for (const QSize size : {QSize(2560, 1440), QSize(3840, 2100)}) {
        resize(size);
        const QPoint shift((size.width() - 1920) / 2, (size.height() - 1080) / 2);
        for (qsizetype i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i]->geometry(), there[static_cast<std::size_t>(i)].translated(shift))
                << parts[i]->accessibleName().toStdString() << " at " << size.width();
    }
}

// The start screen of a child with three kinds: three named grids side by
// side, each at least 200 pixels, inside the window and beside everything
// shown; the settings, once opened, have their room and the grids theirs.
TEST_F(ChildLayoutTest, TheStartScreenShowsEachKindsGridSideBySideAtAReadableSize) {
    dir.write(kKindsFile, "mal\r\ngeteilt 7\r\nnull\r\n");
    open(settingsLines(60, 20, 1, 2, {3}), Lines(100, "0"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(c().zeroGrid); }, 30000));
    const QList<const QWidget*> grids{c().divisionGrid, c().zeroGrid, c().grid};
    const QList<const QWidget*> captions{c().divisionCaption, c().zeroCaption, c().gridCaption};
    for (const QSize size : kSchoolScreens) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        resize(size);
        const QList<const QWidget*> visible = visibleParts();
        for (qsizetype i = 0; i < grids.size(); ++i) {
            EXPECT_TRUE(shown(grids[i]) && shown(captions[i]));
            EXPECT_GE(grids[i]->width(), 200);
            if (grids[i] != c().zeroGrid) {
                EXPECT_GE(grids[i]->height(), 200);
            }
            // Named over it, and left of the next, in the order Tab reaches them.
            EXPECT_LE(captions[i]->geometry().bottom(), grids[i]->geometry().top());
            if (i > 0) {
                EXPECT_LT(grids[i - 1]->geometry().right(), grids[i]->geometry().left());
            }
        }
        for (const QWidget* part : visible)
            expectInside(part, size);
        expectApart(visible, size);
        // Centred as a group.
        const int left = c().divisionGrid->geometry().left();
        const int right = size.width() - 1 - c().grid->geometry().right();
        EXPECT_NEAR(left, right, 2);
        EXPECT_NEAR(c().zeroGrid->cell(1, 0).width(), c().grid->cell(1, 1).width(), 0.5);
        if (size.height() == 744) shot("layout-start-" + std::to_string(size.width()));
    }
    // The settings, on the same screen: every control of them clear of the rest.
    resize(kSchoolScreens[0]);
    QTest::mouseClick(w().Button4, Qt::LeftButton);
    ASSERT_TRUE(shown(w().Edit2));
    expectApart(visibleParts(), kSchoolScreens[0]);
}

// The result page after a game that made many facts of three kinds known:
// the grids whole at their size, what does not fit scrolls, "Weiter" always
// in view below it.
TEST_F(ChildLayoutTest, TheResultPageKeepsItsGridsWholeAndWeiterInView) {
    std::string log = std::string(kAnswerLogHeader) + "\n";
    for (const Kind kind : kKinds)
        for (int line = 0; line < factCount(kind); ++line) {
            const Operation o = operationOf({kind, line});
            log += "2004-06-20T09:14:03+02:00;" + std::to_string(o.left) + ";" +
                   std::to_string(o.right) + ";" + std::to_string(o.result) + ";richtig;nein;400;" +
                   "1200;0;" + (o.op == Operation::Op::Divided ? "geteilt" : "mal") + "\n";
        }
    dir.write(std::string(kAnswerLogFile), log);
    dir.write(kKindsFile, "mal\r\ngeteilt\r\nnull\r\n");
    open(settingsLines(60, 20, 1, 2, {3}), Lines(100, "0"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(c().zeroGrid); }, 30000));
    QTest::keyClick(w().Button2, Qt::Key_Return);
    for (int i = 0; i < 600 && !form->Result.visible; ++i) {
        if (shown(w().lfa1) && w().Edit1->isEnabled() && w().Edit1->text().isEmpty() &&
            !shown(w().Label12)) {
            const int a = w().lfa1->text().toInt(), b = w().lfa2->text().toInt();
            type(w().Edit1, QString::number(w().Label2->text() == ":" ? a / b : a * b));
        }
        tick();
    }
    ASSERT_TRUE(form->Result.visible);
    ui::ResultPage* page = c().result;
    const QLabel* newly = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const QLabel* l : page->findChildren<QLabel*>())
                if (l->text().startsWith("Neu sicher gewusst")) newly = l;
            return newly != nullptr;
        },
        30000));
    EXPECT_GT(newly->text().count(u','), 10) << "many facts newly known";
    for (const QSize size : kSchoolScreens) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        resize(size);
        expectInside(page, size);
        for (const ui::FactGrid* grid : page->grids()) {
            EXPECT_TRUE(grid->isVisibleTo(page)) << kindTitle(grid->kind());
            EXPECT_GE(grid->width(), 200);
            if (grid->kind() != Kind::Zero) {
                EXPECT_GE(grid->height(), 200);
            }
        }
        // "Weiter" on the page itself, wholly in it, never in what scrolls.
        EXPECT_EQ(page->weiter()->parentWidget(), page);
        EXPECT_TRUE(page->rect().contains(page->weiter()->geometry()));
        EXPECT_TRUE(page->weiter()->isVisibleTo(page));
        EXPECT_GE(page->weiter()->font().pixelSize(), 24);
        if (size.height() == 744) shot("layout-result-" + std::to_string(size.width()));
    }
}

// The program started in a folder: its window as designed, every control
// at its place and in its font, whatever the screen.
TEST_F(ChildLayoutTest, TheFoldersWindowKeepsEveryControlAtItsDesignedPlace) {
    open(settingsLines(30, 20, 1, 2, {3}));
    EXPECT_EQ(form->size(), QSize(688, 446));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    const struct {
        const QWidget* widget;
        QRect place;
        int fontPx;
    } designed[] = {
        {w().lfa1, {240, 160, 52, 52}, 37},        {w().lfa2, {336, 160, 52, 52}, 37},
        {w().Edit1, {432, 160, 73, 50}, 37},       {w().Button2, {144, 224, 209, 41}, 21},
        {w().Button1, {360, 224, 209, 41}, 21},    {w().Button4, {248, 272, 209, 41}, 21},
        {w().Label12, {40, 40, 601, 52}, 37},      {w().Label11, {16, 104, 665, 49}, 35},
        {w().Edit2, {328, 320, 129, 21}, 11},      {w().Button5, {360, 352, 97, 41}, 16},
        {w().Button6, {248, 352, 97, 41}, 16},     {w().SpinEdit[0], {632, 280, 41, 22}, 11},
        {w().SpinEdit[3], {632, 376, 41, 22}, 11},
    };
    for (const QSize screen : {QSize(688, 446), QSize(1366, 744), QSize(1920, 1080)}) {
        form->resize(screen); // a fixed window takes no other size
        QApplication::processEvents();
        EXPECT_EQ(form->size(), QSize(688, 446));
        for (const auto& d : designed) {
            EXPECT_EQ(d.widget->geometry(), d.place) << d.widget->accessibleName().toStdString();
            EXPECT_EQ(d.widget->font().pixelSize(), d.fontPx)
                << d.widget->accessibleName().toStdString();
        }
        // The counters at their design's foot, left of each other.
        EXPECT_EQ(w().Label3->pos(), QPoint(0, 416));
        EXPECT_EQ(w().Label5->pos(), QPoint(144, 416));
        EXPECT_EQ(w().Label9->pos(), QPoint(440, 416));
        EXPECT_EQ(w().Label3->font().pixelSize(), 19);
    }
}

} // namespace
} // namespace kalumo
