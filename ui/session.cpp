// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "session.h"

#include "boxes.h"
#include "children.h"
#include "errors.h"
#include "quitsignals.h"

#include <iostream>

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
    tell(messageParent, profiles::lockNotice(outcome, folder_));
    if (const auto& child = environment_.child) {
        tell(messageParent, profiles::saveProblem(*child, childName_));
        // A pupil may have damaged a file on the class share: mended and told
        // before the child plays.
        try {
            for (const auto& told :
                 child->repair(localTime(environment_.clock.now())))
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
    form_ = std::make_unique<TForm1>(environment_, passwordMatches_);
    if (!childName_.empty()) {
        form_->setWindowTitle(form_->windowTitle() + QStringLiteral(" – ") +
                              QString::fromStdString(childName_));
    }
    form_->closed = [this] {
        refresh_.stop();
        lock_.release();
    };
    form_->show();
    return true;
}

} // namespace kalumo::ui
