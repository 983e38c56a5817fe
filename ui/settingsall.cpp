// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "settingsall.h"

#include "accessibility.h"
#include "boxes.h"
#include "clock.h"
#include "errors.h"
#include "mixed.h"
#include "pathcontrols.h"
#include "settingssummary.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <chrono>

namespace kalumo::ui {

namespace {

using mixed::kDiffers;
// The extra time's choice while the children's differ, after PaceChoice::Kind's.
constexpr int kPaceDiffers = 3;
constexpr double kSecondsDiffer = -0.5;

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Qt::CheckState stateOf(std::optional<bool> value) {
    return !value ? Qt::PartiallyChecked : *value ? Qt::Checked : Qt::Unchecked;
}

// A box whose children differ is partly checked; clicking it goes on to
// checked, unchecked, and back to as each child has it.
void showBox(QCheckBox* box, Qt::CheckState state) {
    box->setTristate(state == Qt::PartiallyChecked);
    box->setCheckState(state);
}

using mixed::describe;
using mixed::differs;
using mixed::showSpin;

// What a box changes: nothing while it shows what it showed, or "as each has it".
std::optional<bool> boxChange(const QCheckBox* box, Qt::CheckState shown) {
    const Qt::CheckState now = box->checkState();
    if (now == shown || now == Qt::PartiallyChecked) return std::nullopt;
    return now == Qt::Checked;
}

// A box's name says "verschieden" too: a screen reader reads a partly
// checked box as checked and leaves its description unsaid.
void nameBox(QCheckBox* box) {
    if (!box->property("name").isValid())
        box->setProperty("name", box->accessibleName().isEmpty()
                                     ? QString(box->text()).remove(u'&')
                                     : box->accessibleName());
    const QString name = text(profiles::differingName(
        box->property("name").toString().toStdString(), box->checkState() == Qt::PartiallyChecked));
    if (box->accessibleName() != name) box->setAccessibleName(name);
}

void nameTicked(QListWidgetItem* item) {
    const QString name =
        text(profiles::tickedName(item->text().toStdString(), item->checkState() == Qt::Checked));
    if (item->data(Qt::AccessibleTextRole).toString() != name)
        item->setData(Qt::AccessibleTextRole, name);
}

QLabel* note(const profiles::SettingNames& names, QWidget* parent) {
    auto* label = new QLabel(text(names.shown), parent);
    label->setWordWrap(true);
    label->setAccessibleName(text(names.spoken));
    return label;
}

} // namespace

SettingsForAllDialog::SettingsForAllDialog(std::vector<profiles::Child> children, Settings starting,
                                           QWidget* parent)
    : QDialog(parent), children_(std::move(children)), starting_(starting) {
    setWindowTitle(QStringLiteral("Einstellungen für alle"));
    setAccessibleName(windowTitle());
    // In a status bar, as in a child's window: Orca says no "Benachrichtigung" first.
    announcer_ = std::make_unique<Announcer>(this, new AnnouncementBar(this));

    auto* settingsSide = new QWidget(this);
    buildSettings(settingsSide);

    auto* caption =
        new QLabel(QStringLiteral("Für diese &Kinder (keines angekreuzt: für alle):"), this);
    caption->setWordWrap(true);
    caption->setAccessibleName(
        QStringLiteral("Für diese Kinder, keines angekreuzt heißt für alle"));
    list_ = new QListWidget(this);
    list_->setAccessibleName(QStringLiteral("Kinder"));
    list_->setAccessibleDescription(QStringLiteral("Keines angekreuzt heißt für alle"));
    caption->setBuddy(list_);
    for (const auto& child : children_) {
        auto* item = new QListWidgetItem(QString::fromStdString(child.name), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, Qt::Unchecked);
        nameTicked(item);
    }
    list_->setCurrentRow(0); // entered by Tab, the list says whom it is on
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Naming the item changes it too: only a new tick reads the children again.
        if (item->data(Qt::UserRole) == item->checkState()) return;
        item->setData(Qt::UserRole, item->checkState());
        nameTicked(item);
        readChosen();
    });

    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    summary_->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(this);
    auto* saveButton =
        buttons->addButton(QStringLiteral("Speichern"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* childrenSide = new QVBoxLayout;
    childrenSide->addWidget(caption);
    childrenSide->addWidget(list_);
    auto* both = new QHBoxLayout;
    both->addWidget(settingsSide);
    both->addLayout(childrenSide, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(both);
    layout->addWidget(summary_);
    layout->addWidget(buttons);

    readChosen();
    resize(960, 520);
}

void SettingsForAllDialog::buildSettings(QWidget* side) {
    auto changed = [this] { controlsChanged(); };
    path_ = std::make_unique<PathControls>(side, changed,
                                           [this](const QString& said) { announcer_->say(said); });
    auto* times = new QFormLayout;
    for (int n = 0; n < 4; ++n) {
        auto* spin = new QSpinBox(side);
        spin->setRange(kTimingRanges[n].min, kTimingRanges[n].max);
        spin->setAccessibleName(text(profiles::timingFieldSpoken(n)));
        connect(spin, &QSpinBox::valueChanged, this, changed);
        // Alt+D reaches the game's length, the setting a class changes most.
        QString caption = text(kTimingCaptions[n]);
        if (n == 0) caption.replace(QStringLiteral("Durchgang"), QStringLiteral("&Durchgang"));
        times->addRow(caption, spin);
        // Orca reads the label before the box: its name, not its "(s):".
        times->labelForField(spin)->setAccessibleName(spin->accessibleName());
        timings_[static_cast<std::size_t>(n)] = spin;
    }
    auto* rowBox = new QGroupBox(QStringLiteral("Reihen der Malaufgaben"), side);
    auto* rowGrid = new QGridLayout(rowBox);
    for (int r = 0; r < 10; ++r) {
        auto* box = new QCheckBox(text(kRowCaptions[r]), rowBox);
        box->setAccessibleName(text(profiles::timesRowName(r + 1).spoken));
        connect(box, &QCheckBox::stateChanged, this, changed);
        rowGrid->addWidget(box, r % 5, r / 5);
        rows_[static_cast<std::size_t>(r)] = box;
    }

    calm_ = new QCheckBox(QStringLiteral("R&uhig üben"), side);
    calm_->setToolTip(
        QStringLiteral("Keine Aufgabe läuft ab; nach einem Fehler tippt das Kind das richtige "
                       "Ergebnis mit einem Tipp ein."));
    calm_->setProperty("about",
                       QStringLiteral("Keine Aufgabe läuft ab, nach einem Fehler tippt "
                                      "das Kind das richtige Ergebnis mit einem Tipp ein"));
    connect(calm_, &QCheckBox::stateChanged, this, changed);

    // The combo's entries in the order of PaceChoice::Kind.
    pace_ = new QComboBox(side);
    pace_->addItems({QStringLiteral("keine"), QStringLiteral("vor dem Spiel messen (Aufwärmen)"),
                     QStringLiteral("fest")});
    pace_->setItemData(1, QStringLiteral("vor dem Spiel messen beim Aufwärmen"),
                       Qt::AccessibleTextRole);
    pace_->setAccessibleName(QStringLiteral("Zusatzzeit"));
    pace_->setToolTip(
        QStringLiteral("Zeit, die ein Kind zum Hören der Aufgabe (Bildschirmleser) oder zum Tippen "
                       "braucht: Sie kommt zur Antwortzeit hinzu und zählt nicht als langsam."));
    fixedSeconds_ = new QDoubleSpinBox(side);
    fixedSeconds_->setRange(0, kMaxExtraMs / 1000.0);
    fixedSeconds_->setDecimals(1);
    fixedSeconds_->setSingleStep(0.5);
    fixedSeconds_->setSuffix(QStringLiteral(" s"));
    fixedSeconds_->setLocale(QLocale(QLocale::German)); // "1,5 s", as the report writes it
    fixedSeconds_->setAccessibleName(QStringLiteral("Feste Zusatzzeit in Sekunden"));
    connect(pace_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const bool fixed = index == static_cast<int>(PaceChoice::Kind::Fixed);
        fixedSeconds_->setEnabled(fixed);
        if (fixed && !showing_ && differs(fixedSeconds_)) fixedSeconds_->setValue(0);
        controlsChanged();
        // Orca says nothing when a closed combo box changes; an open one's
        // list is read by itself.
        if (!showing_ && pace_->hasFocus() && !pace_->view()->isVisible())
            announcer_->say(pace_->accessibleDescription());
    });
    connect(fixedSeconds_, &QDoubleSpinBox::valueChanged, this, changed);
    paceLabel_ = new QLabel(QStringLiteral("&Zusatzzeit:"), side);
    paceLabel_->setBuddy(pace_);
    auto* paceRow = new QHBoxLayout;
    paceRow->addWidget(paceLabel_);
    paceRow->addWidget(pace_, 1);
    paceRow->addWidget(fixedSeconds_);

    // Which kinds a game asks; division follows the Malaufgaben's rows
    // unless it is given rows of its own, as a class reaches a row's
    // division weeks later.
    auto* kindBox = new QGroupBox(QStringLiteral("Aufgaben"), side);
    auto* kindLayout = new QVBoxLayout(kindBox);
    const QString kindNames[] = {QStringLiteral("&Malaufgaben"), QStringLiteral("&Geteiltaufgaben"),
                                 QStringLiteral("Aufgaben mit &0")};
    for (std::size_t k = 0; k < 3; ++k) {
        kinds_[k] = new QCheckBox(kindNames[k], kindBox);
        connect(kinds_[k], &QCheckBox::stateChanged, this, changed);
    }
    follows_ = new QCheckBox(QStringLiteral("&Wie die Malaufgaben"), kindBox);
    follows_->setToolTip(
        QStringLiteral("Die Geteiltaufgaben üben dieselben Reihen wie die Malaufgaben."));
    connect(follows_, &QCheckBox::stateChanged, this, &SettingsForAllDialog::followsChanged);
    divisionBox_ = new QWidget(kindBox);
    auto* divisionGrid = new QGridLayout(divisionBox_);
    divisionGrid->setContentsMargins(0, 0, 0, 0);
    for (int r = 0; r < 10; ++r) {
        const auto names = profiles::divisionRowName(r + 1);
        auto* box = new QCheckBox(QString::number(r + 1), divisionBox_);
        box->setAccessibleName(text(names.spoken));
        // Heard instead of the tooltip, which a screen reader would read with its colons.
        box->setProperty("about", text(profiles::divisionRowFacts(r + 1)));
        box->setToolTip(text(names.shown));
        connect(box, &QCheckBox::stateChanged, this, changed);
        divisionGrid->addWidget(box, r / 5, r % 5);
        divisionRows_[static_cast<std::size_t>(r)] = box;
    }
    kindLayout->addWidget(kinds_[0]);
    kindLayout->addWidget(kinds_[1]);
    auto* divisionSide = new QVBoxLayout;
    divisionSide->setContentsMargins(24, 0, 0, 0);
    divisionSide->addWidget(note({"Eine Reihe der Geteiltaufgaben, etwa die 7er-Reihe, ist 7 : 7 "
                                  "bis 70 : 7.",
                                  "Eine Reihe der Geteiltaufgaben, etwa die Reihe 7, ist 7 geteilt "
                                  "durch 7 bis 70 geteilt durch 7."},
                                 kindBox));
    divisionSide->addWidget(follows_);
    divisionSide->addWidget(divisionBox_);
    kindLayout->addLayout(divisionSide);
    kindLayout->addWidget(kinds_[2]);
    auto* zeroNote = note({"Alle 31 Aufgaben mit der Zahl 0: 0 · 0 bis 10 · 0, 0 · 1 bis 0 · 10 "
                           "und 0 : 1 bis 0 : 10.",
                           "Alle 31 Aufgaben mit der Zahl 0, also 0 mal 0 bis 10 mal 0, 0 mal 1 "
                           "bis 0 mal 10 und 0 geteilt durch 1 bis 0 geteilt durch 10."},
                          kindBox);
    zeroNote->setContentsMargins(24, 0, 0, 0);
    kindLayout->addWidget(zeroNote);
    kinds_[2]->setProperty("about", zeroNote->accessibleName());
    QWidget::setTabOrder(divisionRows_[9], kinds_[2]); // Tab as they stand
    // The path stands above the kinds, beside the times: Tab comes to it after them.
    QWidget::setTabOrder(fixedSeconds_, path_->choice());
    QWidget::setTabOrder(path_->choice(), path_->startStage());
    QWidget::setTabOrder(path_->startStage(), path_->lastStage());
    QWidget::setTabOrder(path_->lastStage(), kinds_[0]);

    // Two columns, so that the dialog fits a classroom computer's screen.
    auto* timesSide = new QVBoxLayout;
    timesSide->addLayout(times);
    timesSide->addWidget(rowBox);
    timesSide->addWidget(calm_);
    timesSide->addLayout(paceRow);
    timesSide->addStretch(1);
    auto* kindsSide = new QVBoxLayout;
    kindsSide->addWidget(path_->box());
    kindsSide->addWidget(kindBox);
    kindsSide->addStretch(1);
    kindBox->setMinimumWidth(320);
    auto* layout = new QHBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(timesSide);
    layout->addLayout(kindsSide);
}

void SettingsForAllDialog::setStartingFiles(std::string folder) {
    startingFiles_ = std::move(folder);
    readChosen();
}

std::vector<profiles::Child> SettingsForAllDialog::chosen() const {
    std::vector<profiles::Child> ticked;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            ticked.push_back(children_.at(static_cast<std::size_t>(i)));
    return ticked.empty() ? children_ : ticked;
}

bool SettingsForAllDialog::allMeant() const {
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked) return false;
    return true;
}

