// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "chooser.h"

#include "boxes.h"
#include "childwords.h"
#include "lock.h"
#include "names.h"
#include "style.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace kalumo::ui {

namespace {

constexpr int kColumns = 3;
constexpr int kButtonWidth = 200;
constexpr int kButtonHeight = 52;

// A busy child's button is greyed; the focus frame is the program's own.
QString buttonStyle() {
    return framedButtonStyle(QStringLiteral("QPushButton#child"), 6, 12) +
           QStringLiteral(
               "QPushButton#child[busy=\"true\"] { background: #d8d8d8; color: #3a3a3a; }");
}

// A typed prefix is forgotten after this pause, as in file managers.
constexpr qint64 kTypingPauseMs = 1000;

constexpr int kFrame = 4 + 4; // the focus frame and the padding inside it

// A name too long for its button ends in "…", never cut on both sides.
QString buttonText(const QPushButton* button, const QString& name, bool busy) {
    const int room = std::max(0, button->width() - 2 * (kFrame + 6));
    const QString shown = button->fontMetrics().elidedText(name, Qt::ElideRight, room);
    // "&" would make a mnemonic of the next letter; a name shows as typed.
    QString text = QString(shown).replace(u'&', QStringLiteral("&&"));
    return busy ? text + QStringLiteral("\n(übt gerade)") : text;
}

} // namespace

