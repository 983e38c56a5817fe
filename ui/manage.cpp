// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "manage.h"

#include "accessibility.h"
#include "boxes.h"
#include "childwords.h"
#include "clock.h"
#include "errors.h"
#include "management.h"
#include "managedialogs.h"
#include "pupils.h"
#include "settingsall.h"
#include "shown.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalumo::ui {

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

QLineEdit* maskedField(QWidget* parent, const QString& name) {
    auto* field = new QLineEdit(parent);
    field->setEchoMode(QLineEdit::Password);
    field->setAccessibleName(name);
    return field;
}

// A dialog of masked fields with "OK" and "Abbrechen"; the texts typed, or
// nothing when cancelled.
std::optional<QStringList> askMasked(QWidget* parent, const QString& title,
                                     const QStringList& labels) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("passwordDialog"));
    dialog.setWindowTitle(title);
    dialog.setAccessibleName(title);
    auto* form = new QFormLayout;
    QList<QLineEdit*> fields;
    for (const QString& label : labels) {
        fields << maskedField(&dialog, label);
        form->addRow(label + u':', fields.back());
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    fields.front()->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QStringList typed;
    for (QLineEdit* field : fields)
        typed << field->text();
    return typed;
}

// What the notes shown leave out, after them; "" when they are all.
QString olderNotesText(const ShownNotes& shown) {
    if (!shown.olderLeftOut()) return {};
    const QString count = shown.olderCounted ? QString::number(shown.olderNotes)
                                             : QStringLiteral("mehr als %1").arg(shown.olderNotes);
    return (shown.olderCounted && shown.olderNotes == 1
                ? QStringLiteral("\n\nDavor steht ein älterer Hinweis.")
                : QStringLiteral("\n\nDavor stehen %1 ältere Hinweise.").arg(count)) +
           QStringLiteral(" Sie bleiben stehen und erscheinen hier, wenn diese gelesen sind.");
}

// Who the lock comes from, after the question; "" when unknown.
QString holderText(const std::string& holder) {
    return holder.empty()
               ? QString()
               : QStringLiteral(" Sie stammt von %1.").arg(QString::fromStdString(holder));
}

} // namespace

bool askTeacherPassword(QWidget* parent, const profiles::TeacherPassword& password) {
    for (;;) {
        const auto typed =
            askMasked(parent, QStringLiteral("Lehrerpasswort"), {QStringLiteral("Lehrerpasswort")});
        if (!typed) return false;
        if (password.matches(utf8(typed->front()))) return true;
        // A school file that cannot be read is not a typing mistake: say why.
        if (const auto problem = password.source().problem; !problem.empty()) {
            showErrorBox(parent, QString::fromStdString(problem));
            return false;
        }
        showMessageBox(parent, QStringLiteral("Das Passwort stimmt nicht. Bitte noch einmal."));
    }
}

