// The director panel's Overview: the director's last error when it has one, four status cards (the name of
// the source on program, tracked subjects, automatic switches, all decisions), then, each only when
// there is something to show, the last decision, the shot scores and the recent decisions. Reads the state on
// each refresh; the lower cards are built anew only when what they show changed. Main thread only.
#pragma once

#include "Director/Model/DirectorDecision.h"
#include "Director/Model/ShotScore.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tessaroy::director {
class AIEngineerState;
}

namespace tessaroy::views {

class DirectorSourceNames;
class StatusCard;

class OverviewTab final : public QWidget {
    Q_OBJECT
public:
    OverviewTab(
        const director::AIEngineerState& state, const DirectorSourceNames& names, QWidget* parent = nullptr);

    void refresh();

private:
    // Puts `card` (or nothing) at `index` of the column in place of the one `slot` held.
    void replaceCard(QWidget*& slot, int index, QWidget* card);

    const director::AIEngineerState& state_;
    const DirectorSourceNames& names_;
    QVBoxLayout* column_;
    StatusCard* program_;
    StatusCard* tracked_;
    StatusCard* autoSwitches_;
    StatusCard* decisions_;
    QLabel* errorMessage_;
    QWidget* lastDecision_ = nullptr;
    QWidget* scores_ = nullptr;
    QWidget* recent_ = nullptr;
    std::optional<director::DirectorDecision> shownLastDecision_;
    std::optional<std::pair<QList<director::ShotScore>, director::ShotWeights>> shownScores_;
    std::optional<QList<director::DirectorDecision>> shownRecent_;
};

} // namespace tessaroy::views
