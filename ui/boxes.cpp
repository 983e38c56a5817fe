// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "boxes.h"

#include "quitsignals.h"

#include <QAccessible>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kalumo::ui {

namespace {

QScreen* screenOf(QWidget* parent) {
    QScreen* screen = parent != nullptr ? parent->screen() : nullptr;
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// At most 401 characters of `text`: its beginning, "…" and its end.
QString shortened(const QString& text) {
    // A hand-edited file can put megabytes into a message; a box shows its ends.
    constexpr qsizetype kHead = 300;
    constexpr qsizetype kTail = 100;
    if (text.size() <= kHead + kTail + 1) return text;
    return text.left(kHead) + QChar(0x2026) + text.right(kTail);
}

// A box is read out when it opens: an alert tells the screen reader that it
// appeared, and the reader says the labels in it. A description holding the
// text too would be said after them a second time.
void speakWhenShown(QDialog* box) {
    box->setAccessibleName(kSpokenAppTitle);
    QTimer::singleShot(0, box, [box] {
        QAccessibleEvent alert(box, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    });
}

} // namespace

void showMessageBox(QWidget* parent, const QString& text) {
    if (quitAsked()) return; // the program is ending; nobody waits for this box
    QDialog box(parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setWindowTitle(kAppTitle);
    box.setModal(true);

    auto* label = new QLabel(text, &box);
    label->setObjectName(QStringLiteral("text"));
    label->setAccessibleName(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    const QRect area = screenOf(parent)->availableGeometry();
    // One line as long as it fits in half the screen; wrapped at that width beyond.
    const int textWidth = label->fontMetrics().horizontalAdvance(text) + 1;
    label->setFixedWidth(std::min(textWidth, area.width() / 2));

    // A QDialog's default button takes Enter and its reject() takes Esc.
    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(label);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    box.adjustSize();
    box.move(area.center() - box.rect().center());
    ok->setFocus();
    speakWhenShown(&box);
    box.exec();
}

void showErrorBox(QWidget* parent, const QString& text, const QString& details) {
    if (quitAsked()) return;
    QMessageBox box(QMessageBox::Critical, kAppTitle, shortened(text), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("errorBox"));
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty()) box.setDetailedText(details);
    speakWhenShown(&box);
    box.exec();
}

} // namespace kalumo::ui
