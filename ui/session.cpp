// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "session.h"

#include "boxes.h"
#include "children.h"
#include "childsave.h"
#include "errors.h"
#include "notes.h"
#include "quitsignals.h"

#include <QCoreApplication>

#include <iostream>
#include <thread>

namespace kalumo::ui {

Session::Session(std::string folder, std::string childName, Environment environment,
                 PasswordCheck passwordMatches, profiles::LockWorld lockWorld)
    : folder_(std::move(folder)), childName_(std::move(childName)),
      environment_(std::move(environment)), passwordMatches_(std::move(passwordMatches)),
      lock_(folder_, std::move(lockWorld)) {}

void Session::tell(QWidget* messageParent, const std::string& text) const {
    if (text.empty()) return;
    if (childName_.empty())
        std::cerr << "kalumo: " << text << "\n";
    else
        showMessageBox(messageParent, QString::fromStdString(text));
}

bool Session::open(QWidget* messageParent) {
    const auto outcome = lock_.take();
    if (outcome == profiles::FolderLock::Outcome::Busy) {
        showMessageBox(messageParent,
                       QString::fromStdString(profiles::busyText(childName_, folder_)));
        return false;
    }
    // Told once, before the child plays, never after a game that is then lost.
    if (noticesToTeacher_ && environment_.child)
        appendNoteOnce(*environment_.child, profiles::lockNotice(outcome, folder_));
    else
        tell(messageParent, profiles::lockNotice(outcome, folder_));
    if (const auto& child = environment_.child) {
        tell(messageParent, profiles::saveProblem(*child, childName_));
        // A pupil may have damaged a file on the class share: mended and told
        // before the child plays.
        try {
            for (const auto& told : mendBeforePlay(*child, localTime(environment_.clock.now())))
                tell(messageParent, told);
        } catch (const Error& e) {
            tell(messageParent, e.what());
        }
    }
    if (outcome == profiles::FolderLock::Outcome::TakenByFile) {
        refresh_.setInterval(std::chrono::milliseconds(profiles::FolderLock::kRefresh));
        connect(&refresh_, &QTimer::timeout, this, [this] { lock_.refresh(); });
        refresh_.start();
    }
    // A termination signal while a notice waited: no window opens.
    if (quitAsked()) return false;
    if (environment_.child) {
        watch_ = std::make_unique<profiles::LockWatch>(
            lock_, folder_, childName_, environment_.child,
            profiles::LockWatch::World{
                [this] { return localTime(environment_.clock.now()); },
                [this] { return form_ && form_->isVisible(); }});
        environment_.saveWatch = watch_.get();
        check_.setInterval(kCheck);
        connect(&check_, &QTimer::timeout, this, &Session::checkLockInBackground);
        check_.start();
    }
    form_ = std::make_unique<TForm1>(environment_, passwordMatches_);
    if (!childName_.empty()) {
        form_->setChildName(childName_);
        const QString name = QString::fromStdString(childName_);
        // Said without its dash, which a synthesizer reads out as a word.
        form_->setAccessibleName(form_->windowTitle() + QStringLiteral(", ") + name);
        form_->setWindowTitle(form_->windowTitle() + QStringLiteral(" – ") + name);
    }
    form_->closed = [this] {
        if (watch_) watch_->closing();
        refresh_.stop();
        check_.stop();
        lock_.release();
    };
    // A child's window fills the screen's work area; the folder's keeps its size.
    if (environment_.child)
        form_->showMaximized();
    else
        form_->show();
    return true;
}

void Session::checkLockNow() {
    if (watch_) watch_->lockChecked(lock_.probe().stillHeld());
}

void Session::checkLockInBackground() {
    if (checking_) return; // the last one still waits for a hung mount
    checking_ = true;
    std::thread([probe = lock_.probe(), self = std::weak_ptr<Session*>(self_)] {
        const bool held = probe.stillHeld();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, held] {
                if (const auto session = self.lock()) {
                    (*session)->checking_ = false;
                    if ((*session)->watch_) (*session)->watch_->lockChecked(held);
                }
            },
            Qt::QueuedConnection);
    }).detach();
}

} // namespace kalumo::ui