// The chosen children's settings as they are now; a control the teacher
// changed keeps its value.
void SettingsForAllDialog::readChosen() {
    read_ = profiles::readChildren(chosen(), startingFiles_);
    profiles::SharedSettings shared = profiles::sharedBy(read_);
    if (shared.children == 0) {
        // Nothing to read: the installation's settings and no choices.
        ChildSettings start;
        start.settings = starting_;
        shared = profiles::sharedBy({{{}, start, ""}});
    }
    showShared(shared);
}

void SettingsForAllDialog::showShared(const profiles::SharedSettings& shared) {
    const SettingsChange& v = shared.values;
    const bool first = !shownOnce_;
    shownOnce_ = true;
    Shown next;
    showing_ = true;
    for (std::size_t n = 0; n < 4; ++n) {
        const Range& range = kTimingRanges[n];
        next.timings[n] = v.timings[n].value_or(range.min - 1);
        if (first || timings_[n]->value() == shown_.timings[n])
            showSpin(timings_[n], next.timings[n], range);
    }
    auto boxes = [first](const std::array<QCheckBox*, 10>& box,
                         const std::array<std::optional<bool>, 10>& values,
                         const std::array<Qt::CheckState, 10>& was,
                         std::array<Qt::CheckState, 10>& now) {
        for (std::size_t r = 0; r < 10; ++r) {
            now[r] = stateOf(values[r]);
            if (first || box[r]->checkState() == was[r]) showBox(box[r], now[r]);
        }
    };
    boxes(rows_, v.rows, shown_.rows, next.rows);
    boxes(divisionRows_, v.divisionRows, shown_.divisionRows, next.divisionRows);
    for (std::size_t k = 0; k < 3; ++k) {
        next.kinds[k] = stateOf(v.kinds[k]);
        if (first || kinds_[k]->checkState() == shown_.kinds[k]) showBox(kinds_[k], next.kinds[k]);
    }
    next.follows = stateOf(v.divisionFollows);
    if (first || follows_->checkState() == shown_.follows) showBox(follows_, next.follows);
    next.calm = stateOf(v.calm);
    if (first || calm_->checkState() == shown_.calm) showBox(calm_, next.calm);

    next.pace = shared.paceKind ? static_cast<int>(*shared.paceKind) : kPaceDiffers;
    next.fixedSeconds = v.pace ? v.pace->fixedMs / 1000.0 : kSecondsDiffer;
    if (first ||
        (pace_->currentIndex() == shown_.pace && fixedSeconds_->value() == shown_.fixedSeconds)) {
        if (next.pace == kPaceDiffers && pace_->count() == kPaceDiffers) pace_->addItem(kDiffers);
        pace_->setCurrentIndex(next.pace);
        if (next.pace != kPaceDiffers && pace_->count() > kPaceDiffers)
            pace_->removeItem(kPaceDiffers);
        const bool secondsDiffer = next.fixedSeconds < 0;
        fixedSeconds_->setMinimum(secondsDiffer ? kSecondsDiffer : 0);
        fixedSeconds_->setSpecialValueText(secondsDiffer ? kDiffers : QString());
        fixedSeconds_->setValue(next.fixedSeconds);
        fixedSeconds_->setEnabled(next.pace == static_cast<int>(PaceChoice::Kind::Fixed));
    }
    path_->show(v, first);
    shown_ = next;
    showing_ = false;
    divisionBox_->setVisible(follows_->checkState() != Qt::Checked);
    controlsChanged();
}

