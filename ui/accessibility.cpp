// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "accessibility.h"

#include "boxes.h"
#include "wording.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace kalumo::ui {

namespace {

class NamedApplication : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? kSpokenAppTitle : QAccessibleApplication::text(t);
    }
};

// Not on the bus for a screen reader: no name, and never showing.
class Unheard : public QAccessibleWidget {
public:
    explicit Unheard(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

// A form's caption ends in a colon ("Neues Passwort:"), which a German
// synthesizer says as a word when a screen reader reads it as its field's
// label; and a box titled with the version would have its dot said. The
// spoken forms are set as each window shows, for every dialog alike, and
// follow a caption that changed since.
class SpokenCaptions : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (window == nullptr || !window->isWindow()) return false;
        if (window->windowTitle() == kAppTitle && window->accessibleName().isEmpty())
            window->setAccessibleName(kSpokenAppTitle);
        for (QLabel* label : window->findChildren<QLabel*>()) {
            const bool ours = label->property(kSpokenCaption).toBool();
            const bool caption = label->buddy() != nullptr || label->text().endsWith(u':');
            if (!caption || (!ours && !label->accessibleName().isEmpty())) continue;
            const QString said = spokenForm(label->text());
            if (said == label->text() && !ours) continue;
            label->setAccessibleName(said);
            label->setProperty(kSpokenCaption, true);
        }
        return false;
    }

private:
    static constexpr const char* kSpokenCaption = "kalumoSpokenCaption";
};

// Qt gives a plain top-level widget the role of a client area; a screen
// reader looks for a window to name when the focus enters it.
bool isOurWindow(const QString& className, QObject* object) {
    // The cast yields null for objects that are no widgets, and isWindow() leaves out a widget
    // embedded in another.
    auto* widget = qobject_cast<QWidget*>(object);
    return widget != nullptr && widget->isWindow() &&
           (className == QLatin1String("kalumo::ui::TForm1") ||
            className == QLatin1String("kalumo::ui::Chooser"));
}

class Notification : public QAccessibleWidget {
public:
    explicit Notification(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
};

QAccessibleInterface* kalumoInterfaces(const QString& className, QObject* object) {
    if (className == QLatin1String("kalumo::ui::Announcement"))
        return new Notification(static_cast<QWidget*>(object));
    if (className == QLatin1String("kalumo::ui::ProblemPart"))
        return new Unheard(static_cast<QWidget*>(object));
    if (className == QLatin1String("kalumo::ui::AnnouncementBar"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    if (object == QCoreApplication::instance() && className == QLatin1String("QApplication"))
        return new NamedApplication;
    if (isOurWindow(className, object))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

// Qt tells the bus each character typed into a masked line edit as it is,
// where other toolkits send the mask, and Orca echoes what a password field
// reports inserted: the teacher's password would be said, letter by letter,
// to the children beside the computer. No text of a masked field leaves the
// program; its name, role and focus still do.
QAccessible::UpdateHandler forwardedUpdate = nullptr;

bool isPasswordText(const QAccessibleEvent* event) {
    switch (event->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::TextAttributeChanged:
    case QAccessible::TextColumnChanged:
    case QAccessible::ValueChanged:
        break;
    default:
        return false;
    }
    const auto* field = qobject_cast<const QLineEdit*>(event->object());
    return field != nullptr && field->echoMode() != QLineEdit::Normal;
}

void withoutPasswordText(QAccessibleEvent* event) {
    if (isPasswordText(event)) return;
    if (forwardedUpdate != nullptr) return forwardedUpdate(event);
    // Qt reaches the platform's bridge only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(withoutPasswordText);
}

} // namespace

// The widget stays hidden until say() shows it, so the sentence is already in place when the
// notification appears.
Announcement::Announcement(QWidget* parent, const QString& sentence) : QWidget(parent) {
    setObjectName(QStringLiteral("announcement"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    setAccessibleName(sentence);
}

AnnouncementBar::AnnouncementBar(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("announcements"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    // A child widget is visible only if its parent is, so in a hidden bar no announcement would
    // ever show.
    show();
}

// Hides the previous sentence, makes room and shows the new one in a fresh widget, so the same
// sentence said twice is announced twice. With 16 kept, the seventeenth call drops the oldest
// first. The entries are QPointers because the parent owns the widgets and may delete them
// earlier; hence the null checks.
void Announcer::say(const QString& sentence) {
    if (sentence.isEmpty()) return;
    if (!said_.empty() && said_.back()) said_.back()->hide();
    if (said_.size() == kKept) {
        // Deleted from the event loop and not at once, so events still under way for the widget
        // find it alive.
        if (said_.front()) said_.front()->deleteLater();
        said_.pop_front();
    }
    said_.push_back(new Announcement(parent_, sentence));
    said_.back()->show();
}

QString spokenForm(QString shown) {
    return QString::fromStdString(spokenFrom(shown.toStdString()));
}

void setSpokenName(QWidget* widget, const QString& name) {
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

void setSpokenDescription(QWidget* widget, const QString& description) {
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

void setUpScreenReaders() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(kalumoInterfaces);
    qApp->installEventFilter(new SpokenCaptions(qApp));
    forwardedUpdate = QAccessible::installUpdateHandler(withoutPasswordText);
}

} // namespace kalumo::ui
