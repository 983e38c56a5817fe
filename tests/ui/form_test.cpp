// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "boxwatcher.h"
#include "childsettings.h"
#include "childview.h"
#include "formfixture.h"
#include "heldkeys.h"
#include "linefile.h"
#include "placement.h"
#include "unheard.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace kalumo {
namespace {

using test::BoxWatcher;
using test::crlf;
using test::settingsLines;
using test::TempDir;
using Lines = std::vector<std::string>;

// 3 x 4 is the only fact to ask.
Lines onlyThreeTimesFour() {
    Lines scores(100, "5");
    scores[34] = "0";
    return scores;
}

// What a held Enter sends after its first press.
void heldEnter(QWidget* target);

class FormTest : public test::FormFixture {
protected:
    void type(const QString& text, Qt::KeyboardModifiers enter = Qt::NoModifier) {
        FormFixture::type(w().Edit1, text, enter);
    }
};

TEST_F(FormTest, AfterStartUp) {
    open(settingsLines(120, 5, 2, 2, {3}));
    EXPECT_EQ(form->windowTitle(), "Lernprogramm Kalumo");
    EXPECT_EQ(form->size(), QSize(688, 446));
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(0, 128, 128));
    EXPECT_EQ(w().Label1->text(), "=");
    EXPECT_EQ(w().Label2->text(), "x");
    EXPECT_EQ(w().lfa1->text() + w().lfa2->text(), "");
    EXPECT_FALSE(shown(w().Label12))
        << "hidden although its text is " << w().Label12->text().toStdString();
    EXPECT_EQ(w().Label12->text(), "FALSCH");
    EXPECT_FALSE(shown(w().Label11));
    EXPECT_FALSE(w().Edit1->isEnabled());
    EXPECT_EQ(w().Edit1->text(), "");
    for (const QLabel* counter : {w().Label4, w().Label6, w().Label8, w().Label10})
        EXPECT_EQ(counter->text(), "0");
    for (const QPushButton* b : {w().Button1, w().Button2, w().Button4})
        EXPECT_TRUE(b->isEnabled() && shown(b));
    EXPECT_EQ(w().Button2->text(), "Spiel starten");
    for (const QWidget* hidden :
         {static_cast<const QWidget*>(w().Edit2), static_cast<const QWidget*>(w().Label13),
          static_cast<const QWidget*>(w().Button5), static_cast<const QWidget*>(w().Button6)})
        EXPECT_FALSE(shown(hidden));
    for (const QSpinBox* spin : w().SpinEdit)
        EXPECT_FALSE(shown(spin));
    for (const QCheckBox* box : w().CheckBox)
        EXPECT_FALSE(shown(box) || box->isChecked());
    EXPECT_EQ(w().CheckBox[0]->text(), "1-er Reihe");
    EXPECT_EQ(w().CheckBox[2]->text(), "3-er-Reihe");
    EXPECT_FALSE(w().Timer1->isActive());
    EXPECT_EQ(w().Timer1->interval(), 1000);
    // Placed as designed, fixed boxes centred.
    EXPECT_EQ(w().Edit1->geometry(), QRect(432, 160, 73, 50));
    EXPECT_EQ(w().Label12->geometry(), QRect(40, 40, 601, 52));
    EXPECT_EQ(w().lfa1->alignment(), Qt::AlignCenter);
    EXPECT_EQ(w().Button2->geometry(), QRect(144, 224, 209, 41));
    EXPECT_EQ(w().Label12->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(w().lfa1->font().families().first(), "Arial Black");
    EXPECT_EQ(w().lfa1->font().pixelSize(), 37);
    EXPECT_TRUE(w().lfa1->font().families().contains("Liberation Sans"));
    EXPECT_EQ(QApplication::focusWidget(), w().Button2) << "Enter starts a game";
}

// The game's timer ticks by the clock's second, in the folder's window and
// in a child's: a test's faster clock speeds up the whole game.
TEST_F(FormTest, TheGamesTimerTicksByTheClocksSecond) {
    clock.gameSecond = std::chrono::milliseconds(40);
    for (const bool child : {false, true}) {
        open(settingsLines(30, 5, 2, 2, {3}), std::vector<std::string>(100, "0"), child);
        EXPECT_EQ(w().Timer1->interval(), 40) << (child ? "a child's window" : "the folder's");
    }
}

TEST_F(FormTest, EveryControlHasAGermanAccessibleName) {
    open(settingsLines(120, 5, 2, 2, {3}));
    const std::pair<const QWidget*, const char*> names[] = {
        {w().lfa1, "Aufgabe"},
        {w().Edit1, "Antwort"},          {w().Label4, "Zeit 0"},
        {w().Label6, "Richtig 0"},       {w().Label8, "Falsch 0"},
        {w().Label10, "Nicht gelöst 0"}, {w().Button1, "Beenden"},
        {w().Button2, "Spiel starten"},  {w().Button4, "Einstellungen"},
        {w().Edit2, "Passwort"},         {w().SpinEdit[0], "Zeit pro Durchgang in Sekunden"},
        {w().CheckBox[2], "3er Reihe"}};
    for (const auto& [widget, name] : names)
        EXPECT_EQ(widget->accessibleName(), QString::fromUtf8(name));
}

// What a screen reader reads of a control: its accessible interface's texts.
QString spoken(QWidget* widget, QAccessible::Text which) {
    return QAccessible::queryAccessibleInterface(widget)->text(which);
}

// What the window says to a screen reader now: the one announcement showing.
QString announced(const QWidget* window) {
    QStringList showing;
    for (const QWidget* w : window->findChildren<QWidget*>(QStringLiteral("announcement")))
        if (w->isVisible()) showing << w->accessibleName();
    return showing.size() == 1 ? showing.front() : showing.join(u'|');
}

TEST_F(FormTest, ProblemsAndVerdictsReachAScreenReader) {
    open(settingsLines(120, 5, 1, 2, {3}), onlyThreeTimesFour());
    QTest::mouseClick(w().Button2, Qt::LeftButton);
    EXPECT_EQ(spoken(w().Edit1, QAccessible::Name), "Antwort");
    EXPECT_EQ(spoken(w().Edit1, QAccessible::Description), "3 mal 4");
    // The problem is one object; its other parts are not found on the bus.
    EXPECT_EQ(spoken(w().lfa1, QAccessible::Name), "3 mal 4");
    for (QWidget* part : {static_cast<QWidget*>(w().lfa2), static_cast<QWidget*>(w().Label2),
                          static_cast<QWidget*>(w().Label1)}) {
        EXPECT_EQ(spoken(part, QAccessible::Name), "");
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(part)->state().invisible);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(qApp)->text(QAccessible::Name),
              "Kalumo Version 4");
    type("13");
    EXPECT_EQ(spoken(w().Label12, QAccessible::Name), "FALSCH");
    EXPECT_EQ(spoken(w().Label8, QAccessible::Name), "Falsch 1");
    EXPECT_EQ(spoken(w().Edit1, QAccessible::Description), "")
        << "no problem is open while the correction shows";
    EXPECT_EQ(announced(form.get()), "FALSCH, 12. Merke dir die Aufgabe.");
    tick(2);
    EXPECT_EQ(announced(form.get()), "3 mal 4");

