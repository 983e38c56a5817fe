// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childwindow.h"

#include "accessibility.h"
#include "childlayout.h"
#include "childview.h"
#include "form.h"
#include "heldkeys.h"
#include "hint.h"
#include "pathgame.h"
#include "resultspeech.h"
#include "style.h"
#include "terms.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kalumo::ui {

namespace {

QString q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The calm hint's dot field and its sentence beside it, in the design; a
// hint without a picture has its sentence across both.
constexpr QRect kDotsDesign{144, 250, 156, 156};
constexpr QRect kHintDesign{308, 250, 372, 156};

} // namespace

ChildWindow::ChildWindow(TForm1& form, QSize designSize, std::shared_ptr<ChildFolder> folder,
                         const Clock& clock, Say say)
    : form_(form), designSize_(designSize), say_(std::move(say)), gate_(clock), folder_(folder),
      reader_(std::move(folder), clock, [this](const report::AfterGame& read, bool afterGame) {
          progressRead(read, afterGame);
      }) {
    build();
}

void ChildWindow::build() {
    using namespace childcolours;
    const auto& w = form_.widgets();
    auto plate = [](QWidget* widget, QRgb text) {
        QPalette p = widget->palette();
        p.setColor(QPalette::Window, QColor::fromRgb(kPlate));
        p.setColor(QPalette::WindowText, QColor::fromRgb(text));
        widget->setPalette(p);
        widget->setAutoFillBackground(true);
    };
    plate(w.Label12, kWrong);
    plate(w.Label11, kWrong);
    // White on the teal window (4.8 : 1, for large text), or dark on a plate.
    auto label = [this, &plate](const QRect& r, const QFont& font, const QString& name,
                                bool onPlate) {
        auto* l = new QLabel(&form_);
        l->setGeometry(r);
        l->setFont(font);
        l->setTextFormat(Qt::PlainText);
        l->setAccessibleName(name);
        if (onPlate) {
            plate(l, kText);
        } else {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, Qt::white);
            l->setPalette(p);
        }
        l->hide();
        return l;
    };
    auto bold = [](int px) { return designFont(QStringLiteral("Arial"), px, QFont::Bold); };
    c_.greeting =
        label({16, 40, 656, 52}, designFont(QStringLiteral("Arial Black"), 30, QFont::Black),
              QStringLiteral("Begrüßung"), false);
    c_.greeting->setAlignment(Qt::AlignCenter);
    // Where the child is on the learning path, between the grids.
    c_.path = label({144, 164, 414, 48}, bold(17), QStringLiteral("Lernweg"), false);
    c_.path->setAlignment(Qt::AlignCenter);
    c_.path->setWordWrap(true);
    c_.grid = new FactGrid(&form_);
    // As large as the room beside the problem allows, its numbers readable.
    c_.grid->setGeometry(562, 94, 124, 124);
    c_.grid->hide();
    c_.gridCaption =
        label({570, 220, 112, 32}, bold(12), QStringLiteral("Das kann ich schon sicher"), false);
    c_.gridCaption->setText(QStringLiteral("Das kann ich\nschon sicher"));
    c_.gridCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Mirrored on the left, where the start screen has room as well.
    c_.divisionGrid = new FactGrid(&form_, Kind::Division);
    c_.divisionGrid->setGeometry(16, 94, 124, 124);
    c_.divisionGrid->hide();
    c_.divisionCaption =
        label({16, 220, 124, 32}, bold(12), QStringLiteral("Geteiltaufgaben"), false);
    c_.divisionCaption->setText(QStringLiteral("Geteiltaufgaben\nschon sicher"));
    c_.divisionCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Between the two, under the greeting, the pitch of their cells.
    c_.zeroGrid = new FactGrid(&form_, Kind::Zero);
    c_.zeroGrid->setGeometry(271, 94, 147, 46);
    c_.zeroGrid->hide();
    c_.zeroCaption =
        label({144, 142, 400, 16}, bold(12), QStringLiteral("Aufgaben mit 0 schon sicher"), false);
    c_.zeroCaption->setText(QStringLiteral("Aufgaben mit 0 schon sicher"));
    c_.zeroCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    c_.lastGame = label({0, 394, 300, 20}, bold(15), QStringLiteral("Letztes Spiel"), false);
    c_.lastGame->setText(QStringLiteral("Letztes Spiel:"));

    c_.slip = label({144, 216, 425, 26}, bold(17), QStringLiteral("Hinweis"), true);
    c_.slip->setAlignment(Qt::AlignCenter);
    c_.dots = new DotField(&form_);
    c_.dots->setGeometry(kDotsDesign);
    c_.dots->hide();
    c_.hint = label(kHintDesign, bold(22), QStringLiteral("Tipp"), true);
    c_.hint->setWordWrap(true);
    c_.hint->setMargin(8);
    c_.hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // A warm-up's number stands where a problem stands, in its font and colour.
    c_.warmUp = new QLabel(&form_);
    c_.warmUp->setGeometry(16, 160, 408, 52);
    c_.warmUp->setFont(w.lfa1->font());
    c_.warmUp->setTextFormat(Qt::PlainText);
    c_.warmUp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c_.warmUp->setAccessibleName(QStringLiteral("Aufwärmen"));
    c_.warmUp->hide();

    c_.result = new ResultPage(&form_);
    c_.result->setGeometry(16, 16, 656, 392);
    c_.result->hide();
    QObject::connect(c_.result, &ResultPage::done, &form_, &TForm1::WeiterClick);

    // The chooser's buttons, with its visible focus.
    const QString buttonStyle = framedButtonStyle(QStringLiteral("QPushButton"), 2, 8);
    for (QPushButton* b : {w.Button5, w.Button6})
        b->setStyleSheet(buttonStyle);
    // Only new presses count on "Weiter" and, just after it, on the start screen.
    gated_ = new GatedKeys(gate_, &form_);
    for (QPushButton* b : {w.Button1, w.Button2, w.Button4, c_.result->weiter()}) {
        b->setStyleSheet(buttonStyle);
        gated_->watch(b);
    }
    // German schools write a product with a dot; it sits centred between the factors.
    w.Label2->setText(QStringLiteral("·"));
    w.Label2->setGeometry(292, 160, 44, 52);
    w.Label2->setAlignment(Qt::AlignCenter);
    w.Label2->setProperty("grows", false);
    w.Label1->setAlignment(Qt::AlignCenter);
    c_.zeroCaption->setWordWrap(true);

    // After the start screen's buttons, the grids as they stand from the left.
    QWidget::setTabOrder(w.CheckBox.back(), c_.divisionGrid);
    QWidget::setTabOrder(c_.divisionGrid, c_.zeroGrid);
    QWidget::setTabOrder(c_.zeroGrid, c_.grid);
    for (FactGrid* grid : c_.result->grids())
        grid->setSay(say_);
    for (FactGrid* grid : {c_.grid, c_.divisionGrid, c_.zeroGrid})
        grid->setSay(say_);

    for (QObject* o : form_.children()) {
        auto* widget = qobject_cast<QWidget*>(o);
        if (widget == nullptr || widget == c_.result) continue;
        placed_.push_back({widget, widget->geometry(), widget->font().pixelSize(),
                           widget->property("grows").toBool()});
    }
    placed_.push_back({c_.result, c_.result->geometry(), -1, false});
}

