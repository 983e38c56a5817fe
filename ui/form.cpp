// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "form.h"

#include "accessibility.h"

#include "boxes.h"
#include "buildconfig.h"
#include "childview.h"
#include "errors.h"
#include "heldkeys.h"
#include "hint.h"
#include "placement.h"
#include "progress.h"
#include "spinbox.h"
#include "style.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <thread>

namespace kalumo::ui {

namespace {

// The design's client area; every control is placed in it in pixels, which
// Qt scales on high-DPI screens.
constexpr QSize kClientSize(688, 446);
// The design's outer size and place, frame included.
constexpr QSize kOuterSize(696, 480);
constexpr QPoint kDesignedPlace(243, 147);

QFont arialBlack(int px) {
    return designFont(QStringLiteral("Arial Black"), px, QFont::Black);
}
QFont arial(int px) {
    return designFont(QStringLiteral("Arial"), px);
}
QFont msSansSerif(int px, QFont::Weight w = QFont::Normal) {
    return designFont(QStringLiteral("MS Sans Serif"), px, w);
}

QString q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Each change of a name reaches a screen reader; an unchanged one must not.
void setSpokenName(QWidget* widget, const QString& name) {
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

void setLabelText(QLabel* label, const std::string& text, bool growsToTheRight = false) {
    const QString t = q(text);
    if (label->text() == t) return;
    label->setText(t);
    if (growsToTheRight) label->adjustSize();
}

} // namespace

TForm1::TForm1(Environment environment, PasswordCheck passwordMatches, QWidget* parent)
    : QWidget(parent), child_(environment.child != nullptr), childFolder_(environment.child),
      clock_(environment.clock),
      game_(*this, environment),
      panel_(*this, {std::move(passwordMatches), buildconfig::kContactEmail,
                     environment.workingDirectory, environment.child}) {
    build();
    if (child_) buildChildParts();
    announcer_ = new Announcer(this);
    game_.FormCreate();
    render();
    if (child_) readProgress(std::nullopt);
}

void TForm1::build() {
    setWindowTitle(QStringLiteral("Lernprogramm Kalumo"));
    // A child's window may grow to a classroom screen; the folder's keeps its size.
    if (child_) {
        setMinimumSize(kClientSize);
        resize(kClientSize);
    } else {
        setFixedSize(kClientSize);
    }
    // The design's place only where the whole window fits: small and scaled
    // screens get it centred instead.
    const QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    move(placeOnScreen(where->availableGeometry(), kOuterSize, kDesignedPlace));
    paintTeal(this);
    setFont(msSansSerif(11));

    // Labels size themselves to their text unless the design fixes their box.
    auto label = [this](int x, int y, int w, int h, const QString& text, const QFont& font,
                        bool fixed, const QString& name) {
        auto* l = new QLabel(text, this);
        l->setFont(font);
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(x, y, w, h);
        if (fixed)
            l->setAlignment(Qt::AlignCenter);
        else
            l->adjustSize();
        l->setProperty("grows", !fixed);
        l->setAccessibleName(name);
        return l;
    };
    auto button = [this](int x, int y, int w, int h, const QString& text, const QFont& font) {
        auto* b = new QPushButton(text, this);
        b->setFont(font);
        b->setGeometry(x, y, w, h);
        b->setAutoDefault(true); // Enter clicks the focused button, as Space does
        b->setAccessibleName(text);
        return b;
    };

    w_.lfa1 = label(240, 160, 52, 52, {}, arialBlack(37), true, QStringLiteral("Erster Faktor"));
    w_.lfa2 = label(336, 160, 52, 52, {}, arialBlack(37), true, QStringLiteral("Zweiter Faktor"));
    w_.Label1 = label(392, 160, 24, 52, QStringLiteral("="), arialBlack(37), false,
                      QStringLiteral("gleich"));
    w_.Edit1 = new QLineEdit(this);
    w_.Edit1->setGeometry(432, 160, 73, 50);
    w_.Edit1->setFont(arial(37));
    w_.Edit1->setAccessibleName(QStringLiteral("Antwort"));
    // The correction stands in the disabled field; it must stay easy to read.
    QPalette readable = w_.Edit1->palette();
    readable.setColor(QPalette::Disabled, QPalette::Text,
                      readable.color(QPalette::Active, QPalette::Text));
    w_.Edit1->setPalette(readable);
    w_.Edit1->installEventFilter(this);
    // Only what the child types counts, not the program's own corrections.
    connect(w_.Edit1, &QLineEdit::textEdited, this, [this] { Edit1Change(); });
    w_.Label2 =
        label(304, 160, 25, 52, QStringLiteral("x"), arialBlack(37), false, QStringLiteral("mal"));

    w_.Timer1 = new QTimer(this);
    w_.Timer1->setInterval(1000);
    connect(w_.Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    w_.Button2 = button(144, 224, 209, 41, QStringLiteral("Spiel starten"), arialBlack(21));
    connect(w_.Button2, &QPushButton::clicked, this, &TForm1::Button3Click);

    w_.Label3 =
        label(0, 416, 37, 22, QStringLiteral("Zeit:"), arial(19), false, QStringLiteral("Zeit"));
    w_.Label4 = label(40, 416, 11, 22, {}, arial(19), false, {});
    w_.Label5 = label(144, 416, 63, 22, QStringLiteral("Richtig:"), arial(19), false,
                      QStringLiteral("Richtig"));
    w_.Label6 = label(208, 416, 11, 22, {}, arial(19), false, {});
    w_.Label7 = label(288, 416, 61, 22, QStringLiteral("Falsch:"), arial(19), false,
                      QStringLiteral("Falsch"));
    w_.Label8 = label(352, 416, 11, 22, {}, arial(19), false, {});
    w_.Label9 = label(440, 416, 104, 22, QStringLiteral("Nicht gelöst:"), arial(19), false,
                      QStringLiteral("Nicht gelöst"));
    w_.Label10 = label(552, 416, 11, 22, {}, arial(19), false, {});

    w_.Label12 = label(40, 40, 601, 52, {}, arialBlack(37), true, QStringLiteral("Bewertung"));
    w_.Label11 = label(16, 104, 665, 49, q(Label11.text), arialBlack(35), true, q(Label11.text));
    for (QLabel* red : {w_.Label11, w_.Label12}) {
        QPalette p = red->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        red->setPalette(p);
    }

    w_.Button1 = button(360, 224, 209, 41, QStringLiteral("Beenden"), arialBlack(21));
    connect(w_.Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    w_.Button4 = button(248, 272, 209, 41, QStringLiteral("Einstellungen"), arialBlack(21));
    connect(w_.Button4, &QPushButton::clicked, this, &TForm1::Button4Click);

    w_.Edit2 = new QLineEdit(this);
    w_.Edit2->setGeometry(328, 320, 129, 21);
    w_.Edit2->setEchoMode(QLineEdit::Password);
    w_.Edit2->setAccessibleName(QStringLiteral("Passwort"));
    w_.Edit2->installEventFilter(this);
    w_.Label13 = label(248, 320, 65, 20, q(Label13.text), msSansSerif(16), false, q(Label13.text));

    const QFont captionFont = msSansSerif(13, QFont::Bold);
    std::array<QLabel**, 4> captions{&w_.Label14, &w_.Label15, &w_.Label16, &w_.Label17};
    std::array<const Label*, 4> captionModels{&Label14, &Label15, &Label16, &Label17};
    for (int n = 0; n < 4; ++n) {
        const int top = 280 + 32 * n;
        const SpinEdit& model = spinEdit(n + 1);
        *captions[n] = label(464, top + 3, 160, 16, q(captionModels[n]->text), captionFont, false,
                             q(captionModels[n]->text));
        auto* spin = new SpinBox(this);
        spin->setGeometry(632, top, 41, 22);
        spin->setRange(model.minValue, model.maxValue);
        spin->setValue(model.value());
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        spin->setAccessibleName(q(captionModels[n]->text));
        w_.SpinEdit[n] = spin;
    }
    w_.Button5 = button(360, 352, 97, 41, QStringLiteral("Speichern"), arialBlack(16));
    w_.Button6 = button(248, 352, 97, 41, QStringLiteral("Verlassen"), arialBlack(16));
    connect(w_.Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(w_.Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    for (int r = 0; r < 10; ++r) {
        const auto caption = kRowCaptions[static_cast<std::size_t>(r)];
        auto* box = new QCheckBox(QString::fromUtf8(caption.data(), caption.size()), this);
        box->setGeometry(r < 5 ? 8 : 120, 280 + 24 * (r % 5), 97, 17);
        w_.CheckBox[static_cast<std::size_t>(r)] = box;
    }

    // Tab order of the design; hidden and disabled controls are skipped.
    QList<QWidget*> order{w_.Edit1, w_.Button2, w_.Button1, w_.Button4, w_.Edit2};
    for (QWidget* spin : w_.SpinEdit)
        order << spin;
    order << w_.Button5 << w_.Button6;
    for (QWidget* box : w_.CheckBox)
        order << box;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// A child's window: verdicts on a plate in colours a child tells apart, a
// German line for a slip, the calm mode's hint, a greeting, the grid of what
// is known, the result page, a visible focus, and everything scaling.
void TForm1::buildChildParts() {
    using namespace childcolours;
    auto plate = [](QWidget* w, QRgb text) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, QColor::fromRgb(kPlate));
        p.setColor(QPalette::WindowText, QColor::fromRgb(text));
        w->setPalette(p);
        w->setAutoFillBackground(true);
    };
    plate(w_.Label12, kWrong);
    plate(w_.Label11, kWrong);
    // White on the teal window (4.8 : 1, for large text), or dark on a plate.
    auto label = [this, &plate](const QRect& r, const QFont& font, const QString& name,
                                bool onPlate) {
        auto* l = new QLabel(this);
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
    c_.greeting = label({16, 40, 656, 52}, arialBlack(30), QStringLiteral("Begrüßung"), false);
    c_.greeting->setAlignment(Qt::AlignCenter);
    c_.grid = new FactGrid(this);
    c_.grid->setGeometry(588, 100, 90, 90);
    c_.grid->hide();
    c_.gridCaption =
        label({566, 194, 120, 32}, bold(12), QStringLiteral("Das kann ich schon sicher"), false);
    c_.gridCaption->setText(QStringLiteral("Das kann ich\nschon sicher"));
    c_.gridCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    c_.lastGame = label({0, 394, 300, 20}, bold(15), QStringLiteral("Letztes Spiel"), false);
    c_.lastGame->setText(QStringLiteral("Letztes Spiel:"));

    c_.slip = label({144, 216, 425, 26}, bold(17), QStringLiteral("Hinweis"), true);
    c_.slip->setAlignment(Qt::AlignCenter);
    c_.dots = new DotField(this);
    c_.dots->setGeometry(144, 250, 156, 156);
    c_.dots->hide();
    c_.hint = label({308, 250, 372, 156}, bold(22), QStringLiteral("Tipp"), true);
    c_.hint->setWordWrap(true);
    c_.hint->setMargin(8);
    c_.hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    c_.result = new ResultPage(this);
    c_.result->setGeometry(16, 16, 656, 392);
    c_.result->hide();
    connect(c_.result, &ResultPage::done, this, &TForm1::WeiterClick);

    // The chooser's buttons, with its visible focus.
    const QString buttonStyle = framedButtonStyle(QStringLiteral("QPushButton"), 2, 8);
    for (QPushButton* b : {w_.Button5, w_.Button6})
        b->setStyleSheet(buttonStyle);
    // Keys are ignored here for a moment around the result.
    quiet_ = new QuietKeys(this);
    for (QPushButton* b : {w_.Button1, w_.Button2, w_.Button4, c_.result->weiter()}) {
        b->setStyleSheet(buttonStyle);
        quiet_->watch(b);
    }

    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr || w == c_.result) continue;
        placed_.push_back({w, w->geometry(), w->font().pixelSize(), w->property("grows").toBool()});
    }
    placed_.push_back({c_.result, c_.result->geometry(), -1, false});
}

void TForm1::setChildName(const std::string& name) {
    childName_ = name;
    if (c_.greeting == nullptr) return;
    c_.greeting->setText(QStringLiteral("Hallo %1!").arg(q(name)));
    describeStartScreen();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child_) rescale();
}

// Everything grows alike, centred, keeping the design's proportions.
void TForm1::rescale() {
    scale_ =
        std::min(width() / double(kClientSize.width()), height() / double(kClientSize.height()));
    const double left = (width() - kClientSize.width() * scale_) / 2;
    const double top = (height() - kClientSize.height() * scale_) / 2;
    auto at = [&](double v, double offset) { return static_cast<int>(offset + v * scale_ + 0.5); };
    for (const auto& p : placed_) {
        if (p.fontPx > 0) {
            QFont f = p.widget->font();
            f.setPixelSize(std::max(1, static_cast<int>(p.fontPx * scale_ + 0.5)));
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
    c_.result->setScale(scale_);
}

// Draws the model. Only what changed is touched, so a redraw never moves the
// cursor of a field the child is typing in.
void TForm1::render() {
    setLabelText(w_.lfa1, lfa1.text);
    setLabelText(w_.lfa2, lfa2.text);
    // A factor is announced with the number it shows.
    setSpokenName(w_.lfa1, lfa1.text.empty() ? QStringLiteral("Erster Faktor")
                                             : QStringLiteral("Erster Faktor: ") + q(lfa1.text));
    setSpokenName(w_.lfa2, lfa2.text.empty() ? QStringLiteral("Zweiter Faktor")
                                             : QStringLiteral("Zweiter Faktor: ") + q(lfa2.text));
    const std::pair<QLabel*, const Label*> counters[] = {
        {w_.Label4, &Label4}, {w_.Label6, &Label6}, {w_.Label8, &Label8}, {w_.Label10, &Label10}};
    const QLabel* captions[] = {w_.Label3, w_.Label5, w_.Label7, w_.Label9};
    for (std::size_t i = 0; i < std::size(counters); ++i) {
        auto [widget, model] = counters[i];
        setLabelText(widget, model->text, true);
        setSpokenName(widget, captions[i]->accessibleName() + u' ' + q(model->text));
    }
    setLabelText(w_.Label12, Label12.text);
    setSpokenName(w_.Label12, q(Label12.text));
    w_.Label12->setVisible(Label12.visible);
    w_.Label11->setVisible(Label11.visible);

    if (w_.Edit1->text() != q(Edit1.text)) w_.Edit1->setText(q(Edit1.text));
    w_.Edit1->setEnabled(Edit1.enabled);
    w_.Button1->setEnabled(Button1.enabled);
    w_.Button2->setEnabled(Button2.enabled);
    w_.Button4->setEnabled(Button4.enabled);

    if (w_.Edit2->text() != q(Edit2.text)) w_.Edit2->setText(q(Edit2.text));
    w_.Edit2->setVisible(Edit2.visible);
    w_.Label13->setVisible(Label13.visible);
    w_.Label14->setVisible(Label14.visible);
    w_.Label15->setVisible(Label15.visible);
    w_.Label16->setVisible(Label16.visible);
    w_.Label17->setVisible(Label17.visible);
    for (int n = 1; n <= 4; ++n) {
        QSpinBox* spin = w_.SpinEdit[static_cast<std::size_t>(n - 1)];
        const SpinEdit& model = spinEdit(n);
        if (spin->text() != q(model.text)) spin->setValue(model.value());
        spin->setVisible(model.visible);
    }
    for (int r = 1; r <= 10; ++r) {
        QCheckBox* box = w_.CheckBox[static_cast<std::size_t>(r - 1)];
        box->setChecked(rowBox(r).checked);
        box->setVisible(rowBox(r).visible);
    }
    w_.Button5->setVisible(Button5.visible);
    w_.Button6->setVisible(Button6.visible);

    if (child_) renderChildParts();

    // Between games the keyboard stays useful: Enter or Space starts the next one.
    if (!w_.Edit1->isEnabled() && w_.Button2->isEnabled() &&
        (focusWidget() == nullptr || !focusWidget()->isEnabled() || !focusWidget()->isVisible()))
        w_.Button2->setFocus();

    // A screen reader hears each new problem and each verdict as it appears.
    // A calm correction is no new problem: the one after it is announced anew.
    const std::string problem =
        Edit1.enabled && !game_.correcting() ? lfa1.text + " mal " + lfa2.text : "";
    if (problem != announcedProblem_) {
        announcedProblem_ = problem;
        w_.Edit1->setAccessibleDescription(problem.empty() ? QString() : "Aufgabe: " + q(problem));
        QAccessibleEvent changed(w_.Edit1, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
        if (!problem.empty()) announcer_->say("Aufgabe: " + q(problem));
    }
    const std::string verdict = Label12.visible ? Label12.text : "";
    if (verdict != announcedVerdict_) {
        announcedVerdict_ = verdict;
        if (!verdict.empty()) {
            QAccessibleEvent alert(w_.Label12, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
            // With a correction the child also sees the product and the reminder.
            if (Hint.visible)
                announcer_->say(q(verdict) + ". " + q(spokenSums(Hint.sentence)) + " " +
                                q(typeTheProduct(game_.state.product)));
            else
                announcer_->say(q(verdict) + (Label11.visible
                                                  ? ", " + q(Edit1.text) + ". " + q(Label11.text)
                                                  : QString()));
        }
    }
}

void TForm1::renderChildParts() {
    using namespace childcolours;
    const QColor verdict = QColor::fromRgb(Label12.text == "RICHTIG"      ? kRight
                                           : Label12.text == "ZU LANGSAM" ? kLate
                                                                          : kWrong);
    for (QLabel* l : {w_.Label12, w_.Label11})
        if (l->palette().color(QPalette::WindowText) != verdict) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, verdict);
            l->setPalette(p);
        }
    const bool playing = !game_.state.gameOver;
    const bool between = !playing && !Result.visible;
    // The game has the window to itself; the buttons come back between games.
    for (QPushButton* b : {w_.Button1, w_.Button2, w_.Button4})
        b->setVisible(between);
    c_.greeting->setVisible(between && !childName_.empty() && !Label12.visible);
    c_.grid->setVisible(between);
    c_.gridCaption->setVisible(between);
    c_.lastGame->setVisible(between && playedHere_);
    describeStartScreen();

    setLabelText(c_.slip, Slip.text);
    c_.slip->setVisible(Slip.visible);
    if (!Slip.visible) {
        announcedSlip_.clear();
    } else if (Slip.text != announcedSlip_) {
        announcedSlip_ = Slip.text;
        announcer_->say(q(Slip.text));
    }
    if (Hint.visible) {
        c_.dots->setFact(Hint.a, Hint.b);
        setLabelText(c_.hint, Hint.sentence);
    }
    c_.dots->setVisible(Hint.visible);
    c_.hint->setVisible(Hint.visible);

    if (Result.visible && !resultShown_) showResult();
    if (!Result.visible && resultShown_) {
        resultShown_ = false;
        c_.result->hide();
        // The start needs a deliberate press, not the Enter that closed the result.
        quiet_->quietFor(std::chrono::seconds(1));
        w_.Button2->setFocus();
    }
}

// What the start screen shows, said with "Spiel starten" by a screen reader.
void TForm1::describeStartScreen() {
    QString about = c_.greeting->text();
    if (playedHere_)
        about += QStringLiteral(" Letztes Spiel: %1 richtig, %2 falsch, %3 nicht gelöst.")
                     .arg(q(Label6.text), q(Label8.text), q(Label10.text));
    about += QStringLiteral(" Das kann ich schon: ") + c_.grid->accessibleDescription() + u'.';
    about = about.trimmed();
    if (w_.Button2->accessibleDescription() != about) w_.Button2->setAccessibleDescription(about);
}

void TForm1::showResult() {
    resultShown_ = true;
    playedHere_ = true;
    c_.result->showGame(Result.seconds, Result.right, Result.wrong, Result.late);
    c_.result->show();
    c_.result->raise();
    // The Enter meant for the last problem closes nothing.
    quiet_->quietFor(std::chrono::seconds(1));
    c_.result->weiter()->setFocus();
    if (!readProgress(
            ResultsEntry{"", "", Result.seconds, Result.right, Result.wrong, Result.late}))
        announcer_->say(c_.result->spoken()); // the counts at least
}

// The answer log may be large: it is read on a thread of its own, from a
// descriptor of its own, and the window goes on meanwhile.
bool TForm1::readProgress(std::optional<ResultsEntry> game) {
    std::shared_ptr<ChildFolder> folder;
    try {
        folder = std::make_shared<ChildFolder>(childFolder_->sameFolder());
    } catch (const Error&) {
        return false; // only the picture is missing
    }
    const unsigned asked = ++progressAsked_;
    const std::tm today = localTime(clock_.now());
    std::thread([folder, game, asked, today, answersFrom = Result.answersFrom,
                 alive = std::weak_ptr<TForm1*>(alive_)] {
        report::AfterGame read;
        try {
            if (game)
                read = report::readAfterGame(*folder, *game, answersFrom, today);
            else
                read.progress = report::readProgress(*folder, today);
        } catch (const std::exception&) {
            read = {};
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive, asked, read, forResult = game.has_value()] {
                if (const auto form = alive.lock(); form && (*form)->progressAsked_ == asked)
                    (*form)->progressRead(read.progress, read.comparison, forResult);
            },
            Qt::QueuedConnection);
    }).detach();
    return true;
}

void TForm1::progressRead(const report::Progress& progress, const std::string& comparison,
                          bool forResult) {
    c_.grid->setProgress(progress);
    describeStartScreen();
    if (!forResult || !resultShown_) return;
    c_.result->showComparison(q(comparison));
    c_.result->showProgress(progress);
    announcer_->say(c_.result->spoken());
}

void TForm1::WeiterClick() {
    guarded([this] { game_.WeiterClick(); });
}

bool TForm1::keysQuiet() const {
    return quiet_ != nullptr && quiet_->quiet();
}

// What the user typed or clicked goes into the model before a handler reads it.
void TForm1::pull() {
    Edit1.text = w_.Edit1->text().toStdString();
    Edit2.text = w_.Edit2->text().toStdString();
    for (int n = 1; n <= 4; ++n)
        spinEdit(n).text = w_.SpinEdit[static_cast<std::size_t>(n - 1)]->text().toStdString();
    for (int r = 1; r <= 10; ++r)
        rowBox(r).checked = w_.CheckBox[static_cast<std::size_t>(r - 1)]->isChecked();
}

// The one place where a handler's error becomes the error box. What the
// handler did before the error stays done and is drawn first.
template <typename Handler> void TForm1::guarded(Handler&& handler) {
    pull();
    try {
        handler();
    } catch (const std::exception& e) {
        render();
        showErrorBox(this, q(errorBoxText(e.what())));
    }
    render();
}

void TForm1::Button3Click() {
    guarded([this] { game_.Button3Click(); });
}
void TForm1::Edit1KeyDown(int key) {
    guarded([this, key] { game_.Edit1KeyDown(key); });
}
void TForm1::Edit1Change() {
    announcedSlip_.clear(); // the same slip again is said again
    game_.Edit1Change();
}
void TForm1::Timer1Timer() {
    guarded([this] { game_.Timer1Timer(); });
}
void TForm1::Button1Click() {
    guarded([this] { game_.Button1Click(); });
}
void TForm1::Button4Click() {
    guarded([this] { panel_.Button4Click(); });
}
void TForm1::Edit2KeyDown(int key) {
    guarded([this, key] { panel_.Edit2KeyDown(key); });
}
void TForm1::Button5Click() {
    guarded([this] { panel_.Button5Click(); });
}
void TForm1::Button6Click() {
    guarded([this] { panel_.Button6Click(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both Enter keys, with any modifier, are the virtual key 13.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == w_.Edit1) Edit1KeyDown(kEnter);
            if (watched == w_.Edit2) Edit2KeyDown(kEnter);
        }
        if (key == Qt::Key_Escape && watched == w_.Edit2) Edit2KeyDown(kEscape);
    }
    return QWidget::eventFilter(watched, event); // the key is not consumed
}

void TForm1::timerSwitched(bool on) {
    if (on)
        w_.Timer1->start();
    else
        w_.Timer1->stop();
}

void TForm1::focusMoved(Focus target) {
    render(); // the target may only now be enabled or shown
    if (target == Focus::Edit1) w_.Edit1->setFocus();
    if (target == Focus::Edit2) w_.Edit2->setFocus();
}

void TForm1::messageShown(std::string_view utf8) {
    render();
    showMessageBox(this, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void TForm1::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && closed) closed();
}

void TForm1::closeRequested() {
    QWidget::close();
}

} // namespace kalumo::ui