Chooser::Chooser(std::function<void(const profiles::Child&)> chosen, std::function<void()> manage,
                 Busy busy, QWidget* parent)
    : QWidget(parent), chosen_(std::move(chosen)), busy_(std::move(busy)) {
    setWindowTitle(QStringLiteral("Wer übt heute?"));
    setAccessibleName(windowTitle());
    paintTeal(this);

    title_ = new QLabel(QStringLiteral("Wer übt heute?"), this);
    title_->setFont(designFont(QStringLiteral("Arial Black"), 30, QFont::Black));
    title_->setAlignment(Qt::AlignCenter);
    title_->setAccessibleName(title_->text());
    empty_ = new QLabel(QStringLiteral("Die Lehrkraft fügt die Kinder unter „Kinder und Passwort "
                                       "verwalten“ hinzu (mit dem Lehrerpasswort, dann „Kind "
                                       "hinzufügen“ oder „Mehrere hinzufügen“)."),
                        this);
    empty_->setObjectName(QStringLiteral("emptyHint"));
    empty_->setWordWrap(true);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setFont(designFont(QStringLiteral("Arial"), 18, QFont::Normal));
    empty_->setAccessibleName(QStringLiteral("Die Lehrkraft fügt die Kinder unter Kinder und "
                                             "Passwort verwalten hinzu, mit dem Lehrerpasswort."));
    empty_->hide();

    grid_ = new QWidget;
    grid_->setObjectName(QStringLiteral("children"));
    grid_->setAutoFillBackground(false);
    grid_->setStyleSheet(buttonStyle());
    layout_ = new QGridLayout(grid_);
    layout_->setSpacing(10);
    layout_->setContentsMargins(6, 6, 6, 6);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(grid_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setAccessibleName(QStringLiteral("Kinder"));

    manage_ = new QPushButton(QStringLiteral("Kinder und Passwort verwalten …"), this);
    manage_->setAutoDefault(true);
    manage_->setAccessibleName(QStringLiteral("Kinder und Passwort verwalten"));
    manage_->setAccessibleDescription(QStringLiteral("Fragt nach dem Lehrerpasswort"));
    connect(manage_, &QPushButton::clicked, this, [manage = std::move(manage)] { manage(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(title_);
    layout->addWidget(empty_);
    layout->addWidget(scroll_, 1);
    layout->addWidget(manage_, 0, Qt::AlignRight);

    refresh_.setInterval(std::chrono::milliseconds(kRefresh));
    connect(&refresh_, &QTimer::timeout, this, &Chooser::refreshBusy);
    refresh_.start();
}

void Chooser::setChildren(const std::vector<profiles::Child>& children) {
    for (QPushButton* old : childButtons()) {
        layout_->removeWidget(old);
        delete old;
    }
    children_ = children;
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        auto* button = new QPushButton(grid_);
        button->setObjectName(QStringLiteral("child"));
        button->setFont(designFont(QStringLiteral("Arial Black"), 21, QFont::Black));
        // Room for "(übt gerade)" on a second line in every row, so that no
        // line is ever clipped and all rows stay alike.
        button->setMinimumSize(
            kButtonWidth,
            std::max(kButtonHeight, 2 * button->fontMetrics().lineSpacing() + 2 * kFrame + 4));
        button->setAutoDefault(true); // Enter, like Space, chooses the focused child
        // Named from the start; whether the child is busy is asked as the
        // chooser shows.
        const QString name = QString::fromStdString(children_[i].name);
        button->setText(buttonText(button, name, false));
        button->setAccessibleName(name);
        button->setAccessibleDescription(QStringLiteral("Spiel für dieses Kind öffnen"));
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        const int n = static_cast<int>(i);
        layout_->addWidget(button, n / kColumns, n % kColumns);
        if (previous != nullptr) setTabOrder(previous, button);
        previous = button;
    }
    if (previous != nullptr) setTabOrder(previous, manage_);
    // A hidden chooser asks when it shows: each folder once at the start.
    if (isVisible()) refreshBusy();
    // No question over an empty list: the class has no children yet.
    const bool none = children_.empty();
    title_->setText(none ? QStringLiteral("Noch keine Kinder") : QStringLiteral("Wer übt heute?"));
    title_->setAccessibleName(title_->text());
    setWindowTitle(title_->text());
    setAccessibleName(title_->text());
    empty_->setVisible(none);
    // Heard where the keyboard stands: on the way to adding children.
    manage_->setAccessibleDescription(
        none ? QStringLiteral("Noch keine Kinder. Die Lehrkraft fügt sie hier hinzu, mit dem "
                              "Lehrerpasswort.")
             : QStringLiteral("Fragt nach dem Lehrerpasswort"));
    if (none)
        manage_->setFocus();
    else
        childButtons().front()->setFocus();
    fitToScreen();
}

void Chooser::refreshBusy() {
    const auto buttons = childButtons();
    for (std::size_t i = 0; i < children_.size() && i < static_cast<std::size_t>(buttons.size());
         ++i) {
        const bool busy = busy_ && busy_(children_[i]);
        QPushButton* button = buttons[static_cast<int>(i)];
        const QString name = QString::fromStdString(children_[i].name);
        button->setText(buttonText(button, name, busy));
        button->setAccessibleName(
            QString::fromStdString(profiles::chooserSpoken(children_[i].name, busy)));
        const bool was = button->property("busy").toBool();
        button->setProperty("busy", busy);
        // The style sheet reads the mark as a button is polished: only one
        // polished before its mark changed is polished again (30 of them
        // take milliseconds). Unmarked counts as free.
        if (button->testAttribute(Qt::WA_WState_Polished) && was != busy) {
            button->style()->unpolish(button);
            button->style()->polish(button);
        }
    }
}

QList<QPushButton*> Chooser::childButtons() const {
    // In the order of the children, which is the grid's order.
    QList<QPushButton*> buttons;
    for (int i = 0; i < layout_->count(); ++i)
        if (auto* b = qobject_cast<QPushButton*>(layout_->itemAt(i)->widget())) buttons << b;
    return buttons;
}

void Chooser::showEvent(QShowEvent* event) {
    refreshBusy();
    QWidget::showEvent(event);
}

void Chooser::choose(std::size_t index) {
    const auto& child = children_.at(index);
    if (busy_ && busy_(child)) {
        showMessageBox(this, QString::fromStdString(profiles::busyText(child.name, child.folder)));
        refreshBusy(); // shows the mark too, if the last refresh missed it
        // Back where the child was, also for the keyboard, whatever the
        // window system did with the focus while the box was open.
        activateWindow();
        childButtons().at(static_cast<int>(index))->setFocus(Qt::OtherFocusReason);
        return;
    }
    chosen_(child);
}

bool Chooser::eventFilter(QObject* watched, QEvent* event) {
    // A button's width is known only once laid out: its name is fitted then.
    if (event->type() == QEvent::Resize) {
        const auto i =
            static_cast<std::size_t>(childButtons().indexOf(static_cast<QPushButton*>(watched)));
        if (i < children_.size()) {
            auto* button = static_cast<QPushButton*>(watched);
            button->setText(buttonText(button, QString::fromStdString(children_[i].name),
                                       button->property("busy").toBool()));
        }
    }
    // Space while a name is being typed belongs to the name ("jonas w"):
    // only Enter or a click opens a child then. Its release is swallowed too.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && typing()) {
        if (event->type() == QEvent::KeyPress) jumpTo(QStringLiteral(" "));
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int from = static_cast<int>(childButtons().indexOf(static_cast<QPushButton*>(watched)));
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        moveFocus(from, key->key());
        return true;
    default:
        break;
    }
    const QString text = key->text();
    if (!text.isEmpty() && text.at(0).isLetterOrNumber() &&
        (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
        jumpTo(text);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Chooser::moveFocus(int from, int key) {
    const auto buttons = childButtons();
    const int last = static_cast<int>(buttons.size()) - 1;
    int to = from;
    switch (key) {
    case Qt::Key_Left:
        to = from - 1;
        break;
    case Qt::Key_Right:
        to = from + 1;
        break;
    case Qt::Key_Up:
        to = from - kColumns;
        break;
    case Qt::Key_Down:
        to = std::min(from + kColumns, last);
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = last;
        break;
    default:
        break;
    }
    if (to < 0 || to > last) return;
    buttons[to]->setFocus(Qt::TabFocusReason);
    showRowOf(buttons[to]);
}

bool Chooser::typing() const {
    return !typed_.isEmpty() && sinceTyped_.isValid() && sinceTyped_.elapsed() <= kTypingPauseMs;
}

void Chooser::jumpTo(const QString& typed) {
    if (!typing()) typed_.clear();
    sinceTyped_.restart();
    typed_ += typed;
    const auto buttons = childButtons();
    std::vector<std::string> names;
    for (const auto& child : children_)
        names.push_back(child.name);
    const std::size_t i = profiles::typedMatch(names, typed_.toStdString());
    if (i >= names.size()) return;
    buttons[static_cast<int>(i)]->setFocus(Qt::TabFocusReason);
    showRowOf(buttons[static_cast<int>(i)]);
}

// Scrolls by whole rows until the button's row is fully in view.
void Chooser::showRowOf(QWidget* button) {
    QScrollBar* bar = scroll_->verticalScrollBar();
    const int pitch = button->height() + layout_->spacing();
    const int top = button->y() - layout_->contentsMargins().top();
    const int bottom = button->y() + button->height() + layout_->contentsMargins().bottom();
    const int view = scroll_->viewport()->height();
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + view)
        bar->setValue(std::min(bar->maximum(), top - ((view - pitch) / pitch) * pitch));
}

// As large as the children need, but never larger than the screen: the
// grid scrolls instead, and the management button stays in reach.
void Chooser::fitToScreen() {
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const int columns =
        std::min<int>(kColumns, std::max<int>(1, static_cast<int>(children_.size())));
    const int rows = (static_cast<int>(children_.size()) + kColumns - 1) / kColumns;
    // The grid shows whole rows: a scrolled class never starts half a row.
    const auto buttons = childButtons();
    const int pitch =
        (buttons.isEmpty() ? kButtonHeight : buttons.front()->minimumHeight()) + layout_->spacing();
    scroll_->verticalScrollBar()->setSingleStep(pitch);
    auto* box = static_cast<QVBoxLayout*>(layout());
    const int chrome = box->contentsMargins().top() + box->contentsMargins().bottom() +
                       box->itemAt(0)->widget()->sizeHint().height() +
                       manage_->sizeHint().height() + 2 * box->spacing();
    const int gridMargins =
        layout_->contentsMargins().top() + layout_->contentsMargins().bottom() - layout_->spacing();
    const int rowsThatFit = std::max(1, (area.height() - 60 - chrome - gridMargins) / pitch);
    const int wanted = chrome + gridMargins + std::min(rows, rowsThatFit) * pitch;
    const int width =
        std::min(area.width() - 40, 48 + columns * (kButtonWidth + 10) + 12 +
                                        scroll_->verticalScrollBar()->sizeHint().width());
    const int height = std::max(wanted, std::min(260, area.height() - 60));
    setMinimumSize(std::min(420, area.width() - 40), std::min(260, area.height() - 60));
    resize(std::max(width, 420), height);
    move(area.x() + (area.width() - frameGeometry().width()) / 2,
         area.y() + std::max(0, (area.height() - frameGeometry().height()) / 2));
}

} // namespace kalumo::ui
