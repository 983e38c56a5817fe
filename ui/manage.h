// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "account.h"
#include "notes.h"

#include <QDialog>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

namespace kalumo::ui {

// Asks for the teacher password in a small masked dialog until the right
// one is given (true) or the teacher cancels (false). A wrong one is told
// and asked again; a password file that cannot be used is told and ends it.
bool askTeacherPassword(QWidget* parent, const profiles::TeacherPassword& password);

// Children and the teacher password, behind the teacher password: add
// children one by one or as a pasted class list, set the game for all of
// them ("Einstellungen für alle"), rename and remove children ("Entfernen" moves the folder aside, it deletes
// nothing), free a child's lock that a dead computer left ("Sperre
// aufheben"), ask for a warm-up that measures a child's extra time anew and
// "Passwort ändern". Its operations are public so the buttons'
// questions can be answered by tests.
class ManageDialog : public QDialog {
    Q_OBJECT
public:
    explicit ManageDialog(profiles::Account account, QWidget* parent = nullptr);

    // Each tells an error in the error box and returns false.
    bool addChild(const QString& name);
    // A class list pasted by the teacher; tells what was added and refused.
    void addChildren(const QString& pasted);
    bool renameChild(int row, const QString& name);
    bool removeChild(int row);
    // Frees the lock a computer that died left on the child's folder.
    bool freeLock(int row);
    // A warm-up before the child's next game measures the extra time anew.
    bool measureAgain(int row);
    bool changePassword(const QString& current, const QString& next, const QString& repeated);
    // The notes a child's window left in the child's folder, such as a child
    // open in two windows at once: the newest within a bound; "" when there
    // are none.
    ShownNotes shownNotesOf(int row) const;
    QString notesOf(int row) const;
    // Removes the notes shown, and only those: older ones and ones written
    // since stay.
    bool dismissNotes(int row, const ShownNotes& shown);
    // The removed children, and deleting one of them for good.
    std::vector<profiles::Child> removedChildren() const { return children_.removed(); }
    bool eraseRemoved(const profiles::Child& child);
    // Asks first; only a click on "Endgültig löschen" erases, Enter and
    // Escape keep the child.
    bool askEraseRemoved(const profiles::Child& child, QWidget* parent);

    QListWidget* list() const { return list_; }

private:
    void refresh();
    void showFirstPassword();
    void askAdd();
    void askAddSeveral();
    void askSettingsForAll();
    void askRename();
    void askRemove();
    void askFreeLock();
    void askPasswordChange();
    void askNotes();
    void askMeasureAgain();
    void askErase();

    profiles::Account account_;
    profiles::Children children_;
    std::vector<profiles::Child> shown_;
    QListWidget* list_;
    QPushButton* rename_;
    QPushButton* remove_;
    QPushButton* freeLock_;
    QPushButton* notes_;
    QPushButton* measure_;
    QLabel* firstPassword_; // shown while the installation's first password holds
};

} // namespace kalumo::ui
