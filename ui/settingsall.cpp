// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "settingsall.h"

#include "accessibility.h"
#include "boxes.h"
#include "clock.h"
#include "errors.h"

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

namespace kalumo::ui {

namespace {

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

SettingsForAllDialog::SettingsForAllDialog(std::vector<profiles::Child> children, Settings starting,
                                           QWidget* parent)
    : QDialog(parent), children_(std::move(children)), starting_(starting) {
    setWindowTitle(QStringLiteral("Einstellungen für alle"));
    setAccessibleName(windowTitle());

    auto* times = new QFormLayout;
    for (int n = 0; n < 4; ++n) {
        auto* spin = new QSpinBox(this);
        spin->setRange(kTimingRanges[n].min, kTimingRanges[n].max);
        spin->setAccessibleName(spokenForm(text(kTimingCaptions[n])));
        connect(spin, &QSpinBox::valueChanged, this, [this] { edited_ = true; });
        times->addRow(text(kTimingCaptions[n]), spin);
        timings_[static_cast<std::size_t>(n)] = spin;
    }
    auto* rowBox = new QGroupBox(QStringLiteral("Reihen"), this);
    auto* rowGrid = new QGridLayout(rowBox);
    for (int r = 0; r < 10; ++r) {
        auto* box = new QCheckBox(text(kRowCaptions[r]), rowBox);
        box->setAccessibleName(spokenForm(box->text()));
        connect(box, &QCheckBox::toggled, this, [this] { edited_ = true; });
        rowGrid->addWidget(box, r % 5, r / 5);
        rows_[static_cast<std::size_t>(r)] = box;
    }

    calm_ = new QCheckBox(QStringLiteral("R&uhig üben"), this);
    calm_->setToolTip(
        QStringLiteral("Keine Aufgabe läuft ab; nach einem Fehler tippt das Kind das richtige "
                       "Ergebnis mit einem Tipp ein."));
    calm_->setAccessibleDescription(spokenForm(calm_->toolTip()));
    connect(calm_, &QCheckBox::toggled, this, [this] { edited_ = true; });

    // The combo's entries in the order of PaceChoice::Kind.
    pace_ = new QComboBox(this);
    pace_->addItems({QStringLiteral("keine"), QStringLiteral("vor dem Spiel messen (Aufwärmen)"),
                     QStringLiteral("fest")});
    pace_->setAccessibleName(QStringLiteral("Zusatzzeit"));
    pace_->setToolTip(
        QStringLiteral("Zeit, die ein Kind zum Hören der Aufgabe (Bildschirmleser) oder zum Tippen "
                       "braucht: Sie kommt zur Antwortzeit hinzu und zählt nicht als langsam."));
    pace_->setAccessibleDescription(spokenForm(pace_->toolTip()));
    fixedSeconds_ = new QDoubleSpinBox(this);
    fixedSeconds_->setRange(0, kMaxExtraMs / 1000.0);
    fixedSeconds_->setDecimals(1);
    fixedSeconds_->setSingleStep(0.5);
    fixedSeconds_->setSuffix(QStringLiteral(" s"));
    fixedSeconds_->setLocale(QLocale(QLocale::German)); // "1,5 s", as the report writes it
    fixedSeconds_->setAccessibleName(QStringLiteral("Feste Zusatzzeit in Sekunden"));
    connect(pace_, &QComboBox::currentIndexChanged, this, [this](int index) {
        fixedSeconds_->setEnabled(index == static_cast<int>(profiles::PaceChoice::Kind::Fixed));
        edited_ = true;
    });
    connect(fixedSeconds_, &QDoubleSpinBox::valueChanged, this, [this] { edited_ = true; });
    auto* paceLabel = new QLabel(QStringLiteral("&Zusatzzeit:"), this);
    paceLabel->setBuddy(pace_);
    auto* paceRow = new QHBoxLayout;
    paceRow->addWidget(paceLabel);
    paceRow->addWidget(pace_, 1);
    paceRow->addWidget(fixedSeconds_);

    // Which kinds a game asks; division has rows of its own, by default the
    // multiplication rows, as a class reaches a row's division weeks later.
    auto* kindBox = new QGroupBox(QStringLiteral("Aufgaben"), this);
    auto* kindGrid = new QGridLayout(kindBox);
    const QString kindNames[] = {QStringLiteral("&Malaufgaben"), QStringLiteral("&Geteiltaufgaben"),
                                 QStringLiteral("Aufgaben mit &0")};
    for (std::size_t k = 0; k < 3; ++k) {
        kinds_[k] = new QCheckBox(kindNames[k], kindBox);
        connect(kinds_[k], &QCheckBox::toggled, this, [this] { edited_ = true; });
        kindGrid->addWidget(kinds_[k], static_cast<int>(k), 0, 1, 5);
    }
    auto* divisionCaption = new QLabel(QStringLiteral("Reihen der Geteiltaufgaben:"), kindBox);
    kindGrid->addWidget(divisionCaption, 3, 0, 1, 5);
    for (int r = 0; r < 10; ++r) {
        auto* box = new QCheckBox(QString::number(r + 1), kindBox);
        box->setAccessibleName(QStringLiteral("Geteiltaufgaben der %1er Reihe").arg(r + 1));
        connect(box, &QCheckBox::toggled, this, [this] { edited_ = true; });
        kindGrid->addWidget(box, 4 + r / 5, r % 5);
        divisionRows_[static_cast<std::size_t>(r)] = box;
    }
    connect(kinds_[1], &QCheckBox::toggled, this, [this](bool on) {
        for (QCheckBox* box : divisionRows_)
            box->setEnabled(on);
    });

    auto* caption =
        new QLabel(QStringLiteral("Für diese &Kinder (keines angekreuzt: für alle):"), this);
    caption->setWordWrap(true);
    list_ = new QListWidget(this);
    list_->setAccessibleName(QStringLiteral("Kinder"));
    caption->setBuddy(list_);
    for (const auto& child : children_) {
        auto* item = new QListWidgetItem(QString::fromStdString(child.name), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    connect(list_, &QListWidget::itemChanged, this, &SettingsForAllDialog::tickedChanged);

    auto* buttons = new QDialogButtonBox(this);
    auto* saveButton =
        buttons->addButton(QStringLiteral("Speichern"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* settingsSide = new QVBoxLayout;
    settingsSide->addLayout(times);
    settingsSide->addWidget(rowBox);
    settingsSide->addWidget(calm_);
    settingsSide->addLayout(paceRow);
    settingsSide->addWidget(kindBox);
    auto* childrenSide = new QVBoxLayout;
    childrenSide->addWidget(caption);
    childrenSide->addWidget(list_);
    auto* both = new QHBoxLayout;
    both->addLayout(settingsSide);
    both->addLayout(childrenSide, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(both);
    layout->addWidget(buttons);

    showSettings(starting_, false, {});
    edited_ = false;
    resize(640, 440);
}

void SettingsForAllDialog::showSettings(const Settings& settings, bool calm,
                                        const profiles::PaceChoice& pace,
                                        const KindsChosen& kinds) {
    calm_->setChecked(calm);
    kinds_[0]->setChecked(kinds.times);
    kinds_[1]->setChecked(kinds.division);
    kinds_[2]->setChecked(kinds.zero);
    for (QCheckBox* box : divisionRows_)
        box->setEnabled(kinds.division);
    const RowFlags rows = kinds.divisionRows.value_or(settings.rowEnabled);
    for (int r = 1; r <= 10; ++r)
        divisionRows_[static_cast<std::size_t>(r - 1)]->setChecked(rows[r]);
    pace_->setCurrentIndex(static_cast<int>(pace.kind));
    fixedSeconds_->setEnabled(pace.kind == profiles::PaceChoice::Kind::Fixed);
    fixedSeconds_->setValue(pace.fixedMs / 1000.0);
    const int values[] = {settings.gameLength, settings.answerTime, settings.feedbackTime,
                          settings.correctionTime};
    for (std::size_t n = 0; n < 4; ++n)
        timings_[n]->setValue(values[n]);
    for (int r = 1; r <= 10; ++r)
        rows_[static_cast<std::size_t>(r - 1)]->setChecked(settings.rowEnabled[r]);
}

Settings SettingsForAllDialog::shown() const {
    Settings s;
    s.gameLength = timings_[0]->value();
    s.answerTime = timings_[1]->value();
    s.feedbackTime = timings_[2]->value();
    s.correctionTime = timings_[3]->value();
    for (int r = 1; r <= 10; ++r)
        s.rowEnabled.set(r, rows_[static_cast<std::size_t>(r - 1)]->isChecked());
    return s;
}

KindsChosen SettingsForAllDialog::shownKinds() const {
    KindsChosen kinds;
    kinds.times = kinds_[0]->isChecked();
    kinds.division = kinds_[1]->isChecked();
    kinds.zero = kinds_[2]->isChecked();
    RowFlags rows;
    for (int r = 1; r <= 10; ++r)
        rows.set(r, divisionRows_[static_cast<std::size_t>(r - 1)]->isChecked());
    if (kinds.division) kinds.divisionRows = ownDivisionRows(rows, shown().rowEnabled);
    return kinds;
}

profiles::PaceChoice SettingsForAllDialog::shownPace() const {
    profiles::PaceChoice pace;
    pace.kind = static_cast<profiles::PaceChoice::Kind>(pace_->currentIndex());
    pace.fixedMs = static_cast<int>(fixedSeconds_->value() * 1000 + 0.5);
    pace.today = dayOf(localTime(std::chrono::system_clock::now()));
    return pace;
}

std::vector<profiles::Child> SettingsForAllDialog::chosen() const {
    std::vector<profiles::Child> ticked;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            ticked.push_back(children_.at(static_cast<std::size_t>(i)));
    return ticked.empty() ? children_ : ticked;
}

// Until the teacher changes a value, the first ticked child's settings show.
void SettingsForAllDialog::tickedChanged() {
    if (edited_) return;
    Settings from = starting_;
    bool calm = false;
    profiles::PaceChoice pace;
    KindsChosen kinds;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked) {
            const auto& folder = children_.at(static_cast<std::size_t>(i)).folder;
            try {
                from = profiles::settingsIn(folder);
                calm = profiles::calmIn(folder);
            } catch (const Error&) {
                // An unreadable file starts from the installation's settings.
            }
            try {
                pace = profiles::paceIn(folder);
                kinds = profiles::kindsIn(folder);
            } catch (const Error&) {
                // A folder that cannot be opened has no extra time.
            }
            break;
        }
    showSettings(from, calm, pace, kinds);
    edited_ = false;
}

bool SettingsForAllDialog::save() {
    std::vector<profiles::ChildOutcome> outcomes;
    try {
        outcomes = profiles::applySettings(chosen(), shown(), calm_->isChecked(), shownPace(),
                                           shownKinds(), startingFiles_);
    } catch (const Error& e) {
        showMessageBox(this, QString::fromUtf8(e.what())); // no row, as in the settings panel
        return false;
    }
    const auto told = profiles::settingsTold(outcomes);
    if (told.details.empty())
        showMessageBox(this, QString::fromStdString(told.summary));
    else
        showErrorBox(this, QString::fromStdString(told.summary),
                     QString::fromStdString(told.details));
    return told.details.empty();
}

} // namespace kalumo::ui