    // Each sentence is an object of its own whose name stays: a screen reader
    // still catching up reads the verdict, not the problem that followed.
    QStringList said;
    for (QWidget* w : form->findChildren<QWidget*>(QStringLiteral("announcement")))
        said << spoken(w, QAccessible::Name);
    EXPECT_EQ(said,
              (QStringList{"3 mal 4", "FALSCH, 12. Merke dir die Aufgabe.", "3 mal 4"}));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(
                  form->findChild<QWidget*>(QStringLiteral("announcement")))
                  ->role(),
              QAccessible::Notification);
}

TEST_F(FormTest, AWholeShortGameByKeyboard) {
    open(settingsLines(30, 20, 1, 2, {3}), onlyThreeTimesFour());
    BoxWatcher boxes;

    QTest::keyClick(w().Button2, Qt::Key_Return);
    ASSERT_TRUE(w().Edit1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w().Edit1);
    EXPECT_TRUE(w().Timer1->isActive());
    EXPECT_FALSE(w().Button1->isEnabled() || w().Button2->isEnabled() || w().Button4->isEnabled());
    EXPECT_EQ(w().lfa1->text() + " x " + w().lfa2->text(), "3 x 4");

    type("12");
    EXPECT_TRUE(shown(w().Label12));
    EXPECT_EQ(w().Label12->text(), "RICHTIG");
    EXPECT_EQ(w().Label6->text(), "1");
    EXPECT_FALSE(w().Edit1->isEnabled());
    tick();
    EXPECT_EQ(w().Label4->text(), "1 s");
    EXPECT_EQ(QApplication::focusWidget(), w().Edit1);
    EXPECT_FALSE(shown(w().Label12));

    type("13", Qt::ShiftModifier);
    EXPECT_EQ(w().Label12->text(), "FALSCH");
    EXPECT_TRUE(shown(w().Label11));
    EXPECT_EQ(w().Edit1->text(), "12");
    EXPECT_EQ(w().Label8->text(), "1");
    tick(2);
    EXPECT_EQ(w().Edit1->text(), "");
    type("$c"); // hexadecimal is a number too
    EXPECT_EQ(w().Label6->text(), "2");

    tick(26);
    EXPECT_TRUE(boxes.seen.empty());
    tick();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].kind, "messageBox");
    EXPECT_EQ(boxes.seen[0].title, "Kalumo 4.0");
    EXPECT_EQ(boxes.seen[0].text, "Die Übungsszeit ist abgelaufen");
    EXPECT_FALSE(w().Timer1->isActive());
    EXPECT_EQ(w().Label4->text(), "30 s");
    EXPECT_TRUE(w().Button2->isEnabled());
    EXPECT_EQ(form->focusWidget(), w().Button2) << "Enter starts the next game";

    // The folder's window shows its texts as they always were: no space of them held.
    for (const QLabel* label : form->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QChar(0xa0))) << label->text().toStdString();

    // Right, wrong, right, then late at tick 24: the score went up and down twice.
    EXPECT_EQ(readLines(dir.file(kScoreFile)), onlyThreeTimesFour());
    EXPECT_EQ(readLines(dir.file(kResultsFile)),
              Lines{"24.06.2004 10:15:07 Uhr: Zeit: 30  //  Richtig: 2  //   Falsch: 1 // zu "
                    "langsam: 1"});
}

