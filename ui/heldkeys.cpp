// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "heldkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace kalumo::ui {

namespace {

bool isEnter(const QEvent* event) {
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

bool EnterRepeats::press(unsigned long time, bool flaggedAsRepeat) {
    // Only what X says: a press without a release before it is no repeat,
    // as the release of an Enter that closed a box goes to no window of ours.
    const bool repeat = flaggedAsRepeat || (time != 0 && justReleased_ && time == lastRelease_);
    justReleased_ = false;
    return repeat;
}

void EnterRepeats::release(unsigned long time) {
    justReleased_ = true;
    lastRelease_ = time;
}

void EnterRepeats::forget() {
    justReleased_ = false;
}

void HeldEnterFilter::install() {
    auto* app = QCoreApplication::instance();
    if (app->findChild<HeldEnterFilter*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        app->installEventFilter(new HeldEnterFilter(app));
}

bool HeldEnterFilter::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::ApplicationDeactivate) repeats_.forget();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !isEnter(event))
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // A key from the window system reaches its window first, once; from there
    // Qt hands it to the focused widget and, unaccepted, to its parents. Only
    // the window's copy is counted. Events sent straight to a widget carry
    // only the flag.
    if (!watched->isWindowType())
        return (type == QEvent::KeyPress && key->isAutoRepeat()) ||
               QObject::eventFilter(watched, event);
    if (type == QEvent::KeyRelease) {
        repeats_.release(key->timestamp());
        return QObject::eventFilter(watched, event);
    }
    return repeats_.press(key->timestamp(), key->isAutoRepeat()) ||
           QObject::eventFilter(watched, event);
}

bool GatedKeys::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!isEnter(event) && key->key() != Qt::Key_Space) return QObject::eventFilter(watched, event);
    const auto time = static_cast<unsigned long>(key->timestamp());
    const bool counts = type == QEvent::KeyPress
                            ? gate_.press(key->key(), time, key->isAutoRepeat())
                            : gate_.release(key->key(), time, key->isAutoRepeat());
    return !counts || QObject::eventFilter(watched, event);
}

} // namespace kalumo::ui
