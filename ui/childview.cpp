// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childview.h"

#include "accessibility.h"
#include "facts.h"
#include "hint.h"
#include "kinds.h"
#include "style.h"
#include "wording.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace kalumo::ui {

namespace {

QColor colour(QRgb rgb) {
    return QColor::fromRgb(rgb);
}

// A layout keeps the sizes it measured, in each nested layout too.
void forgetSizes(QLayoutItem* item) {
    item->invalidate();
    if (QLayout* layout = item->layout())
        for (int i = 0; i < layout->count(); ++i)
            forgetSizes(layout->itemAt(i));
}

// "3 · 4, 42 : 7 und 0 · 6": the facts newly known of each kind, in the
// order of the kinds.
QString newlyKnownList(const report::Progress& progress) {
    std::vector<std::string> facts;
    const auto add = [&](Kind kind, const std::vector<int>& lines) {
        for (int line : lines)
            facts.push_back(Saying().problem(operationOf(Fact{kind, line})).shown);
    };
    add(Kind::Times, progress.newlyKnown);
    add(Kind::Division, progress.newlyKnownDivision);
    add(Kind::Zero, progress.newlyKnownZero);
    return QString::fromStdString(listedInGerman(facts));
}

} // namespace

ResultPage::ResultPage(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("result"));
    QPalette plate = palette();
    plate.setColor(QPalette::Window, colour(childcolours::kPlate));
    plate.setColor(QPalette::WindowText, colour(childcolours::kText));
    setPalette(plate);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Ergebnis"));

    auto label = [this] {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        return l;
    };
    title_ = label();
    title_->setText(QStringLiteral("Die Übungszeit ist abgelaufen."));
    news_ = label();
    news_->hide();
    counts_ = label();
    // Part of the page, not a box over it: an Enter would close a box unread.
    problem_ = label();
    QPalette warning = problem_->palette();
    warning.setColor(QPalette::WindowText, colour(childcolours::kWrong));
    problem_->setPalette(warning);
    problem_->setFrameStyle(QFrame::Box | QFrame::Plain);
    problem_->hide();
    comparison_ = label();
    newly_ = label();
    gridCaption_ = label();
    gridCaption_->setText(QStringLiteral("Das kann ich schon sicher"));
    legend_ = label();
    twoDays_ = label();
    twoDays_->setText(QString::fromUtf8(report::kSureRule));
    grid_ = new FactGrid(this, Kind::Times, true);
    divisionCaption_ = label();
    divisionCaption_->setText(QStringLiteral("Geteiltaufgaben"));
    divisionCaption_->hide();
    divisionGrid_ = new FactGrid(this, Kind::Division, true);
    divisionGrid_->hide();
    zeroCaption_ = label();
    zeroCaption_->setText(QStringLiteral("Aufgaben mit 0"));
    zeroCaption_->hide();
    zeroGrid_ = new FactGrid(this, Kind::Zero, true);
    zeroGrid_->hide();
    setFocusPolicy(Qt::StrongFocus);
    weiter_ = new QPushButton(QStringLiteral("Weiter"), this);
    weiter_->setAutoDefault(true);
    weiter_->setAccessibleName(QStringLiteral("Weiter"));
    connect(weiter_, &QPushButton::clicked, this, &ResultPage::done);
    // The way on first, for a child who only wants to go on.
    setTabOrder(this, weiter_);
    setTabOrder(weiter_, grid_);
    setTabOrder(grid_, divisionGrid_);
    setTabOrder(divisionGrid_, zeroGrid_);

    auto* side = new QVBoxLayout;
    side->addWidget(zeroCaption_);
    side->addWidget(zeroGrid_);
    keySpace_ = new QSpacerItem(0, 24, QSizePolicy::Minimum, QSizePolicy::Fixed);
    side->addItem(keySpace_);
    side->addWidget(legend_);
    side->addWidget(twoDays_);
    side->addStretch(1);
    auto* gridBox = new QVBoxLayout;
    gridBox->addWidget(gridCaption_);
    gridBox->addWidget(grid_);
    gridBox->addStretch(1);
    auto* divisionBox = new QVBoxLayout;
    divisionBox->addWidget(divisionCaption_);
    divisionBox->addWidget(divisionGrid_);
    divisionBox->addStretch(1);
    auto* lower = new QHBoxLayout;
    lower->addLayout(gridBox);
    lower->addLayout(divisionBox);
    lower->addLayout(side, 1);
    // What does not fit scrolls; "Weiter" stays below it, always in view.
    auto* body = new QWidget;
    content_ = new QVBoxLayout(body);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->addWidget(title_);
    content_->addWidget(news_);
    content_->addWidget(counts_);
    content_->addWidget(problem_);
    content_->addWidget(comparison_);
    content_->addWidget(newly_);
    content_->addLayout(lower, 1);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(body);
    auto* all = new QVBoxLayout(this);
    all->addWidget(scroll_, 1);
    all->addWidget(weiter_, 0, Qt::AlignRight);
    setScale(1.0);
}