// A child's window: no box during or at the end of a game, the result in
// the window until "Weiter". The page itself has the focus, where no Enter
// closes it; on "Weiter", reached with Tab, keys count only from 3 s on and
// only as new presses; the start screen after it takes no key for 2 s. The
// window's clock is the fixture's, moved by hand.
TEST_F(FormTest, AChildsGameEndsInAResultThatOnlyADeliberatePressCloses) {
    open(settingsLines(30, 20, 1, 2, {3}), onlyThreeTimesFour(), true);
    const auto& c = form->childWidgets();
    BoxWatcher boxes;
    EXPECT_TRUE(shown(c.grid)) << "the small grid on the start screen";
    QTest::keyClick(w().Button2, Qt::Key_Return);
    ASSERT_TRUE(w().Edit1->isEnabled());
    EXPECT_FALSE(shown(w().Button2)) << "the game has the window to itself";
    type("1o");
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(shown(c.slip));
    EXPECT_EQ(c.slip->text(), "Bitte nur Ziffern eingeben.");
    EXPECT_EQ(w().Edit1->text(), "1o");
    w().Edit1->clear();
    type("12");
    EXPECT_FALSE(shown(c.slip));
    EXPECT_EQ(w().Label12->palette().color(QPalette::WindowText),
              QColor::fromRgb(ui::childcolours::kRight));
    EXPECT_TRUE(w().Label12->autoFillBackground()) << "on its plate";

    tick(30);
    const auto endedAt = clock.steady;
    const auto at = [&](int ms) { clock.steady = endedAt + std::chrono::milliseconds(ms); };
    EXPECT_TRUE(boxes.seen.empty()) << "no box at the end";
    ASSERT_TRUE(shown(c.result));
    QPushButton* weiter = c.result->weiter();
    EXPECT_EQ(QApplication::focusWidget(), c.result) << "the page, not Weiter";
    EXPECT_TRUE(form->keysQuiet());
    for (const int ms : {0, 1600, 5000, 60000}) {
        at(ms);
        QTest::keyClick(c.result, Qt::Key_Return);
        QTest::keyClick(c.result, Qt::Key_Space);
        EXPECT_TRUE(shown(c.result)) << "Enter on the page at " << ms << " ms";
    }

    // Each row: keys on "Weiter" at a time after the end; the last one
    // closes the page, all before it leave it.
    at(0);
    QTest::keyClick(c.result, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), weiter);
    const struct {
        int ms;
        std::function<void()> keys;
        const char* what;
    } before[] = {
        {0, [&] { QTest::keyClick(weiter, Qt::Key_Return); }, "Enter at once"},
        {2999, [&] { QTest::keyClick(weiter, Qt::Key_Return); }, "Enter just before 3 s"},
        {2999, [&] { QTest::keyClick(weiter, Qt::Key_Space); }, "Space just before 3 s"},
        {2500, [&] { QTest::keyPress(weiter, Qt::Key_Space); }, "Space down at 2.5 s"},
        {3500, [&] { QTest::keyRelease(weiter, Qt::Key_Space); }, "and up after 3 s"},
        {3600, [&] { heldEnter(weiter); }, "a held Enter's repeat after 3 s"},
        {3700,
         [&] {
             QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(), true);
             QApplication::sendEvent(weiter, &repeat);
             QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
             QApplication::sendEvent(weiter, &up);
         },
         "a held Space's repeat and its release after 3 s"},
    };
    for (const auto& k : before) {
        at(k.ms);
        k.keys();
        EXPECT_TRUE(shown(c.result)) << k.what;
    }
    EXPECT_FALSE(form->keysQuiet());
    QTest::keyClick(weiter, Qt::Key_Return); // a new press after 3 s
    EXPECT_FALSE(shown(c.result));
    EXPECT_EQ(QApplication::focusWidget(), w().Button2);

    // The start screen takes no key in its first 2 s, then a new press.
    const auto closedAt = clock.steady;
    for (const int ms : {0, 1000, 1999}) {
        clock.steady = closedAt + std::chrono::milliseconds(ms);
        EXPECT_TRUE(form->keysQuiet());
        QTest::keyClick(w().Button2, Qt::Key_Return);
        QTest::keyClick(w().Button2, Qt::Key_Space);
        EXPECT_FALSE(w().Timer1->isActive()) << "a game started at " << ms << " ms";
    }
    EXPECT_TRUE(shown(c.lastGame));
    EXPECT_TRUE(shown(c.grid));
    // Said with "Spiel starten": the last game's counts, without the colon shown.
    const QString about = w().Button2->accessibleDescription();
    EXPECT_TRUE(about.contains(QStringLiteral("Letztes Spiel, "))) << about.toStdString();
    EXPECT_EQ(test::readOutSign(about.toStdString()), "") << about.toStdString();
    clock.steady = closedAt + std::chrono::seconds(2);
    QTest::keyClick(w().Button2, Qt::Key_Return);
    EXPECT_TRUE(w().Timer1->isActive()) << "a deliberate press after 2 s starts the next game";

    // A click on "Weiter" needs no wait.
    tick(30);
    ASSERT_TRUE(shown(c.result));
    weiter->click();
    EXPECT_FALSE(shown(c.result));
    EXPECT_TRUE(boxes.seen.empty());
}