void ChildWindow::setName(const std::string& name) {
    name_ = name;
    c_.greeting->setText(QStringLiteral("Hallo %1!").arg(q(name)));
    readPath();
    describeStartScreen();
}

void ChildWindow::readPath() {
    const auto where = folder_ ? pathWhere(*folder_) : std::nullopt;
    c_.path->setText(where ? q(where->shown) : QString());
    pathSpoken_ = where ? q(where->spoken) : QString();
    c_.path->setAccessibleName(where ? pathSpoken_ : QStringLiteral("Lernweg"));
}

void ChildWindow::rescale() {
    const double scale = std::min(form_.width() / double(designSize_.width()),
                                  form_.height() / double(designSize_.height()));
    const double left = (form_.width() - designSize_.width() * scale) / 2;
    const double top = (form_.height() - designSize_.height() * scale) / 2;
    auto at = [&](double v, double offset) { return static_cast<int>(offset + v * scale + 0.5); };
    for (const auto& p : placed_) {
        if (p.fontPx > 0) {
            QFont f = p.widget->font();
            f.setPixelSize(std::max(1, static_cast<int>(p.fontPx * scale + 0.5)));
            p.widget->setFont(f);
        }
        const QRect r(
            QPoint(at(p.design.left(), left), at(p.design.top(), top)),
            QPoint(at(p.design.right() + 1, left) - 1, at(p.design.bottom() + 1, top) - 1));
        if (p.grows) {
            p.widget->move(r.topLeft());
            if (auto* l = qobject_cast<QLabel*>(p.widget); l != nullptr && !l->text().isEmpty())
                l->adjustSize();
        } else {
            p.widget->setGeometry(r);
        }
    }
    c_.result->setScale(scale);
    column_ = fitsColumn(form_.size()) && !settingsOpen();
    c_.path->setAlignment(Qt::AlignCenter);
    if (column_) layOutColumn();
}