void ResultPage::showGame(int seconds, int right, int wrong, int late, const QString& problem) {
    right_ = right;
    wrong_ = wrong;
    late_ = late;
    progressShown_ = false;
    counts_->setText(QStringLiteral("In %1 Sekunden: %2 richtig, %3 falsch, %4 nicht gelöst.")
                         .arg(seconds)
                         .arg(right)
                         .arg(wrong)
                         .arg(late));
    problemText_ = problem;
    problem_->setText(termsTogether(problem));
    problem_->setVisible(!problem.isEmpty());
    comparisonText_.clear();
    comparison_->clear();
    newsSpoken_.clear();
    news_->clear();
    news_->hide();
    newly_->clear();
    newly_->hide();
    legend_->clear();
    grid_->setProgress({});
    divisionGrid_->setProgress({});
    zeroGrid_->setProgress({});
    divisionShown_ = false;
    zeroShown_ = false;
    timesShown_ = true;
    fit();
}

void ResultPage::showComparison(const QString& sentence) {
    comparisonText_ = sentence;
    comparison_->setText(termsTogether(sentence));
    fit();
}

void ResultPage::showNews(const QString& shown, const QString& spoken) {
    newsSpoken_ = spoken;
    news_->setText(termsTogether(shown));
    news_->setAccessibleName(spoken);
    news_->setVisible(!shown.isEmpty());
    fit();
}

void ResultPage::addReadProblem(const QString& sentence) {
    if (sentence.isEmpty()) return;
    problemText_ = problemText_.isEmpty() ? sentence : problemText_ + u' ' + sentence;
    problem_->setText(termsTogether(problemText_));
    problem_->show();
    fit();
}

void ResultPage::showProgress(const report::Progress& progress) {
    progressShown_ = true;
    progress_ = progress;
    for (FactGrid* grid : {grid_, divisionGrid_, zeroGrid_})
        grid->setProgress(progress);
    timesShown_ = progress.shows(Kind::Times);
    divisionShown_ = progress.shows(Kind::Division);
    zeroShown_ = progress.shows(Kind::Zero);
    // More grids name their kinds; the Malaufgaben alone keep their caption.
    gridCaption_->setText(divisionShown_ || zeroShown_
                              ? QStringLiteral("Malaufgaben")
                              : QStringLiteral("Das kann ich schon sicher"));
    legend_->setText(
        timesShown_
            ? QStringLiteral("Dunkelgrün mit Haken: %1 sicher gewusst.\nGrün mit Punkt: %2 auf "
                             "dem Weg.")
                  .arg(progress.knownCount())
                  .arg(progress.onTheWayCount())
            : QStringLiteral(
                  "Dunkelgrün mit Haken: sicher gewusst.\nGrün mit Punkt: auf dem Weg."));
    for (auto [kind, shown] : {std::pair{Kind::Division, divisionShown_}, {Kind::Zero, zeroShown_}})
        if (shown)
            legend_->setText(legend_->text() + QStringLiteral("\n%1: %2 sicher, %3 auf dem Weg.")
                                                   .arg(QString::fromUtf8(kindTitle(kind)))
                                                   .arg(progress.knownCount(kind))
                                                   .arg(progress.onTheWayCount(kind)));
    if (const QString newly = newlyKnownList(progress); !newly.isEmpty()) {
        newly_->setText(termsTogether(QStringLiteral("Neu sicher gewusst: ") + newly + u'.'));
        newly_->show();
    }
    fit();
}

QString ResultPage::spoken() {
    const QString said = QString::fromStdString(
        speech_.heard(right_, wrong_, late_, problem_->isHidden() ? "" : problemText_.toStdString(),
                      comparisonText_.toStdString(), progressShown_ ? &progress_ : nullptr));
    return newsSpoken_.isEmpty() ? said : newsSpoken_ + u' ' + said;
}

int ResultPage::px(int design) const {
    return std::max(8, static_cast<int>(design * scale_ + 0.5));
}

