// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childwindow.h"

#include "childview.h"
#include "form.h"
#include "heldkeys.h"
#include "style.h"

#include <QLabel>
#include <QPushButton>

namespace kalumo::ui {

namespace {

QString q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

ChildWindow::ChildWindow(TForm1& form, QSize designSize, std::shared_ptr<ChildFolder> folder,
                         const Clock& clock, Say say)
    : form_(form), designSize_(designSize), say_(std::move(say)),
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
    c_.grid = new FactGrid(&form_);
    // As large as the room beside the problem allows, its numbers readable.
    c_.grid->setGeometry(562, 94, 124, 124);
    c_.grid->hide();
    c_.gridCaption =
        label({570, 220, 112, 32}, bold(12), QStringLiteral("Das kann ich schon sicher"), false);
    c_.gridCaption->setText(QStringLiteral("Das kann ich\nschon sicher"));
    c_.gridCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    c_.lastGame = label({0, 394, 300, 20}, bold(15), QStringLiteral("Letztes Spiel"), false);
    c_.lastGame->setText(QStringLiteral("Letztes Spiel:"));

    c_.slip = label({144, 216, 425, 26}, bold(17), QStringLiteral("Hinweis"), true);
    c_.slip->setAlignment(Qt::AlignCenter);
    c_.dots = new DotField(&form_);
    c_.dots->setGeometry(144, 250, 156, 156);
    c_.dots->hide();
    c_.hint = label({308, 250, 372, 156}, bold(22), QStringLiteral("Tipp"), true);
    c_.hint->setWordWrap(true);
    c_.hint->setMargin(8);
    c_.hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    c_.result = new ResultPage(&form_);
    c_.result->setGeometry(16, 16, 656, 392);
    c_.result->hide();
    QObject::connect(c_.result, &ResultPage::done, &form_, &TForm1::WeiterClick);

    // The chooser's buttons, with its visible focus.
    const QString buttonStyle = framedButtonStyle(QStringLiteral("QPushButton"), 2, 8);
    for (QPushButton* b : {w.Button5, w.Button6})
        b->setStyleSheet(buttonStyle);
    // Keys are ignored here for a moment around the result.
    quiet_ = new QuietKeys(&form_);
    for (QPushButton* b : {w.Button1, w.Button2, w.Button4, c_.result->weiter()}) {
        b->setStyleSheet(buttonStyle);
        quiet_->watch(b);
    }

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
    describeStartScreen();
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
    const bool playing = !form_.game().state.gameOver;
    const bool between = !playing && !form_.Result.visible;
    // The game has the window to itself; the buttons come back between games.
    for (QPushButton* b : {w.Button1, w.Button2, w.Button4})
        b->setVisible(between);
    c_.greeting->setVisible(between && !name_.empty() && !form_.Label12.visible);
    c_.grid->setVisible(between);
    c_.gridCaption->setVisible(between);
    c_.lastGame->setVisible(between && playedHere_);
    describeStartScreen();

    const auto& slip = form_.Slip;
    setLabelText(c_.slip, slip.text);
    c_.slip->setVisible(slip.visible);
    if (!slip.visible) {
        announcedSlip_.clear();
    } else if (slip.text != announcedSlip_) {
        announcedSlip_ = slip.text;
        say_(q(slip.text));
    }
    const auto& hint = form_.Hint;
    if (hint.visible) {
        c_.dots->setFact(hint.a, hint.b);
        setLabelText(c_.hint, hint.sentence);
    }
    c_.dots->setVisible(hint.visible);
    c_.hint->setVisible(hint.visible);

    if (form_.Result.visible && !resultShown_) showResult();
    if (!form_.Result.visible && resultShown_) {
        resultShown_ = false;
        c_.result->hide();
        // The start needs a deliberate press, not the Enter that closed the result.
        quiet_->quietFor(std::chrono::seconds(1));
        w.Button2->setFocus();
    }
}

// What the start screen shows, said with "Spiel starten" by a screen reader.
void ChildWindow::describeStartScreen() {
    QString about = c_.greeting->text();
    if (playedHere_)
        about += QStringLiteral(" Letztes Spiel: %1 richtig, %2 falsch, %3 nicht gelöst.")
                     .arg(q(form_.Label6.text), q(form_.Label8.text), q(form_.Label10.text));
    about += QStringLiteral(" Das kann ich schon: ") + c_.grid->counts() + u'.';
    about = about.trimmed();
    QPushButton* start = form_.widgets().Button2;
    if (start->accessibleDescription() != about) start->setAccessibleDescription(about);
}

void ChildWindow::showResult() {
    resultShown_ = true;
    playedHere_ = true;
    const auto& result = form_.Result;
    c_.result->showGame(result.seconds, result.right, result.wrong, result.late, q(result.problem));
    c_.result->show();
    c_.result->raise();
    // The Enter meant for the last problem closes nothing.
    quiet_->quietFor(std::chrono::seconds(1));
    c_.result->weiter()->setFocus();
    const ResultsEntry game{"", "", result.seconds, result.right, result.wrong, result.late};
    if (!reader_.start(ProgressReader::Game{game, result.answersFrom}))
        say_(c_.result->spoken()); // the counts at least
}

void ChildWindow::progressRead(const report::AfterGame& read, bool afterGame) {
    c_.grid->setProgress(read.progress);
    describeStartScreen();
    if (!afterGame || !resultShown_) return;
    c_.result->showComparison(q(read.comparison));
    c_.result->addReadProblem(q(read.problem));
    c_.result->showProgress(read.progress);
    say_(c_.result->spoken());
}

bool ChildWindow::keysQuiet() const {
    return quiet_->quiet();
}

} // namespace kalumo::ui