// Unticked by the teacher, division's own rows show, set as the
// Malaufgaben's are now.
void SettingsForAllDialog::followsChanged() {
    if (!showing_ && follows_->checkState() == Qt::Unchecked)
        for (std::size_t r = 0; r < 10; ++r)
            showBox(divisionRows_[r], rows_[r]->checkState());
    divisionBox_->setVisible(follows_->checkState() != Qt::Checked);
    controlsChanged();
}

void SettingsForAllDialog::controlsChanged() {
    if (showing_) return;
    for (QSpinBox* spin : timings_)
        describe(spin, differs(spin));
    auto describeBox = [](QCheckBox* box) {
        describe(box, box->checkState() == Qt::PartiallyChecked);
        nameBox(box);
    };
    for (QCheckBox* box : rows_)
        describeBox(box);
    for (QCheckBox* box : divisionRows_)
        describeBox(box);
    for (QCheckBox* box : kinds_)
        describeBox(box);
    describeBox(follows_);
    describeBox(calm_);
    // Orca reads a closed combo box by its label and hears no value of Qt's:
    // the label carries it; a change made with the keys is announced.
    const QVariant spokenValue = pace_->currentData(Qt::AccessibleTextRole);
    const QString paceValue = spokenValue.isValid() ? spokenValue.toString() : pace_->currentText();
    if (pace_->accessibleDescription() != paceValue) pace_->setAccessibleDescription(paceValue);
    const QString paceHeard = text(profiles::paceLabelSpoken(paceValue.toStdString()));
    if (paceLabel_->accessibleName() != paceHeard) paceLabel_->setAccessibleName(paceHeard);

    describe(fixedSeconds_, differs(fixedSeconds_));
    path_->describe();
    const bool division = kinds_[1]->checkState() != Qt::Unchecked;
    follows_->setEnabled(division);
    divisionBox_->setEnabled(division);
    const auto summary = profiles::changeSummary(read_, change(), allMeant());
    summary_->setText(text(summary.shown));
    summary_->setAccessibleName(text(summary.spoken));
}