void ResultPage::setScale(double scale, bool scrolls) {
    scale_ = scale;
    scrolls_ = scrolls;
    title_->setFont(designFont(QStringLiteral("Arial Black"), px(24), QFont::Black));
    counts_->setFont(designFont(QStringLiteral("Arial"), px(19), QFont::Bold));
    news_->setFont(designFont(QStringLiteral("Arial Black"), px(21), QFont::Black));
    problem_->setLineWidth(std::max(1, static_cast<int>(2 * scale + 0.5)));
    problem_->setMargin(static_cast<int>(6 * scale + 0.5));
    for (QLabel* l : {comparison_, newly_})
        l->setFont(designFont(QStringLiteral("Arial"), px(17)));
    for (QLabel* l : {gridCaption_, divisionCaption_, zeroCaption_})
        l->setFont(designFont(QStringLiteral("Arial"), px(15), QFont::Bold));
    for (QLabel* l : {legend_, twoDays_})
        l->setFont(designFont(QStringLiteral("Arial"), px(14)));
    weiter_->setFont(designFont(QStringLiteral("Arial Black"), px(21), QFont::Black));
    weiter_->setMinimumSize(px(160), px(41));
    layout()->setContentsMargins(px(16), px(10), px(16), px(12));
    layout()->setSpacing(px(6));
    content_->setSpacing(px(6));
    fit();
}

void ResultPage::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    fit();
}

// The focus frame of the buttons, 4 pixels black, inside the page's margin.
void ResultPage::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!hasFocus()) return;
    QPainter p(this);
    const int line = std::max(4, static_cast<int>(4 * scale_ + 0.5));
    p.setPen(QPen(Qt::black, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const int half = line / 2;
    p.drawRect(rect().adjusted(half, half, -half - line % 2, -half - line % 2));
}

void ResultPage::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    update();
}

void ResultPage::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    update();
}

// What could not be saved is read whole: where the page is short of room,
// the grids give way first, then the problem's letters, the key and the rule
// beside the grid, and last the grid itself.
void ResultPage::fit() {
    const auto problemFont = [this](int design) {
        problem_->setFont(designFont(QStringLiteral("Arial"), px(design), QFont::Bold));
    };
    const auto gridSide = [this](int design) {
        grid_->setFixedSize(px(design), px(design));
        divisionGrid_->setFixedSize(px(design), px(design));
        zeroGrid_->setFixedSize(px(design),
                                static_cast<int>(px(design) / FactGrid::aspect(Kind::Zero) + 0.5));
    };
    gridSide(170);
    problemFont(15);
    for (QWidget* w : std::initializer_list<QWidget*>{legend_, twoDays_})
        w->setVisible(true);
    for (auto [caption, grid, shown] : {std::tuple{gridCaption_, grid_, timesShown_},
                                        {divisionCaption_, divisionGrid_, divisionShown_},
                                        {zeroCaption_, zeroGrid_, zeroShown_}}) {
        caption->setVisible(shown);
        grid->setVisible(shown);
    }
    // The block's caption stands where the key's space was.
    keySpace_->changeSize(0, zeroShown_ ? 0 : 24, QSizePolicy::Minimum, QSizePolicy::Fixed);
    const auto hideGrids = [&] {
        for (QWidget* w : std::initializer_list<QWidget*>{gridCaption_, grid_, divisionCaption_,
                                                          divisionGrid_, zeroCaption_, zeroGrid_})
            w->hide();
    };
    const std::vector<std::function<void()>> problemSteps = {
        [&] { gridSide(130); },
        [&] { gridSide(100); },
        [&] { problemFont(13); },
        [&] {
            legend_->hide();
            twoDays_->hide();
        },
        [&] { problemFont(11); },
        hideGrids,
    };
    // More grids and many new facts: the grids keep what size they can,
    // the key stays longest.
    const std::vector<std::function<void()>> gridSteps = {
        [&] { gridSide(130); },
        [&] { twoDays_->hide(); },
        [&] { gridSide(100); },
        [&] { legend_->hide(); },
        hideGrids,
    };
    fitSteps(problem_->isHidden() ? gridSteps : problemSteps);
    // The scroll area sizes the page by its width: its wrapped lines stay whole.
    forgetSizes(content_);
    int width = scroll_->width();
    int height = content_->totalHeightForWidth(width);
    if (height > scroll_->height()) {
        width -= scroll_->verticalScrollBar()->sizeHint().width();
        height = content_->totalHeightForWidth(width);
    }
    scroll_->widget()->setMinimumHeight(height);
    // At once, not when the scroll area hears of it.
    scroll_->widget()->resize(width, std::max(height, scroll_->height()));
    content_->activate();
}

void ResultPage::fitSteps(const std::vector<std::function<void()>>& steps) {
    // The one grid always had room; a roomy page keeps its grids whole and scrolls.
    if (scrolls_ || (problem_->isHidden() && !divisionShown_ && !zeroShown_)) return;
    const int room = height() - layout()->contentsMargins().top() -
                     layout()->contentsMargins().bottom() - layout()->spacing() -
                     weiter_->sizeHint().height();
    for (const auto& step : steps) {
        forgetSizes(content_);
        scroll_->widget()->setMinimumHeight(0);
        if (content_->totalHeightForWidth(scroll_->width()) <= room) return;
        step();
    }
}

} // namespace kalumo::ui