// The start screen greets the child from the moment the window opens and
// shows no empty problem; a problem is written with "·", as German schools
// write it, and said in words. The folder's window keeps its "x".
TEST_F(FormTest, AChildsStartScreenGreetsAtOnceAndWritesADot) {
    open(settingsLines(30, 20, 1, 2, {3}), onlyThreeTimesFour(), true);
    form->setChildName("Mia");
    const auto& c = form->childWidgets();
    EXPECT_TRUE(shown(c.greeting));
    EXPECT_EQ(c.greeting->text(), "Hallo Mia!");
    const QWidget* problemLine[] = {w().lfa1, w().Label2, w().lfa2, w().Label1, w().Edit1};
    for (const QWidget* part : problemLine)
        EXPECT_FALSE(shown(part)) << part->accessibleName().toStdString();
    EXPECT_EQ(w().Label2->text(), "·");
    QTest::keyClick(w().Button2, Qt::Key_Return);
    for (const QWidget* part : problemLine)
        EXPECT_TRUE(shown(part)) << part->accessibleName().toStdString();
    EXPECT_FALSE(shown(c.greeting));
    EXPECT_EQ(w().lfa1->text() + w().Label2->text() + w().lfa2->text(), "3·4");
    // The dot stands between the factors, clear of both.
    EXPECT_GE(w().Label2->geometry().left(), w().lfa1->geometry().right());
    EXPECT_LE(w().Label2->geometry().right(), w().lfa2->geometry().left());
    EXPECT_EQ(w().lfa1->accessibleName(), "3 mal 4");
    EXPECT_EQ(announced(form.get()), "3 mal 4");
    form.reset();

    open(settingsLines(30, 20, 1, 2, {3}), onlyThreeTimesFour());
    EXPECT_EQ(w().Label2->text(), "x");
    const QWidget* folderLine[] = {w().lfa1, w().Label2, w().lfa2, w().Label1, w().Edit1};
    for (const QWidget* part : folderLine)
        EXPECT_TRUE(shown(part)) << "the folder's start screen as always";
}

