// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "chooser.h"

#include "style.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalumo::ui {

Chooser::Chooser(std::function<void(const profiles::Child&)> chosen, std::function<void()> manage,
                 QWidget* parent)
    : QWidget(parent), chosen_(std::move(chosen)) {
    setWindowTitle(QStringLiteral("Wer übt heute?"));
    setAccessibleName(windowTitle());
    paintTeal(this);

    auto* title = new QLabel(QStringLiteral("Wer übt heute?"), this);
    title->setFont(designFont(QStringLiteral("Arial Black"), 30, QFont::Black));
    title->setAlignment(Qt::AlignCenter);
    title->setAccessibleName(title->text());

    manage_ = new QPushButton(QStringLiteral("Kinder und Passwort verwalten …"), this);
    manage_->setAutoDefault(true);
    manage_->setAccessibleName(QStringLiteral("Kinder und Passwort verwalten"));
    manage_->setAccessibleDescription(QStringLiteral("Fragt nach dem Lehrerpasswort"));
    connect(manage_, &QPushButton::clicked, this, [manage = std::move(manage)] { manage(); });

    list_ = new QVBoxLayout;
    list_->setSpacing(10);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 24, 40, 24);
    layout->setSpacing(18);
    layout->addWidget(title);
    layout->addLayout(list_);
    layout->addStretch();
    layout->addWidget(manage_, 0, Qt::AlignRight);
    setMinimumWidth(420);
}

void Chooser::setChildren(const std::vector<profiles::Child>& children) {
    for (QPushButton* old : childButtons()) {
        list_->removeWidget(old);
        delete old;
    }
    children_ = children;
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const QString name = QString::fromStdString(children_[i].name);
        // "&" would make a mnemonic of the next letter; a name shows as typed.
        auto* button = new QPushButton(QString(name).replace(u'&', QStringLiteral("&&")), this);
        button->setObjectName(QStringLiteral("child"));
        button->setFont(designFont(QStringLiteral("Arial Black"), 21, QFont::Black));
        button->setMinimumHeight(52);
        button->setAutoDefault(true); // Enter, like Space, chooses the focused child
        button->setAccessibleName(name);
        button->setAccessibleDescription(QStringLiteral("Spiel für dieses Kind öffnen"));
        connect(button, &QPushButton::clicked, this, [this, i] { chosen_(children_[i]); });
        list_->addWidget(button);
        if (previous != nullptr) setTabOrder(previous, button);
        previous = button;
    }
    if (previous != nullptr) setTabOrder(previous, manage_);
    if (!children_.empty()) childButtons().front()->setFocus();
    adjustSize();
}

QList<QPushButton*> Chooser::childButtons() const {
    return findChildren<QPushButton*>(QStringLiteral("child"), Qt::FindDirectChildrenOnly);
}

} // namespace kalumo::ui