SettingsChange SettingsForAllDialog::change() const {
    SettingsChange c;
    for (std::size_t n = 0; n < 4; ++n)
        if (timings_[n]->value() != shown_.timings[n] && !differs(timings_[n]))
            c.timings[n] = timings_[n]->value();
    c.divisionFollows = boxChange(follows_, shown_.follows);
    // Leaving the Malaufgaben's rows, division's rows are as the boxes show
    // them; a partly checked one stays as each child's Malaufgaben have it.
    const bool leaving = c.divisionFollows && !*c.divisionFollows;
    for (std::size_t r = 0; r < 10; ++r) {
        c.rows[r] = boxChange(rows_[r], shown_.rows[r]);
        if (follows_->checkState() != Qt::Checked)
            c.divisionRows[r] = boxChange(divisionRows_[r],
                                          leaving ? Qt::PartiallyChecked : shown_.divisionRows[r]);
    }
    for (std::size_t k = 0; k < 3; ++k)
        c.kinds[k] = boxChange(kinds_[k], shown_.kinds[k]);
    c.calm = boxChange(calm_, shown_.calm);
    path_->addTo(c);
    const int pace = pace_->currentIndex();
    if (pace != kPaceDiffers &&
        (pace != shown_.pace || fixedSeconds_->value() != shown_.fixedSeconds)) {
        PaceChoice choice;
        choice.kind = static_cast<PaceChoice::Kind>(pace);
        choice.fixedMs =
            differs(fixedSeconds_) ? 0 : static_cast<int>(fixedSeconds_->value() * 1000 + 0.5);
        choice.today = dayOf(localTime(std::chrono::system_clock::now()));
        c.pace = choice;
    }
    return c;
}

bool SettingsForAllDialog::save() {
    const SettingsChange c = change();
    if (c.empty()) {
        showMessageBox(this,
                       QStringLiteral("Es ist nichts geändert, also wurde nichts gespeichert."));
        return true;
    }
    const auto told = profiles::settingsTold(profiles::applyChange(chosen(), c, startingFiles_));
    if (told.details.empty()) {
        showMessageBox(this, QString::fromStdString(told.summary));
        return true;
    }
    showErrorBox(this, QString::fromStdString(told.summary), QString::fromStdString(told.details));
    readChosen(); // what was saved is now what the children have
    return false;
}

} // namespace kalumo::ui
