// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "keygate.h"

#include <QObject>

namespace kalumo::ui {

// Tells the repeats of a held Enter from deliberate presses, by what X says
// of the key events: Qt flags only a few repeats as such, and X sends a
// release and a new press with the same time stamp for each repeat. Every
// other press counts, however soon after the last. Time stamps are X server
// milliseconds; 0 means unknown (a synthetic event), where only the flag
// counts.
class EnterRepeats {
public:
    // True when this press repeats a held key.
    bool press(unsigned long time, bool flaggedAsRepeat);
    void release(unsigned long time);
    // The key's state is unknown from here on (the application lost the
    // keyboard): the next press is taken as deliberate.
    void forget();

private:
    bool justReleased_ = false; // the last Enter event was a release
    unsigned long lastRelease_ = 0;
};

// Swallows the auto-repeat of a held Enter everywhere in the program: a key
// held a moment too long must not judge an empty answer, dismiss the next
// message or start the next game. A deliberate press passes as always.
class HeldEnterFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Installs one filter on the running application, once.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EnterRepeats repeats_;
};

// Hands the keys that press a button (Enter, Space) on the watched widgets
// to a KeyGate and swallows those it says do not count: the Enter a child
// meant for the last problem must not close the result that replaced it,
// nor start a game.
class GatedKeys : public QObject {
    Q_OBJECT
public:
    GatedKeys(KeyGate& gate, QObject* parent) : QObject(parent), gate_(gate) {}
    void watch(QObject* widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyGate& gate_;
};

} // namespace kalumo::ui
