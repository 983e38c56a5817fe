// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <deque>

namespace kalumo::ui {

// Screen readers name the application by its title, "Kalumo 4.0". Qt takes
// that name from the application's display name, which would also be
// appended to every window caption; this gives the name to screen readers
// alone. Kalumo's own top-level windows are announced as windows, and no
// password field's text reaches them. Installed once, before the first window.
void setUpScreenReaders();

// A part of the problem line beside the first, which carries the whole
// problem in words: no screen reader finds it ("42", "geteilt durch" and "7"
// one by one would be three objects for one problem, the sign a colon).
// Its own class, for Qt asks its own factory of labels before Kalumo's.
class ProblemPart : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// A shown text as a screen reader should say it: no sign a German
// synthesizer reads out as a word. A caption's mnemonic and closing colon
// go, "(s)" is said in words, "3-er-Reihe" as "3er Reihe", and the dashes,
// brackets, colons and semicolons between parts become the pauses they
// stand for ("Anna – Hinweis" as "Anna, Hinweis").
QString spokenForm(QString shown);

// A widget's name and description for screen readers, set only when they
// change: Qt sends a change event to the bus for every call, and a window
// that renders each second would send one each second.
void setSpokenName(QWidget* widget, const QString& name);
void setSpokenDescription(QWidget* widget, const QString& description);

// One sentence for a screen reader, without anything a seeing user would
// notice: a widget of one transparent pixel that the accessibility bus
// presents as a notification when it shows. Qt 6.4 has no announcement
// call, and its bridge sends a name or description change with the object
// instead of the text, which Orca 43 cannot speak. The name never changes:
// a screen reader that lags behind reads what was said, not what came after.
class Announcement : public QWidget {
    Q_OBJECT
public:
    Announcement(QWidget* parent, const QString& sentence);

protected:
    void paintEvent(QPaintEvent*) override {}
};

// Where the announcements of a child's window are kept: Orca 43 says the
// word "Benachrichtigung" before every notification but one a status bar
// holds, which is a second lost in a problem of five.
class AnnouncementBar : public QWidget {
    Q_OBJECT
public:
    explicit AnnouncementBar(QWidget* window);

protected:
    void paintEvent(QPaintEvent*) override {}
};

// Speaks sentences in a window, each through an Announcement of its own; the
// last few stay, hidden, for a screen reader that is still catching up.
class Announcer {
public:
    // Without `bar` the announcements lie in the window itself.
    explicit Announcer(QWidget* window, AnnouncementBar* bar = nullptr)
        : parent_(bar != nullptr ? bar : window) {}
    void say(const QString& sentence);

private:
    static constexpr std::size_t kKept = 16;
    QWidget* parent_;
    std::deque<QPointer<Announcement>> said_;
};

} // namespace kalumo::ui