// The teacher's settings keep the design's arrangement, which has room for them.
bool ChildWindow::settingsOpen() const {
    return form_.Label13.visible || form_.Button5.visible;
}

void ChildWindow::layOutColumn() {
    const auto& w = form_.widgets();
    const ChildLayout l = layOutChild(form_.size());
    const auto place = [](QWidget* widget, const QRect& r, int fontPx) {
        widget->setGeometry(r);
        if (fontPx > 0) {
            QFont f = widget->font();
            f.setPixelSize(fontPx);
            widget->setFont(f);
        }
    };
    place(c_.greeting, l.status, l.statusPx);
    // Between games the column is full from the greeting to the grids: the
    // stage stands at the foot, right of "Letztes Spiel".
    place(c_.path, l.lastGame, l.counterPx);
    c_.path->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(w.Label12, l.status, l.statusPx);
    place(w.Label11, l.reminder, l.reminderPx);
    place(w.lfa1, l.first, l.problemPx);
    place(w.Label2, l.sign, l.problemPx);
    place(w.lfa2, l.second, l.problemPx);
    place(w.Label1, l.equals, l.problemPx);
    place(w.Edit1, l.answer, l.problemPx);
    place(c_.warmUp, QRect(l.first.topLeft(), l.equals.bottomRight()), l.problemPx);
    place(c_.slip, l.slip, l.slipPx);
    place(c_.dots, l.dots, -1);
    place(c_.hint, hintBeside_ ? l.hintBesideDots : l.hintAlone, l.hintPx);
    place(w.Button2, l.start, l.buttonPx);
    place(w.Button1, l.quit, l.buttonPx);
    place(w.Button4, l.settings, l.buttonPx);

    const std::array<FactGrid*, 3> grids{c_.divisionGrid, c_.zeroGrid, c_.grid};
    const std::array<QLabel*, 3> captions{c_.divisionCaption, c_.zeroCaption, c_.gridCaption};
    std::array<bool, 3> shown{};
    for (std::size_t i = 0; i < grids.size(); ++i)
        shown[i] = shows_[static_cast<std::size_t>(kindNumber(grids[i]->kind()))];
    const auto lefts = gridLefts(l, shown);
    for (std::size_t i = 0; i < grids.size(); ++i) {
        const QSize size = FactGrid::sizeBeside(grids[i]->kind(), l.gridSide);
        place(grids[i], QRect(QPoint(lefts[i], l.gridsTop), size), -1);
        place(captions[i],
              QRect(lefts[i], l.gridsTop - l.captionHeight, size.width(), l.captionHeight),
              l.captionPx);
    }

    place(c_.lastGame, l.lastGame, l.counterPx);
    const std::array<std::pair<QLabel*, QLabel*>, 4> counters{std::pair{w.Label3, w.Label4},
                                                              {w.Label5, w.Label6},
                                                              {w.Label7, w.Label8},
                                                              {w.Label9, w.Label10}};
    for (std::size_t i = 0; i < counters.size(); ++i) {
        auto [caption, value] = counters[i];
        for (QLabel* part : {caption, value}) {
            QFont f = part->font();
            f.setPixelSize(l.counterPx);
            part->setFont(f);
        }
        caption->move(l.counters[i]);
        caption->adjustSize();
        value->move(caption->geometry().right() + 1 + l.counterPx / 3, l.counters[i].y());
        value->adjustSize();
    }
    c_.result->setGeometry(l.result);
    c_.result->setScale(l.resultScale, true);
}

