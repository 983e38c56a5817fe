// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "boxwatcher.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace kalumo::test {

BoxWatcher::BoxWatcher(Handler handler) : handler_(std::move(handler)) {
    connect(&timer_, &QTimer::timeout, this, &BoxWatcher::poll);
    timer_.start(5);
}

BoxWatcher::~BoxWatcher() = default;

void BoxWatcher::pressEnter(QWidget* box) {
    QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
    QTest::keyClick(target, Qt::Key_Return);
}

void BoxWatcher::pressEscape(QWidget* box) {
    QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
    QTest::keyClick(target, Qt::Key_Escape);
}

void BoxWatcher::poll() {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr || handled_.count(box) != 0) return;
    handled_.insert(box);
    SeenBox s;
    s.kind = box->objectName();
    s.title = box->windowTitle();
    if (auto* mb = qobject_cast<QMessageBox*>(box))
        s.text = mb->text();
    else if (auto* label = box->findChild<QLabel*>(QStringLiteral("text")))
        s.text = label->text();
    seen.push_back(s);
    // Handled from the event queue, not from this timer's slot: Qt does not
    // fire a timer again while its slot runs, and a handler may open a box in turn.
    QMetaObject::invokeMethod(
        this,
        [this, box = QPointer<QWidget>(box), s] {
            if (box.isNull()) return;
            if (handler_)
                handler_(box, s);
            else
                pressEnter(box);
            handled_.erase(box); // the address may come back for a later box
        },
        Qt::QueuedConnection);
}

} // namespace kalumo::test