ManageDialog::ManageDialog(profiles::Account account, QWidget* parent)
    : QDialog(parent), account_(std::move(account)), children_(account_.children()) {
    setWindowTitle(QStringLiteral("Kinder und Passwort verwalten"));
    setAccessibleName(windowTitle());

    auto* caption = new QLabel(QStringLiteral("&Kinder:"), this);
    list_ = new QListWidget(this);
    list_->setAccessibleName(QStringLiteral("Kinder"));
    caption->setBuddy(list_);

    auto button = [this](const QString& text, void (ManageDialog::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setAccessibleName(QString(text).remove(u'&').remove(QStringLiteral(" …")));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    // Made in the order they stand, which Tab follows.
    auto* add = button(QStringLiteral("Kind &hinzufügen …"), &ManageDialog::askAdd);
    auto* addSeveral =
        button(QStringLiteral("&Mehrere hinzufügen …"), &ManageDialog::askAddSeveral);
    rename_ = button(QStringLiteral("&Umbenennen …"), &ManageDialog::askRename);
    remove_ = button(QStringLiteral("&Entfernen …"), &ManageDialog::askRemove);
    freeLock_ = button(QStringLiteral("Sperre &aufheben …"), &ManageDialog::askFreeLock);
    notes_ = button(QStringLiteral("Hi&nweise lesen …"), &ManageDialog::askNotes);
    auto* erase = button(QStringLiteral("Entfernte en&dgültig löschen …"), &ManageDialog::askErase);
    auto* forAll =
        button(QStringLiteral("Einstellungen für a&lle …"), &ManageDialog::askSettingsForAll);
    measure_ = button(QStringLiteral("&Zusatzzeit neu messen"), &ManageDialog::askMeasureAgain);
    measure_->setAccessibleDescription(
        QStringLiteral("Vor dem nächsten Spiel wärmt sich das Kind auf. Dabei misst Kalumo, wie "
                       "viel Zeit es zum Hören oder Tippen braucht."));
    auto* password = button(QStringLiteral("&Passwort ändern …"), &ManageDialog::askPasswordChange);
    auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
    close->setAccessibleName(QStringLiteral("Schließen"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // A pupil of a class from homes is an account of the school's: the
    // server's administration adds, renames and removes them, and no folder
    // of theirs is the teacher's to move aside.
    if (account_.classHomes)
        for (QPushButton* b : {add, addSeveral, rename_, remove_, erase})
            b->hide();
    auto* side = new QVBoxLayout;
    for (QPushButton* b :
         {add, addSeveral, rename_, remove_, freeLock_, notes_, erase, forAll, measure_, password})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(close);
    auto* lists = new QVBoxLayout;
    lists->addWidget(caption);
    lists->addWidget(list_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(side);

    auto* where = new QLabel(this);
    where->setTextFormat(Qt::PlainText); // a folder's name is never markup
    where->setWordWrap(true);
    const auto shownPath = [](const std::string& path) {
        return QString::fromStdString(profiles::shownValue(path));
    };
    // The class a teacher manages, named with its folder; heard without the
    // path, whose slashes and dots a synthesizer spells out.
    QString shownClass, spokenClass;
    if (const auto& folder = account_.classFolder; folder && !account_.classHomes) {
        const QString name = QString::fromStdString(folder->name);
        shownClass = name.isEmpty() ? QStringLiteral("Die Kinder des Klassenordners %1. ")
                                          .arg(shownPath(folder->folder))
                                    : QStringLiteral("Klasse „%1“ im Klassenordner %2. ")
                                          .arg(name, shownPath(folder->folder));
        spokenClass = name.isEmpty() ? QStringLiteral("Die Kinder eines Klassenordners. ")
                                     : QStringLiteral("Klasse %1. ").arg(spokenForm(name));
    }
    where->setText(
        account_.classHomes
            ? QStringLiteral("Die Schüler der Klasse „%1“ aus ihren persönlichen Ordnern in %2.")
                  .arg(QString::fromStdString(profiles::classHomesName(*account_.classHomes)),
                       shownPath(account_.classHomes->folder))
            : shownClass + QStringLiteral("Entfernte Kinder liegen mit allen Dateien in %1.")
                               .arg(shownPath(children_.removedFolder())));
    where->setAccessibleName(
        account_.classHomes
            ? QStringLiteral("Die Schüler der Klasse %1 aus ihren persönlichen Ordnern.")
                  .arg(spokenForm(
                      QString::fromStdString(profiles::classHomesName(*account_.classHomes))))
            : spokenClass +
                  QStringLiteral(
                      "Entfernte Kinder liegen mit allen Dateien in einem eigenen Ordner."));
    lists->addWidget(where);
    // Children beside the computer see and hear this too: the hint never
    // names the password itself.
    firstPassword_ = new QLabel(
        QStringLiteral("Noch das erste Passwort der Installation. Bitte jetzt ändern."), this);
    firstPassword_->setObjectName(QStringLiteral("firstPassword"));
    firstPassword_->setWordWrap(true);
    firstPassword_->setAccessibleName(firstPassword_->text());
    lists->addWidget(firstPassword_);
    showFirstPassword();
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        for (QPushButton* b : {rename_, remove_, freeLock_, measure_})
            b->setEnabled(row >= 0);
        notes_->setEnabled(row >= 0 && !notesOf(row).isEmpty());
    });
    refresh();
    list_->setFocus();
    resize(560, 360);
}

void ManageDialog::showFirstPassword() {
    // A screen reader says it with the window's other labels when it opens.
    firstPassword_->setHidden(!account_.password().firstInForce());
}

void ManageDialog::refresh() {
    const int row = list_->currentRow();
    std::vector<ListedPupil> pupils;
    if (account_.classHomes) {
        try {
            pupils = listedPupils(*account_.classHomes);
        } catch (const Error& e) {
            showErrorBox(this, QString::fromUtf8(e.what()));
        }
        shown_.clear();
        for (const auto& pupil : pupils)
            shown_.push_back(pupil.child);
    } else {
        shown_ = children_.list();
    }
    const std::vector<bool> withNotes = profiles::withNotes(shown_);
    list_->clear();
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const auto words = profiles::managedRow(
            shown_[i], i < pupils.size() ? pupils[i].state.toStdString() : "", withNotes[i]);
        list_->addItem(QString::fromStdString(words.shown));
        list_->item(static_cast<int>(i))
            ->setData(Qt::AccessibleTextRole, QString::fromStdString(words.spoken));
        if (i < pupils.size() && !pupils[i].why.isEmpty()) {
            list_->item(static_cast<int>(i))->setToolTip(pupils[i].why);
            list_->item(static_cast<int>(i))->setData(Qt::AccessibleDescriptionRole, pupils[i].why);
        }
    }
    list_->setCurrentRow(std::min(std::max(row, 0), static_cast<int>(shown_.size()) - 1));
    for (QPushButton* b : {rename_, remove_, freeLock_, measure_})
        b->setEnabled(list_->currentRow() >= 0);
    notes_->setEnabled(list_->currentRow() >= 0 && !notesOf(list_->currentRow()).isEmpty());
}

void ManageDialog::askAddSeveral() {
    if (const auto names = askPastedNames(this)) addChildren(*names);
}

bool ManageDialog::addChild(const QString& name) {
    try {
        const auto child = account_.addChild(utf8(name));
        refresh();
        list_->setCurrentRow(
            static_cast<int>(std::find_if(shown_.begin(), shown_.end(),
                                          [&](const auto& c) { return c.folder == child.folder; }) -
                             shown_.begin()));
        return true;
    } catch (const Error& e) {
        refresh();
        showErrorBox(this, QString::fromUtf8(e.what()));
        return false;
    }
}

void ManageDialog::addChildren(const QString& pasted) {
    const auto result = profiles::addChildren(children_, utf8(pasted), account_.startingFiles);
    refresh();
    QString text = result.added.size() == 1
                       ? QStringLiteral("1 Kind hinzugefügt.")
                       : QStringLiteral("%1 Kinder hinzugefügt.").arg(result.added.size());
    if (!result.refused.empty()) {
        text += QStringLiteral("\n\nNicht hinzugefügt:");
        for (const auto& r : result.refused)
            text += QStringLiteral("\n„%1“: %2")
                        .arg(QString::fromStdString(r.name), QString::fromStdString(r.reason));
    }
    showMessageBox(this, text);
}

bool ManageDialog::renameChild(int row, const QString& name) {
    try {
        children_.rename(shown_.at(static_cast<std::size_t>(row)), utf8(name));
        refresh();
        return true;
    } catch (const Error& e) {
        showErrorBox(this, QString::fromUtf8(e.what()));
        return false;
    }
}

bool ManageDialog::removeChild(int row) {
    try {
        const std::string where = children_.remove(shown_.at(static_cast<std::size_t>(row)),
                                                   localTime(std::chrono::system_clock::now()));
        refresh();
        showMessageBox(
            this,
            QStringLiteral("Die Dateien liegen jetzt in %1.").arg(QString::fromStdString(where)));
        return true;
    } catch (const Error& e) {
        showErrorBox(this, QString::fromUtf8(e.what()));
        return false;
    }
}

bool ManageDialog::freeLock(int row) {
    const auto& child = shown_.at(static_cast<std::size_t>(row));
    if (!profiles::freeLock(child)) {
        showMessageBox(
            this, QStringLiteral("„%1“ hat keine Sperre.").arg(QString::fromStdString(child.name)));
        return false;
    }
    showMessageBox(this, QStringLiteral("Die Sperre von „%1“ ist aufgehoben.")
                             .arg(QString::fromStdString(child.name)));
    return true;
}

bool ManageDialog::measureAgain(int row) {
    const auto& child = shown_.at(static_cast<std::size_t>(row));
    try {
        profiles::measureAgain(child);
    } catch (const Error& e) {
        showErrorBox(this, QString::fromUtf8(e.what()));
        return false;
    }
    showMessageBox(this, QStringLiteral("„%1“ wärmt sich vor dem nächsten Spiel auf; dabei misst "
                                        "Kalumo die Zusatzzeit neu.")
                             .arg(QString::fromStdString(child.name)));
    return true;
}

void ManageDialog::askMeasureAgain() {
    if (list_->currentRow() >= 0) measureAgain(list_->currentRow());
}

bool ManageDialog::changePassword(const QString& current, const QString& next,
                                  const QString& repeated) {
    try {
        account_.password().change(utf8(current), utf8(next), utf8(repeated), false);
        showFirstPassword();
        showMessageBox(this, QStringLiteral("Das Lehrerpasswort ist geändert."));
        return true;
    } catch (const Error& e) {
        showErrorBox(this, QString::fromUtf8(e.what()));
        return false;
    }
}

void ManageDialog::askAdd() {
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, QStringLiteral("Kind hinzufügen"),
                              QStringLiteral("Name des Kindes:"), QLineEdit::Normal, {}, &ok);
    if (ok) addChild(name);
}


void ManageDialog::askSettingsForAll() {
    SettingsForAllDialog dialog(shown_, profiles::startingSettings(account_.startingFiles), this);
    dialog.setStartingFiles(account_.startingFiles);
    dialog.exec();
}

void ManageDialog::askRename() {
    const int row = list_->currentRow();
    if (row < 0) return;
    bool ok = false;
    const QString name = QInputDialog::getText(
        this, QStringLiteral("Umbenennen"), QStringLiteral("Neuer Name:"), QLineEdit::Normal,
        QString::fromStdString(shown_.at(static_cast<std::size_t>(row)).name), &ok);
    if (ok) renameChild(row, name);
}

void ManageDialog::askRemove() {
    const int row = list_->currentRow();
    if (row < 0) return;
    const QString name = QString::fromStdString(shown_.at(static_cast<std::size_t>(row)).name);
    if (confirmed(this, QMessageBox::Question,
                  QStringLiteral("„%1“ entfernen? Das Kind erscheint nicht mehr in der "
                                 "Auswahl. Seine Dateien werden nicht gelöscht; sie kommen "
                                 "nach %2.")
                      .arg(name, QString::fromStdString(children_.removedFolder())),
                  QStringLiteral("Entfernen")))
        removeChild(row);
}

void ManageDialog::askFreeLock() {
    const int row = list_->currentRow();
    if (row < 0) return;
    const auto& child = shown_.at(static_cast<std::size_t>(row));
    const QString holder = holderText(profiles::lockHolder(child));
    if (confirmed(this, QMessageBox::Warning,
                  QStringLiteral("Die Sperre von „%1“ aufheben?%2\n\nNur aufheben, wenn dieses "
                                 "Kind an keinem Computer mehr übt, etwa weil einer abgestürzt "
                                 "ist. Ist dort noch ein Fenster offen, kann das Kind in zwei "
                                 "Fenstern zugleich üben; beide Spiele werden gespeichert.")
                      .arg(QString::fromStdString(child.name), holder),
                  QStringLiteral("Sperre aufheben")))
        freeLock(row);
}

ShownNotes ManageDialog::shownNotesOf(int row) const {
    return profiles::notesOf(shown_.at(static_cast<std::size_t>(row)));
}

QString ManageDialog::notesOf(int row) const {
    return QString::fromUtf8(shownNotesOf(row).text).trimmed();
}

bool ManageDialog::dismissNotes(int row, const ShownNotes& shown) {
    try {
        if (!profiles::dismissNotes(shown_.at(static_cast<std::size_t>(row)), shown,
                                    localTime(std::chrono::system_clock::now()))) {
            showMessageBox(this, QStringLiteral("Die Hinweise haben sich geändert, während sie "
                                                "offen waren. Kalumo hat keinen gelöscht."));
            refresh();
            return false;
        }
    } catch (const Error& e) {
        showErrorBox(this, QString::fromUtf8(e.what()));
        return false;
    }
    refresh();
    return true;
}

void ManageDialog::askNotes() {
    const int row = list_->currentRow();
    if (row < 0) return;
    const ShownNotes shown = shownNotesOf(row);
    const QString notes = QString::fromUtf8(shown.text).trimmed();
    if (notes.isEmpty()) return;
    if (confirmed(this, QMessageBox::Information,
                  QStringLiteral("Hinweise zu „%1“:\n\n%2%3")
                      .arg(QString::fromStdString(shown_.at(static_cast<std::size_t>(row)).name),
                           notes, olderNotesText(shown)),
                  QStringLiteral("Gelesen, Hinweise löschen")))
        dismissNotes(row, shown);
}

bool ManageDialog::eraseRemoved(const profiles::Child& child) {
    try {
        children_.erase(child);
    } catch (const Error& e) {
        showErrorBox(this, QString::fromUtf8(e.what()));
        return false;
    }
    showMessageBox(
        this,
        QStringLiteral("„%1“ ist endgültig gelöscht.").arg(QString::fromStdString(child.name)));
    return true;
}

bool ManageDialog::askEraseRemoved(const profiles::Child& child, QWidget* parent) {
    return confirmed(parent, QMessageBox::Warning,
                     QStringLiteral("„%1“ endgültig löschen?\n\nAlle Punkte, Ergebnisse und "
                                    "Antwortzeiten dieses Kindes gehen verloren; das lässt sich "
                                    "nicht rückgängig machen.")
                         .arg(QString::fromStdString(child.name)),
                     QStringLiteral("Endgültig löschen")) &&
           eraseRemoved(child);
}


void ManageDialog::askErase() {
    const auto removed = removedChildren();
    if (removed.empty()) {
        showMessageBox(this, QStringLiteral("Es gibt keine entfernten Kinder."));
        return;
    }
    chooseRemoved(this, removed, [this](const profiles::Child& child, QWidget* parent) {
        return askEraseRemoved(child, parent);
    });
}

void ManageDialog::askPasswordChange() {
    const auto typed =
        askMasked(this, QStringLiteral("Passwort ändern"),
                  {QStringLiteral("Bisheriges Passwort"), QStringLiteral("Neues Passwort"),
                   QStringLiteral("Neues Passwort wiederholen")});
    if (typed) changePassword((*typed)[0], (*typed)[1], (*typed)[2]);
}

} // namespace kalumo::ui