// Beside its picture, or where the picture would stand: no empty field.
void ChildWindow::placeHint(bool besidePicture) {
    if (hintBeside_ != besidePicture) {
        hintBeside_ = besidePicture;
        if (column_) layOutColumn();
    }
    const QRect design =
        besidePicture ? kHintDesign : QRect(kDotsDesign.topLeft(), kHintDesign.bottomRight());
    for (auto& p : placed_)
        if (p.widget == c_.hint && p.design != design) {
            p.design = design;
            rescale();
        }
}

void ChildWindow::render() {
    using namespace childcolours;
    const auto& w = form_.widgets();
    const QColor verdict = QColor::fromRgb(form_.Label12.text == "RICHTIG"      ? kRight
                                           : form_.Label12.text == "ZU LANGSAM" ? kLate
                                                                                : kWrong);
    for (QLabel* l : {w.Label12, w.Label11})
        if (l->palette().color(QPalette::WindowText) != verdict) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, verdict);
            l->setPalette(p);
        }
    if (column_ != (fitsColumn(form_.size()) && !settingsOpen())) rescale();
    const bool playing = !form_.game().state.gameOver;
    const bool between = !playing && !form_.Result.visible;
    // The game has the window to itself; the buttons come back between games.
    for (QPushButton* b : {w.Button1, w.Button2, w.Button4})
        b->setVisible(between);
    // No empty problem on the start screen; a warm-up's number stands alone
    // where the problem stands.
    const bool problem = playing && !form_.WarmUp.visible;
    for (QWidget* part : std::initializer_list<QWidget*>{w.lfa1, w.Label2, w.lfa2, w.Label1})
        part->setVisible(problem);
    w.Edit1->setVisible(playing);
    c_.greeting->setVisible(between && !name_.empty() && !form_.Label12.visible);
    c_.path->setVisible(between && !pathSpoken_.isEmpty() && !form_.Label12.visible);
    showGrids(between);
    c_.lastGame->setVisible(between && playedHere_);
    describeStartScreen();

    setLabelText(w.Label2, form_.Sign);
    const auto& slip = form_.Slip;
    const auto& hint = form_.Hint;
    setLabelText(c_.slip, slip.text);
    c_.slip->setVisible(slip.visible);
    if (!slip.visible) {
        announcedSlip_.clear();
    } else if (slip.text != announcedSlip_) {
        announcedSlip_ = slip.text;
        // A line that comes with a new hint is said with the verdict.
        if (!(hint.visible && c_.hint->isHidden())) say_(q(slip.text));
    }
    setLabelText(c_.warmUp, form_.WarmUp.text);
    // Found by its name when a screen reader looks around, and read by it.
    setSpokenDescription(c_.warmUp, q(form_.SpokenWarmUp));
    c_.warmUp->setVisible(form_.WarmUp.visible);
    if (hint.visible) {
        if (hint.picture && c_.dots->picture() != *hint.picture) c_.dots->setPicture(*hint.picture);
        placeHint(hint.picture.has_value());
        setLabelText(c_.hint, keepTermsTogether(hint.sentence));
    }
    c_.dots->setVisible(hint.visible && hint.picture);
    c_.hint->setVisible(hint.visible);

    if (form_.Result.visible && !resultShown_) showResult();
    if (!form_.Result.visible && resultShown_) {
        resultShown_ = false;
        c_.result->hide();
        readPath();
        // The start needs a deliberate press, not one of the Enters that
        // went on after the result.
        gate_.close(std::chrono::seconds(2));
        w.Button2->setFocus();
    }
}

