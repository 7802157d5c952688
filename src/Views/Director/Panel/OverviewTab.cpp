/*
 * Builds its cards once and fills them from the state, which it holds by reference and never
 * writes. The constructor creates the cards with empty values, hides the three lower ones and ends
 * with refresh, which gives them their first values. Later calls to refresh read the state again
 * and decide what is visible, so the tab shows a change only once refresh has run.
 */
#include "Views/Director/Panel/OverviewTab.h"

#include "Director/AIEngineerState.h"
#include "Views/Director/DirectorSourceNames.h"
#include "Views/Director/DirectorTotals.h"
#include "Views/Director/Panel/LastDecisionView.h"
#include "Views/Director/Panel/PanelStyle.h"
#include "Views/Director/Panel/RecentDecisionsView.h"
#include "Views/Director/Panel/ShotScoresView.h"
#include "Views/Director/Panel/StatusCard.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// The row has no parent yet; adding it to the column hands over the row and its two cards.
QHBoxLayout* overviewRow(QWidget* leading, QWidget* trailing)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(leading);
    row->addWidget(trailing);
    return row;
}

} // namespace

OverviewTab::OverviewTab(
    const director::AIEngineerState& state, const DirectorSourceNames& names, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , names_(names)
{
    setObjectName(QStringLiteral("overviewContent"));
    column_ = new QVBoxLayout(this);
    column_->setSpacing(16);
    column_->setContentsMargins(16, 16, 16, 16);
    program_ = new StatusCard(QStringLiteral("Current Program"), QString(), QStringLiteral("video.fill"));
    tracked_ = new StatusCard(QStringLiteral("Tracked Subjects"), QString(), QStringLiteral("person.2.fill"));
    autoSwitches_
        = new StatusCard(QStringLiteral("Auto Switches"), QString(), QStringLiteral("arrow.triangle.swap"));
    decisions_ = new StatusCard(QStringLiteral("Total Decisions"), QString(), QStringLiteral("brain"));
    errorMessage_ = panel::text(QString(), platform::FontRole::caption, TahoeDesign::SystemColors::red);
    errorMessage_->setObjectName(QStringLiteral("directorErrorMessage"));
    errorMessage_->setWordWrap(true);
    column_->addWidget(errorMessage_);
    column_->addLayout(overviewRow(program_, tracked_));
    column_->addLayout(overviewRow(autoSwitches_, decisions_));
    // Each below the rows only while it has something to show; a hidden card takes no place.
    lastDecision_ = new LastDecisionView(names_);
    scores_ = new ShotScoresView(names_);
    recent_ = new RecentDecisionsView(names_);
    // The list's type is spelled out because the three cards are of different classes and share
    // only their base. Each is hidden before it joins the layout, since a child that was not
    // hidden would appear along with the tab.
    for (QWidget* card : std::initializer_list<QWidget*> {lastDecision_, scores_, recent_}) {
        card->hide();
        column_->addWidget(card);
    }
    column_->addStretch();
    // Comes last because refresh uses every card and label made above.
    refresh();
}

void OverviewTab::refresh()
{
    // Plain decimal digits in every locale.
    const std::optional<QString>& program = state_.currentProgramSource;
    // Three cases: no source on program reads "None", a source with an empty id leaves the value
    // blank, and any other id is shown by its name.
    program_->setValue(
        program ? (program->isEmpty() ? QString() : names_.nameOf(*program)) : QStringLiteral("None"));
    tracked_->setValue(QString::number(state_.subjects->size()));
    autoSwitches_->setValue(QString::number(state_.autoSwitchCount));
    decisions_->setValue(QString::number(state_.totalDecisions));
    const QString error = state_.errorMessage->value_or(QString());
    errorMessage_->setText(error);
    errorMessage_->setAccessibleName(error);
    errorMessage_->setVisible(!error.isEmpty());

    const std::optional<director::DirectorDecision>& last = state_.lastDecision;
    // Without a last decision the card keeps its old texts, but the next step hides it.
    if (last)
        lastDecision_->setDecision(*last);
    lastDecision_->setVisible(last.has_value());
    // The scores and the recent decisions are handed over even when empty, so a hidden card holds
    // no old rows' data when it is shown again.
    scores_->setScores(state_.shotScores, weightsInForce(state_));
    scores_->setVisible(!state_.shotScores->isEmpty());
    recent_->setDecisions(state_.recentDecisions);
    recent_->setVisible(!state_.recentDecisions->isEmpty());
}

} // namespace tessaroy::views