// Calmly, the line that says what to type comes with FALSCH, said once
// with the verdict; a wrong correction is cleared and the line stays.
TEST_F(FormTest, AChildsCalmMissSaysAtOnceWhatToType) {
    open(settingsLines(30, 20, 1, 2, {3}), onlyThreeTimesFour(), true);
    saveCalm(ChildFolder(dir.path()), true);
    const auto& c = form->childWidgets();
    QTest::keyClick(w().Button2, Qt::Key_Return);
    type("13");
    EXPECT_EQ(w().Label12->text(), "FALSCH");
    EXPECT_TRUE(shown(c.slip));
    EXPECT_EQ(c.slip->text(), "Tippe 12 ein.");
    EXPECT_TRUE(shown(c.hint));
    EXPECT_EQ(announced(form.get()),
              "FALSCH. Merke dir die Aufgabe. 3 mal 4 gleich 2 mal 4 plus 4 gleich 8 plus 4 "
              "gleich 12. Tippe 12 ein.");
    type("91");
    EXPECT_EQ(w().Edit1->text(), "");
    EXPECT_EQ(c.slip->text(), "Tippe 12 ein.");
    EXPECT_EQ(announced(form.get()), "Tippe 12 ein.") << "said again after a wrong correction";
    type("12");
    EXPECT_FALSE(shown(c.slip));
    EXPECT_FALSE(shown(c.hint));
}

// What of a game could not be saved is part of the result page, whole and
// beside nothing it covers, and said with the result; a box would close
// unread under the child's next Enter. Long texts make the page give way,
// at the designed size and grown.
TEST_F(FormTest, AChildsResultSaysWhatCouldNotBeSavedOnThePage) {
    const std::string reason = "Die Antwortzeiten dieses Spiels konnten nicht gespeichert "
                               "werden. Die Datei „antworten.csv“ kann nicht geschrieben "
                               "werden: keine Berechtigung.";
    const std::string repaired = "Die Datei „resultate.txt“ war beschädigt (nur 3 von 5 Zeilen "
                                 "lesbar); sie liegt jetzt als „resultate.txt.beschaedigt-2026-"
                                 "12-16-031500“ daneben, und eine neue wurde begonnen.";
    const std::string both = reason + "\n\n" + repaired;
    const struct {
        const char* what;
        std::string problem;
    } cases[] = {{"nothing lost", ""},
                 {"one sentence", reason},
                 {"two paragraphs", both},
                 {"four paragraphs", both + "\n\n" + both}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(settingsLines(30, 20, 1, 2, {3}), onlyThreeTimesFour(), true);
        BoxWatcher boxes;
        ui::ResultPage* page = form->childWidgets().result;
        // The engine fills the result at a game's end; here the model is set and drawn.
        form->Result = {true, 30, 2, 1, 0, c.problem, std::nullopt};
        form->giveFocus(Focus::None);
        ASSERT_TRUE(shown(page));
        EXPECT_TRUE(boxes.seen.empty());
        EXPECT_EQ(QApplication::focusWidget(), page);

        // Said once the comparison is read, right after the counts.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return announced(form.get()).contains(QStringLiteral("erstes Spiel"));
        })) << announced(form.get()).toStdString();
        const QString said = announced(form.get());
        EXPECT_TRUE(said.startsWith(QStringLiteral("2 richtig, 1 falsch, 0 nicht gelöst. ") +
                                    (c.problem.empty() ? QStringLiteral("Das war dein erstes Spiel")
                                                       : QStringLiteral("Die Antwortzeiten"))))
            << said.toStdString();
        // Heard whole, without the brackets, quotes and colons that are shown.
        if (!c.problem.empty()) {
            EXPECT_TRUE(said.contains(QStringLiteral("kann nicht geschrieben werden, keine")));
            EXPECT_EQ(said.contains(QStringLiteral("nur 3 von 5 Zeilen lesbar, sie liegt")),
                      c.problem != reason);
        }
        for (QChar sign : QStringLiteral(":;()„“"))
            EXPECT_FALSE(said.contains(sign)) << said.toStdString();
        // What "sicher" means: with the window's first result, and the grid's description.
        const QString rule = QString::fromUtf8(report::kSureRule);
        EXPECT_TRUE(announced(form.get()).endsWith(rule)) << announced(form.get()).toStdString();

        const QLabel* problem = nullptr;
        for (const QLabel* l : page->findChildren<QLabel*>())
            if (!c.problem.empty() && l->text() == QString::fromStdString(c.problem)) problem = l;
        EXPECT_EQ(problem != nullptr, !c.problem.empty());
        const ui::FactGrid* grid = nullptr;
        for (const QWidget* w : page->findChildren<QWidget*>())
            if (const auto* g = dynamic_cast<const ui::FactGrid*>(w); g && g->kind() == Kind::Times)
                grid = g;
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->accessibleDescription().startsWith(rule))
            << grid->accessibleDescription().toStdString();
        if (c.problem.empty()) {
            EXPECT_EQ(grid->size(), QSize(170, 170)) << "the page as designed";
        }
        for (const QSize size : {QSize(688, 446), QSize(2 * 688, 2 * 446)}) {
            form->resize(size);
            page->layout()->activate();
            if (problem != nullptr) {
                EXPECT_TRUE(problem->isVisibleTo(form.get()));
                EXPECT_GE(problem->height(), problem->heightForWidth(problem->width()))
                    << "cut off at " << size.width();
            }
            // Every part whole, on the page, and none over another.
            QList<const QWidget*> parts;
            for (const QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->isVisibleTo(page)) parts << w;
            for (const QWidget* w : parts) {
                EXPECT_TRUE(page->rect().contains(w->geometry())) << w->metaObject()->className();
                if (const auto* l = qobject_cast<const QLabel*>(w); l && l->wordWrap()) {
                    EXPECT_GE(l->height(), l->heightForWidth(l->width()))
                        << l->text().toStdString();
                }
                for (const QWidget* other : parts)
                    EXPECT_TRUE(w == other || !w->geometry().intersects(other->geometry()))
                        << w->metaObject()->className() << " over "
                        << other->metaObject()->className();
            }
        }

        QTest::keyClick(page->weiter(), Qt::Key_Return); // meant for the last problem
        EXPECT_TRUE(shown(page));
        page->weiter()->click();
        EXPECT_FALSE(shown(page));
        EXPECT_TRUE(boxes.seen.empty());

        // The next result in the same window leaves the rule out.
        form->Result = {true, 30, 3, 0, 0, "", std::nullopt};
        form->giveFocus(Focus::None);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return announced(form.get()).startsWith(QStringLiteral("3 richtig"));
        })) << announced(form.get()).toStdString();
        EXPECT_FALSE(announced(form.get()).contains(rule)) << announced(form.get()).toStdString();
        page->weiter()->click();
    }
}

