// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "pathcontrols.h"

#include "mixed.h"
#include "path.h"
#include "pathfile.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace kalumo::ui {

namespace {

// The choice's entries, and where "verschieden" stands while the children differ.
constexpr int kOnPath = 0, kByRows = 1, kChoiceDiffers = 2;
constexpr Range kStageRange{1, kStages};

void showChoice(QComboBox* combo, int index) {
    if (index == kChoiceDiffers && combo->count() == kChoiceDiffers)
        combo->addItem(mixed::kDiffers);
    combo->setCurrentIndex(index);
    if (index != kChoiceDiffers && combo->count() > kChoiceDiffers)
        combo->removeItem(kChoiceDiffers);
}

} // namespace

PathControls::PathControls(QWidget* parent, std::function<void()> changed,
                           std::function<void(const QString&)> say)
    : changed_(std::move(changed)) {
    box_ = new QGroupBox(QStringLiteral("Lernweg"), parent);
    auto* layout = new QFormLayout(box_);
    choice_ = new QComboBox(box_);
    choice_->addItems({QStringLiteral("Lernweg (Kalumo wählt die Aufgaben)"),
                       QStringLiteral("Reihen und Aufgaben selbst wählen")});
    choice_->setItemData(kOnPath, QStringLiteral("Lernweg, Kalumo wählt die Aufgaben"),
                         Qt::AccessibleTextRole);
    choice_->setAccessibleName(QStringLiteral("Aufgaben wählen"));
    choice_->setToolTip(QStringLiteral(
        "Auf dem Lernweg übt das Kind zuerst die Kernaufgaben; Kalumo öffnet die nächste Stufe, "
        "sobald es die offenen Aufgaben sicher weiß. Die Reihen gelten dann nicht."));
    QObject::connect(choice_, &QComboBox::currentIndexChanged, box_, [this, say] {
        if (showing_) return;
        changed_();
        // Orca says nothing when a closed combo box changes; an open one's
        // list is read by itself.
        if (choice_->hasFocus() && !choice_->view()->isVisible()) say(choice_->accessibleDescription());
    });
    label_ = new QLabel(QStringLiteral("&Aufgaben wählen:"), box_);
    label_->setBuddy(choice_);
    layout->addRow(label_, choice_);
    const auto stage = [this](const QString& prefix, const QString& name, const QString& about) {
        auto* spin = new QSpinBox(box_);
        spin->setRange(kStageRange.min, kStageRange.max);
        spin->setPrefix(prefix);
        spin->setAccessibleName(name);
        spin->setProperty("about", about);
        spin->setToolTip(about);
        QObject::connect(spin, &QSpinBox::valueChanged, box_, [this] {
            if (!showing_) changed_();
        });
        return spin;
    };
    start_ = stage(QStringLiteral("ab Stufe "), QStringLiteral("Lernweg ab Stufe"),
                   QStringLiteral("Eine dritte Klasse beginnt etwa ab Stufe 2."));
    last_ = stage(QStringLiteral("bis Stufe "), QStringLiteral("Lernweg bis Stufe"),
                  QStringLiteral("Weiter öffnet Kalumo keine Stufe, etwa um dem Schulbuch zu "
                                 "folgen."));
    auto* stages = new QHBoxLayout;
    stages->addWidget(start_);
    stages->addWidget(last_);
    layout->addRow(stages);
    const Saying overview = stagesOverview();
    auto* note = new QLabel(QString::fromStdString(overview.shown), box_);
    note->setWordWrap(true);
    note->setAccessibleName(QString::fromStdString(overview.spoken));
    layout->addRow(note);
}

void PathControls::show(const SettingsChange& shared, bool first) {
    Shown next;
    showing_ = true;
    next.choice = !shared.path ? kChoiceDiffers : *shared.path ? kOnPath : kByRows;
    if (first || choice_->currentIndex() == shown_.choice) showChoice(choice_, next.choice);
    next.start = shared.startStage.value_or(kStageRange.min - 1);
    if (first || start_->value() == shown_.start) mixed::showSpin(start_, next.start, kStageRange);
    next.last = shared.lastStage.value_or(kStageRange.min - 1);
    if (first || last_->value() == shown_.last) mixed::showSpin(last_, next.last, kStageRange);
    shown_ = next;
    showing_ = false;
}

void PathControls::describe() {
    // A closed combo box is heard by its label: the label carries its value.
    const QVariant spoken = choice_->currentData(Qt::AccessibleTextRole);
    const QString value = spoken.isValid() ? spoken.toString() : choice_->currentText();
    if (choice_->accessibleDescription() != value) choice_->setAccessibleDescription(value);
    if (label_->accessibleName() != QStringLiteral("Aufgaben wählen ") + value)
        label_->setAccessibleName(QStringLiteral("Aufgaben wählen ") + value);
    mixed::describe(start_, mixed::differs(start_));
    mixed::describe(last_, mixed::differs(last_));
}

void PathControls::addTo(SettingsChange& change) const {
    if (const int choice = choice_->currentIndex();
        choice != kChoiceDiffers && choice != shown_.choice)
        change.path = choice == kOnPath;
    if (start_->value() != shown_.start && !mixed::differs(start_))
        change.startStage = start_->value();
    if (last_->value() != shown_.last && !mixed::differs(last_))
        change.lastStage = last_->value();
}

} // namespace kalumo::ui
