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
    column_->addStretch();
    refresh();
}

void OverviewTab::replaceCard(QWidget*& slot, int index, QWidget* card)
{
    if (slot) {
        column_->removeWidget(slot);
        delete slot;
    }
    slot = card;
    if (card)
        column_->insertWidget(index, card);
}

void OverviewTab::refresh()
{
    // Plain decimal digits in every locale.
    const std::optional<QString>& program = state_.currentProgramSource;
    program_->setValue(
        program ? (program->isEmpty() ? QString() : names_.nameOf(*program)) : QStringLiteral("None"));
    tracked_->setValue(QString::number(state_.subjects->size()));
    autoSwitches_->setValue(QString::number(state_.autoSwitchCount));
    decisions_->setValue(QString::number(state_.totalDecisions));
    const QString error = state_.errorMessage->value_or(QString());
    errorMessage_->setText(error);
    errorMessage_->setAccessibleName(error);
    errorMessage_->setVisible(!error.isEmpty());

    // Below the error line and the two rows, in this order; an absent card takes no place.
    int index = 3;
    if (state_.lastDecision.get() != shownLastDecision_) {
        shownLastDecision_ = state_.lastDecision;
        replaceCard(lastDecision_, index,
            shownLastDecision_ ? new LastDecisionView(*shownLastDecision_, names_) : nullptr);
    }
    index += lastDecision_ ? 1 : 0;
    const std::pair scores {state_.shotScores.get(), weightsInForce(state_)};
    if (scores != shownScores_) {
        shownScores_ = scores;
        replaceCard(scores_, index,
            scores.first.isEmpty() ? nullptr : new ShotScoresView(scores.first, scores.second, names_));
    }
    index += scores_ ? 1 : 0;
    if (state_.recentDecisions.get() != shownRecent_) {
        shownRecent_ = state_.recentDecisions;
        replaceCard(recent_, index,
            shownRecent_->isEmpty() ? nullptr : new RecentDecisionsView(*shownRecent_, names_));
    }
}

} // namespace tessaroy::views