// A child's window grows and everything in it alike; the folder's keeps its size.
TEST_F(FormTest, AChildsWindowGrowsAndTheFoldersKeepsItsSize) {
    open(settingsLines(30, 20, 1, 2, {3}));
    EXPECT_EQ(form->minimumSize(), QSize(688, 446));
    EXPECT_EQ(form->maximumSize(), QSize(688, 446));
    form.reset();

    open(settingsLines(30, 20, 1, 2, {3}), onlyThreeTimesFour(), true);
    EXPECT_EQ(form->minimumSize(), QSize(688, 446));
    EXPECT_GT(form->maximumSize().width(), 2000);
    const QRect field = w().Edit1->geometry();
    const int fieldFont = w().Edit1->font().pixelSize();
    const QRect verdict = w().Label12->geometry();
    // On a school's screen the column's own layout, the problem larger
    // than the design scaled alike would have it.
    form->resize(2 * 688, 2 * 446);
    QApplication::processEvents();
    EXPECT_GE(w().Edit1->font().pixelSize(), 2 * fieldFont);
    EXPECT_GE(w().Edit1->height(), 2 * field.height());
    EXPECT_GE(w().Label12->font().pixelSize(), w().Label12->height() / 2);
    form->resize(2 * 688, 446); // wider only: the design centred, not stretched
    QApplication::processEvents();
    EXPECT_EQ(w().Edit1->geometry(), QRect(field.topLeft() + QPoint(344, 0), field.size()));
    EXPECT_EQ(w().Edit1->font().pixelSize(), fieldFont);
    form->resize(688, 446); // and back as designed
    QApplication::processEvents();
    EXPECT_EQ(w().Edit1->geometry(), field);
    EXPECT_EQ(w().Label12->geometry(), verdict);
}

void heldEnter(QWidget* target) {
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(target, &repeat);
}

// The repeats of a held Enter as X sends them, by time stamp in ms.
TEST(EnterRepeatsTest, RepeatsAreToldFromTheEventsThemselves) {
    struct Event {
        bool press;
        unsigned long time;
        bool flagged = false;
    };
    struct Case {
        const char* sequence;
        std::vector<Event> events;
        std::vector<bool> repeats; // one per press
    };
    const Case cases[] = {
        {"two deliberate presses",
         {{true, 1000}, {false, 1080}, {true, 1500}, {false, 1590}},
         {false, false}},
        {"held, no detectable auto-repeat: release and press share a time",
         {{true, 1000}, {false, 1660}, {true, 1660}, {false, 1700}, {true, 1700}, {false, 1720}},
         {false, true, true}},
        {"flagged by Qt", {{true, 1000}, {true, 0, true}}, {false, true}},
        {"held, detectable auto-repeat: Qt's flag",
         {{true, 1000}, {true, 1660, true}},
         {false, true}},
        {"a release that went elsewhere, a second ago",
         {{true, 1000}, {true, 2000}},
         {false, false}},
        {"a release that went elsewhere, 0.3 s ago", {{true, 1000}, {true, 1300}}, {false, false}},
        {"a release, then a press of its own time after another press",
         {{true, 1000}, {false, 1100}, {true, 1400}, {true, 1400}},
         {false, false, false}},
        {"synthetic events without time", {{true, 0}, {false, 0}, {true, 0}}, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence);
        ui::EnterRepeats repeats;
        std::vector<bool> seen;
        for (const auto& e : c.events)
            if (e.press)
                seen.push_back(repeats.press(e.time, e.flagged));
            else
                repeats.release(e.time);
        EXPECT_EQ(seen, c.repeats);
    }
}

