// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "progressreader.h"

#include "childfolder.h"
#include "errors.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <thread>

namespace kalumo::ui {

ProgressReader::ProgressReader(std::shared_ptr<ChildFolder> folder, const Clock& clock, Done done)
    : folder_(std::move(folder)), clock_(clock), done_(std::move(done)) {}

bool ProgressReader::start(std::optional<Game> game) {
    std::shared_ptr<ChildFolder> folder;
    try {
        folder = std::make_shared<ChildFolder>(folder_->sameFolder());
    } catch (const Error&) {
        // asked_ has not moved yet, so an earlier reading still running may report as before.
        return false; // only the picture is missing
    }
    // Raised before the thread starts, so an older reading finds another number when it reports
    // and is dropped.
    const unsigned asked = ++asked_;
    const std::tm today = localTime(clock_.now());
    // The thread may outlive the reader, so it gets copies and a weak pointer, not `this`; the day
    // is taken beforehand because clock_ is only a reference.
    std::thread([folder, game, asked, today, alive = std::weak_ptr<ProgressReader*>(alive_)] {
        report::AfterGame read;
        try {
            if (game)
                read = report::readAfterGame(*folder, game->entry, game->calm, game->answersFrom,
                                             today);
            else
                read.progress = report::readProgress(*folder, today);
        } catch (const std::exception&) {
            // An exception leaving the thread would end the program. The emptied result is still
            // reported, so done_ runs after a failed reading too.
            read = {};
        }
        // Queued to the application's thread, so the check and done_ run there, not on the reading
        // thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive, asked, read, afterGame = game.has_value()] {
                if (const auto reader = alive.lock(); reader && (*reader)->asked_ == asked)
                    (*reader)->done_(read, afterGame);
            },
            Qt::QueuedConnection);
    }).detach();
    return true;
}

} // namespace kalumo::ui
