// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "managedialogs.h"

#include "boxes.h"
#include "children.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalumo::ui {

bool confirmed(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& doIt) {
    QMessageBox box(icon, kAppTitle, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    auto* yes = box.addButton(doIt, QMessageBox::DestructiveRole);
    auto* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<QString> askPastedNames(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Mehrere Kinder hinzufügen"));
    dialog.setAccessibleName(dialog.windowTitle());
    auto* caption = new QLabel(
        QStringLiteral("&Namen, einer je Zeile (etwa aus der Klassenliste eingefügt):"), &dialog);
    auto* names = new QPlainTextEdit(&dialog);
    names->setAccessibleName(QStringLiteral("Namen, einer je Zeile"));
    names->setTabChangesFocus(true);
    caption->setBuddy(names);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("Hinzufügen"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(caption);
    layout->addWidget(names);
    layout->addWidget(buttons);
    dialog.resize(420, 420);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return names->toPlainText();
}

void chooseRemoved(QWidget* parent, const std::vector<profiles::Child>& removed,
                   const std::function<bool(const profiles::Child&, QWidget*)>& erase) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Entfernte Kinder endgültig löschen"));
    auto* caption = new QLabel(QStringLiteral("&Entfernte Kinder:"), &dialog);
    auto* list = new QListWidget(&dialog);
    list->setAccessibleName(QStringLiteral("Entfernte Kinder"));
    caption->setBuddy(list);
    for (const auto& child : removed)
        list->addItem(QStringLiteral("%1 (%2)").arg(
            QString::fromStdString(child.name),
            QString::fromStdString(profiles::folderOwnName(child.folder))));
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(&dialog);
    auto* eraseButton =
        buttons->addButton(QStringLiteral("Endgültig löschen …"), QDialogButtonBox::AcceptRole);
    eraseButton->setAutoDefault(false);
    buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(eraseButton, &QPushButton::clicked, &dialog, [&] {
        const int row = list->currentRow();
        if (row < 0) return;
        if (erase(removed.at(static_cast<std::size_t>(row)), &dialog)) dialog.accept();
    });
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(caption);
    layout->addWidget(list);
    layout->addWidget(buttons);
    list->setFocus();
    dialog.exec();
}

} // namespace kalumo::ui