// X's unflagged repeats, delivered as X delivers them: to the window.
void xRepeats(QWidget* window, unsigned long from) {
    QWindow* handle = window->windowHandle();
    for (unsigned long t = from; t < from + 200; t += 40) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        release.setTimestamp(t);
        QApplication::sendEvent(handle, &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        press.setTimestamp(t);
        QApplication::sendEvent(handle, &press);
    }
}

TEST_F(FormTest, AHeldEnterNeitherJudgesNorStartsAGame) {
    open(settingsLines(30, 20, 1, 2, {3}), onlyThreeTimesFour());
    BoxWatcher boxes;
    QTest::keyClick(w().Button2, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w().Edit1);
    heldEnter(w().Edit1);
    EXPECT_TRUE(boxes.seen.empty()) << "no conversion error for the empty field";
    EXPECT_TRUE(w().Edit1->isEnabled());
    type("12");
    EXPECT_EQ(w().Label12->text(), "RICHTIG") << "a deliberate Enter still judges";

    tick(2);
    ASSERT_EQ(QApplication::focusWidget(), w().Edit1);
    xRepeats(form.get(), 5000);
    EXPECT_TRUE(boxes.seen.empty()) << "an unflagged repeat judged the empty field";

    tick(28);
    ASSERT_EQ(boxes.seen.size(), 1u);
    ASSERT_EQ(form->focusWidget(), w().Button2);
    heldEnter(w().Button2);
    xRepeats(form.get(), 9000);
    EXPECT_FALSE(w().Timer1->isActive()) << "the held key started the next game";
    EXPECT_TRUE(w().Button2->isEnabled());
}

TEST(WindowPlaceTest, TheDesignedPlaceOnlyWhereTheWholeWindowFits) {
    const QSize outer(696, 480);
    const QPoint designed(243, 147);
    struct Case {
        const char* screen;
        QRect available;
        QPoint expected;
    };
    const Case cases[] = {
        {"1280 x 1024", QRect(0, 0, 1280, 1024), designed},
        {"1024 x 768 with a panel on top", QRect(0, 27, 1024, 741), designed},
        {"1024 x 600 netbook", QRect(0, 0, 1024, 600), QPoint(164, 60)},
        {"800 x 600", QRect(0, 0, 800, 600), QPoint(52, 60)},
        {"second screen", QRect(1920, 0, 800, 600), QPoint(1972, 60)},
        {"1024 x 768 at scale 1.5", QRect(0, 0, 683, 512), QPoint(0, 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const QPoint at = ui::placeOnScreen(c.available, outer, designed);
        EXPECT_EQ(at, c.expected);
        if (c.available.width() >= outer.width() && c.available.height() >= outer.height()) {
            EXPECT_TRUE(c.available.contains(QRect(at, outer)));
        }
    }
}

TEST_F(FormTest, TheWindowLiesOnTheScreen) {
    open(settingsLines(30, 20, 1, 2, {3}));
    const QRect available = form->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(form->frameGeometry()))
        << "window at " << form->x() << ", " << form->y() << " on a screen of " << available.width()
        << " x " << available.height();
}

TEST_F(FormTest, TheClockRunsOnUnderTheErrorBoxAndTheEndMessageOpensOnTopOfIt) {
    open(settingsLines(30, 5, 1, 2, {3}), onlyThreeTimesFour());
    bool timerRanUnderTheBox = false;
    std::string verdictUnderTheBox;
    BoxWatcher* watcher = nullptr;
    BoxWatcher boxes([&](QWidget* box, const test::SeenBox& seen) {
        if (seen.kind == "errorBox") {
            timerRanUnderTheBox = w().Timer1->isActive();
            tick(5);
            verdictUnderTheBox = w().Label12->text().toStdString();
            tick(25); // the game ends while the error box is still open
            EXPECT_EQ(watcher->seen.size(), 2u) << "the end message came on top";
        }
        BoxWatcher::pressEnter(box);
    });
    watcher = &boxes;

    QTest::mouseClick(w().Button2, Qt::LeftButton);
    type("12a");
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[0].title, "Kalumo 4.0");
    EXPECT_EQ(boxes.seen[0].text, "'12a' is not a valid integer value.");
    EXPECT_EQ(boxes.seen[1].text, "Die Übungsszeit ist abgelaufen");
    EXPECT_TRUE(timerRanUnderTheBox);
    EXPECT_EQ(verdictUnderTheBox, "ZU LANGSAM");
    EXPECT_EQ(readLines(dir.file(kResultsFile)).size(), 1u);
    EXPECT_TRUE(w().Button2->isEnabled());
}

