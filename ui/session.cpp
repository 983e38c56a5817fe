// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "session.h"

#include "boxes.h"

namespace kalumo::ui {

QString busyText(const std::string& childName, const std::string& folder) {
    const QString whoIs =
        childName.empty() ? QStringLiteral("In diesem Ordner übt gerade schon jemand mit Kalumo")
                          : QStringLiteral("„%1“ übt gerade schon mit Kalumo")
                                .arg(QString::fromStdString(childName));
    return whoIs +
           QStringLiteral(", in einem anderen Fenster oder an einem anderen Computer. "
                          "Ein zweites Fenster würde die Punkte des ersten "
                          "überschreiben; bitte dort weiterüben.\n\n") +
           QString::fromStdString(folder);
}

Session::Session(std::string folder, std::string childName, Environment environment,
                 PasswordCheck passwordMatches)
    : folder_(std::move(folder)), childName_(std::move(childName)),
      environment_(std::move(environment)), passwordMatches_(std::move(passwordMatches)),
      lock_(folder_) {}

bool Session::open(QWidget* messageParent) {
    // A folder that takes no new file cannot hold a lock; its files may still
    // be writable, so the game goes on without one.
    if (lock_.take() == profiles::FolderLock::Outcome::Busy) {
        showMessageBox(messageParent, busyText(childName_, folder_));
        return false;
    }
    refresh_.setInterval(std::chrono::milliseconds(profiles::FolderLock::kRefresh));
    connect(&refresh_, &QTimer::timeout, this, [this] { lock_.refresh(); });
    refresh_.start();
    form_ = std::make_unique<TForm1>(environment_, passwordMatches_);
    form_->show();
    return true;
}

} // namespace kalumo::ui