// Each kind's grid, named by its kind where there are more; the
// Malaufgaben alone keep the caption they always had.
void ChildWindow::showGrids(bool between) {
    const auto shows = [this](Kind kind) {
        return shows_[static_cast<std::size_t>(kindNumber(kind))];
    };
    const bool alone = !shows(Kind::Division) && !shows(Kind::Zero);
    const QString times = alone ? QStringLiteral("Das kann ich schon sicher")
                                : QStringLiteral("Malaufgaben schon sicher");
    if (c_.gridCaption->accessibleName() != times) {
        c_.gridCaption->setText(alone ? QStringLiteral("Das kann ich\nschon sicher")
                                      : QStringLiteral("Malaufgaben\nschon sicher"));
        c_.gridCaption->setAccessibleName(times);
    }
    for (auto [grid, caption] : {std::pair{c_.grid, c_.gridCaption},
                                 {c_.divisionGrid, c_.divisionCaption},
                                 {c_.zeroGrid, c_.zeroCaption}}) {
        grid->setVisible(between && shows(grid->kind()));
        caption->setVisible(between && shows(grid->kind()));
    }
}

// What the start screen shows, said with "Spiel starten" by a screen reader.
void ChildWindow::describeStartScreen() {
    QString about = c_.greeting->text();
    if (!pathSpoken_.isEmpty()) about += u' ' + pathSpoken_;
    if (playedHere_)
        about += u' ' + q(report::lastGameSpoken(form_.Label6.text, form_.Label8.text,
                                                 form_.Label10.text));
    for (const FactGrid* grid : {c_.divisionGrid, c_.zeroGrid, c_.grid})
        if (shows_[static_cast<std::size_t>(kindNumber(grid->kind()))])
            about += u' ' + grid->summary();
    about = about.trimmed();
    QPushButton* start = form_.widgets().Button2;
    setSpokenDescription(start, about);
}

void ChildWindow::showResult() {
    resultShown_ = true;
    playedHere_ = true;
    const auto& result = form_.Result;
    c_.result->showGame(result.seconds, result.right, result.wrong, result.late, q(result.problem));
    c_.result->showNews(q(result.news), q(result.newsSpoken));
    c_.result->show();
    c_.result->raise();
    // The page itself has the focus, where Enter closes nothing, and it is
    // read whole; "Weiter" is reached with Tab, its keys counting only from
    // 3 s on. A child who presses on, or a blind child who answers after the
    // speech, sends Enters well past the game's end.
    gate_.close(std::chrono::seconds(3));
    c_.result->setFocus();
    const ResultsEntry game{"", "", result.seconds, result.right, result.wrong, result.late};
    if (!reader_.start(ProgressReader::Game{game, result.answersFrom, result.calm}))
        resultRead(); // the counts at least
}

// The page is complete, or as complete as it gets: said once. Not as the
// focused page's description too: a screen reader that reads the focus
// after the page is complete would say it all twice.
void ChildWindow::resultRead() {
    say_(c_.result->spoken());
}

void ChildWindow::progressRead(const report::AfterGame& read, bool afterGame) {
    const bool between = form_.game().state.gameOver && !form_.Result.visible;
    for (FactGrid* grid : {c_.grid, c_.divisionGrid, c_.zeroGrid}) {
        grid->setProgress(read.progress);
        shows_[static_cast<std::size_t>(kindNumber(grid->kind()))] =
            read.progress.shows(grid->kind());
    }
    form_.childGame()->knownByHeart(read.progress.known);
    if (column_) layOutColumn();
    showGrids(between);
    describeStartScreen();
    if (!afterGame || !resultShown_) return;
    c_.result->showComparison(q(read.comparison));
    c_.result->addReadProblem(q(read.problem));
    c_.result->showProgress(read.progress);
    resultRead();
}

} // namespace kalumo::ui