TEST_F(FormTest, ErrorBoxHasTheStopIcon) {
    open(settingsLines(30, 5, 1, 2, {3}));
    std::filesystem::remove(dir.file(kSettingsFile));
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    BoxWatcher boxes([&](QWidget* box, const test::SeenBox&) {
        icon = qobject_cast<QMessageBox*>(box)->icon();
        BoxWatcher::pressEnter(box);
    });
    QTest::mouseClick(w().Button2, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].kind, "errorBox");
    EXPECT_EQ(boxes.seen[0].text,
              "Cannot open file " + QString::fromStdString(dir.path()) + "/einstellungen.lrn.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(w().Button2->isEnabled());
    EXPECT_FALSE(w().Edit1->isEnabled());
}

TEST_F(FormTest, AHugeBadLineGivesABoxOfReadableSize) {
    Lines scores(100, "0");
    scores[3] = std::string(5 << 20, '7');
    open(settingsLines(30, 5, 1, 2, {3}), scores);
    BoxWatcher boxes;
    QTest::mouseClick(w().Button2, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.seen[0].text.startsWith("'777"));
    EXPECT_TRUE(boxes.seen[0].text.endsWith("7' is not a valid integer value."));
    EXPECT_LE(boxes.seen[0].text.size(), 401);
    EXPECT_TRUE(w().Button2->isEnabled());
}

TEST_F(FormTest, MessageBoxHasNoIconAndEscapeDismissesIt) {
    open(settingsLines(30, 5, 1, 2, {}));
    bool hasOk = false;
    int maxTextWidth = 0;
    BoxWatcher boxes([&](QWidget* box, const test::SeenBox&) {
        hasOk = box->findChild<QPushButton*>()->text() == "OK";
        maxTextWidth = box->findChild<QLabel*>("text")->width();
        EXPECT_TRUE(box->findChildren<QMessageBox*>().isEmpty());
        BoxWatcher::pressEscape(box);
    });
    QTest::mouseClick(w().Button2, Qt::LeftButton); // no row: refused with a message
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].kind, "messageBox");
    EXPECT_TRUE(boxes.seen[0].text.startsWith("Es ist keine Reihe"));
    EXPECT_TRUE(hasOk);
    // The text is longer than a line of half the screen: it wraps at that width.
    EXPECT_EQ(maxTextWidth, form->screen()->availableGeometry().width() / 2);
    EXPECT_TRUE(w().Button2->isEnabled());
}

TEST_F(FormTest, BeendenBeforeAnyGameWritesTheOverviewAndCloses) {
    open(settingsLines(120, 5, 2, 2, {1, 2, 3}));
    BoxWatcher boxes;
    QTest::mouseClick(w().Button1, Qt::LeftButton);
    EXPECT_TRUE(boxes.seen.empty());
    const Lines overview = readLines(dir.file(kOverviewFile));
    ASSERT_EQ(overview.size(), 100u);
    for (const auto& line : overview)
        EXPECT_EQ(line.substr(0, 20), std::string(20, ' '));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormTest, BeendenWithoutAScoreFileReportsAndStaysOpen) {
    open(settingsLines(120, 5, 2, 2, {1}));
    std::filesystem::remove(dir.file(kScoreFile));
    BoxWatcher boxes;
    QTest::mouseClick(w().Button1, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text,
              "Cannot open file " + QString::fromStdString(dir.file(kScoreFile)) + ".");
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(dir.exists(kOverviewFile));
}

TEST_F(FormTest, ClosingByTheFrameWritesNothing) {
    open(settingsLines(30, 5, 1, 2, {3}), onlyThreeTimesFour());
    QTest::mouseClick(w().Button2, Qt::LeftButton);
    type("12");
    const std::string before = dir.read(kScoreFile);
    form->close();
    EXPECT_EQ(dir.read(kScoreFile), before);
    EXPECT_EQ(dir.entries(), (Lines{"basis.lrn", "einstellungen.lrn", "resultate.txt"}));
}

} // namespace
} // namespace kalumo
