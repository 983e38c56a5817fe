// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "form.h"

#include "accessibility.h"
#include "boxes.h"
#include "buildconfig.h"
#include "errors.h"
#include "placement.h"
#include "speech.h"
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
} // namespace

TForm1::TForm1(Environment environment, PasswordCheck passwordMatches, QWidget* parent)
    : QWidget(parent),
      childGame_(environment.child ? std::make_unique<ChildGame>(*this, environment) : nullptr),
      game_(*this, environment, childGame_ ? *childGame_ : folderRules()),
      speech_(game_, childGame_.get()),
      panel_(*this, {std::move(passwordMatches), buildconfig::kContactEmail,
                     environment.workingDirectory, environment.child}) {
    build(environment.child != nullptr);
    if (environment.child)
        child_ =
            std::make_unique<ChildWindow>(*this, kClientSize, environment.child, environment.clock,
                                          [this](const QString& s) { announcer_->say(s); });
    announcer_ = std::make_unique<Announcer>(this, child_ ? new AnnouncementBar(this) : nullptr);
    game_.FormCreate();
    render();
    if (child_) child_->readProgress();
}

void TForm1::build(bool growing) {
    setWindowTitle(QStringLiteral("Lernprogramm Kalumo"));
    // A child's window may grow to a classroom screen; the folder's keeps its size.
    if (growing) {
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
                        bool fixed, const QString& name, bool problemPart = false) {
        // Made whole before any screen reader can see it, so that it is
        // known for what it is.
        QLabel* l = problemPart ? new ProblemPart(text) : new QLabel(text);
        l->setParent(this);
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

    w_.lfa1 = label(240, 160, 52, 52, {}, arialBlack(37), true, QStringLiteral("Aufgabe"));
    w_.lfa2 = label(336, 160, 52, 52, {}, arialBlack(37), true, {}, true);
    w_.Label1 = label(392, 160, 24, 52, QStringLiteral("="), arialBlack(37), false, {}, true);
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
    w_.Label2 = label(304, 160, 25, 52, QStringLiteral("x"), arialBlack(37), false, {}, true);

    w_.Timer1 = new QTimer(this);
    w_.Timer1->setInterval(1000);
    connect(w_.Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    w_.Button2 = button(144, 224, 209, 41, QStringLiteral("Spiel starten"), arialBlack(21));
    connect(w_.Button2, &QPushButton::clicked, this, &TForm1::Button3Click);

    w_.Label3 =
        label(0, 416, 37, 22, QStringLiteral("Zeit:"), arial(19), false, q(std::string(kCounterNames[0])));
    w_.Label4 = label(40, 416, 11, 22, {}, arial(19), false, {});
    w_.Label5 = label(144, 416, 63, 22, QStringLiteral("Richtig:"), arial(19), false,
                      q(std::string(kCounterNames[1])));
    w_.Label6 = label(208, 416, 11, 22, {}, arial(19), false, {});
    w_.Label7 = label(288, 416, 61, 22, QStringLiteral("Falsch:"), arial(19), false,
                      q(std::string(kCounterNames[2])));
    w_.Label8 = label(352, 416, 11, 22, {}, arial(19), false, {});
    w_.Label9 = label(440, 416, 104, 22, QStringLiteral("Nicht gelöst:"), arial(19), false,
                      q(std::string(kCounterNames[3])));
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
                             spokenForm(q(captionModels[n]->text)));
        auto* spin = new SpinBox(this);
        spin->setGeometry(632, top, 41, 22);
        spin->setRange(model.minValue, model.maxValue);
        spin->setValue(model.value());
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        spin->setAccessibleName(spokenForm(q(captionModels[n]->text)));
        w_.SpinEdit[n] = spin;
    }
    w_.Button5 = button(360, 352, 97, 41, QStringLiteral("Speichern"), arialBlack(16));
    w_.Button6 = button(248, 352, 97, 41, QStringLiteral("Verlassen"), arialBlack(16));
    connect(w_.Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(w_.Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    for (int r = 0; r < 10; ++r) {
        const auto caption = kRowCaptions[static_cast<std::size_t>(r)];
        auto* box = new QCheckBox(QString::fromUtf8(caption.data(), caption.size()), this);
        box->setAccessibleName(spokenForm(box->text()));
        box->setGeometry(r < 5 ? 8 : 120, 280 + 24 * (r % 5), 97, 17);
        w_.CheckBox[static_cast<std::size_t>(r)] = box;
    }

    if (growing) buildChildPanel();

    // Tab order of the design; hidden and disabled controls are skipped.
    QList<QWidget*> order{w_.Edit1, w_.Button2, w_.Button1, w_.Button4, w_.Edit2};
    for (QWidget* spin : w_.SpinEdit)
        order << spin;
    order << w_.Button5 << w_.Button6;
    for (QWidget* box : w_.CheckBox)
        order << box;
    if (growing) {
        labelChildRows();
        order << childPanel_.Kind[0] << childPanel_.Kind[1] << childPanel_.DivisionFollows;
        for (QWidget* box : childPanel_.DivisionRow)
            order << box;
        order << childPanel_.Kind[2] << childPanel_.Calm;
    }
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void TForm1::DivisionFollowsClick() {
    guarded([this] { panel_.DivisionFollowsClick(); });
}

void TForm1::setChildName(const std::string& name) {
    if (!child_) return;
    child_->setName(name);
    render(); // the greeting shows from the start, not from the next redraw
}

const ChildWidgets& TForm1::childWidgets() const {
    static const ChildWidgets none{};
    return child_ ? child_->widgets() : none;
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child_) child_->rescale();
}

// Draws the model. Only what changed is touched, so a redraw never moves the
// cursor of a field the child is typing in.
void TForm1::render() {
    setLabelText(w_.lfa1, lfa1.text);
    setLabelText(w_.lfa2, lfa2.text);
    // The problem is one object for a screen reader, said as words; its
    // other parts are not on the bus (see ProblemPart).
    const auto names = speech_.names();
    setSpokenName(w_.lfa1, q(names.problem));
    QLabel* const counters[] = {w_.Label4, w_.Label6, w_.Label8, w_.Label10};
    const Label* const models[] = {&Label4, &Label6, &Label8, &Label10};
    for (std::size_t i = 0; i < std::size(counters); ++i) {
        setLabelText(counters[i], models[i]->text, true);
        setSpokenName(counters[i], q(names.counters[i]));
    }
    setLabelText(w_.Label12, Label12.text);
    setSpokenName(w_.Label12, q(names.verdict));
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
    renderChildPanel();

    if (child_) child_->render();

    // Between games the keyboard stays useful: Enter or Space starts the next one.
    if (!w_.Edit1->isEnabled() && w_.Button2->isEnabled() &&
        (focusWidget() == nullptr || !focusWidget()->isEnabled() || !focusWidget()->isVisible()))
        w_.Button2->setFocus();

    // A screen reader hears each new problem and each verdict as it appears.
    const auto news = speech_.news();
    if (news.problem) {
        // A child's window says the problem once, by its announcement: Orca
        // reads the field's description again when the focus comes to it, as
        // at a game's start.
        if (!child_) {
            w_.Edit1->setAccessibleDescription(q(*news.problem));
            QAccessibleEvent changed(w_.Edit1, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&changed);
        }
        if (!news.problem->empty()) announcer_->say(q(*news.problem));
    }
    if (news.verdict) {
        QAccessibleEvent alert(w_.Label12, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
        announcer_->say(q(*news.verdict));
    }
}

void TForm1::WeiterClick() {
    guarded([this] { childGame_->WeiterClick(); });
}

bool TForm1::keysQuiet() const {
    return child_ && child_->keysQuiet();
}

// What the user typed or clicked goes into the model before a handler reads it.
void TForm1::pull() {
    Edit1.text = w_.Edit1->text().toStdString();
    Edit2.text = w_.Edit2->text().toStdString();
    for (int n = 1; n <= 4; ++n)
        spinEdit(n).text = w_.SpinEdit[static_cast<std::size_t>(n - 1)]->text().toStdString();
    for (int r = 1; r <= 10; ++r)
        rowBox(r).checked = w_.CheckBox[static_cast<std::size_t>(r - 1)]->isChecked();
    pullChildPanel();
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
    if (child_) child_->answerEdited();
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
