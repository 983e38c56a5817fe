// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "heldkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace kalumo::ui {

void HeldEnterFilter::install() {
    auto* app = QCoreApplication::instance();
    if (app->findChild<HeldEnterFilter*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        app->installEventFilter(new HeldEnterFilter(app));
}

bool HeldEnterFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kalumo::ui
