// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "form.h"
#include "lock.h"
#include "lockwatch.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace kalumo::ui {

// The game window on one folder, holding the folder's lock while it is open.
class Session : public QObject {
public:
    // `childName` names the child in the window's messages; "" for the
    // program started in a folder by itself, which plays in the current
    // directory exactly as it always did and tells its notices on standard
    // error only.
    Session(std::string folder, std::string childName, Environment environment,
            PasswordCheck passwordMatches, profiles::LockWorld lockWorld = {});

    // Shows the window; false, after telling the user, when another window
    // practises in the folder already.
    bool open(QWidget* messageParent = nullptr);

    TForm1* window() const { return form_.get(); }

    // Before open: a notice that is for adults (a lock weaker than it should
    // be) goes into the teacher's notes in the child's folder, once, instead
    // of a box before the game. For a pupil alone at a computer.
    void noticesToTeacher() { noticesToTeacher_ = true; }

    // In a child's window, every kCheck and before a save: is the lock file
    // still ours? (profiles::LockWatch) Public for tests.
    void checkLockNow();
    static constexpr std::chrono::seconds kCheck{10};

private:
    void tell(QWidget* messageParent, const std::string& text) const;
    void checkLockInBackground();

    std::string folder_;
    std::string childName_;
    Environment environment_;
    PasswordCheck passwordMatches_;
    profiles::FolderLock lock_;
    QTimer refresh_;
    QTimer check_;
    bool checking_ = false;
    // A child's window's lock around its saves; none for the folder's.
    std::unique_ptr<profiles::LockWatch> watch_;
    bool noticesToTeacher_ = false;
    // Expires with this object: a check still running on a hung mount then
    // reports to nobody.
    std::shared_ptr<Session*> self_ = std::make_shared<Session*>(this);
    std::unique_ptr<TForm1> form_;
};

} // namespace kalumo::ui
