// The director panel's Overview: the director's last error when it has one, four status cards (the name of
// the source on program, tracked subjects, automatic switches, all decisions), then, each only when
// there is something to show, the last decision, the shot scores and the recent decisions. Reads the state on
// each refresh and gives every card its new values in place. Main thread only.
#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tessaroy::director {
class AIEngineerState;
}

namespace tessaroy::views {

class DirectorSourceNames;
class LastDecisionView;
class RecentDecisionsView;
class ShotScoresView;
class StatusCard;

class OverviewTab final : public QWidget {
    Q_OBJECT
public:
    OverviewTab(
        const director::AIEngineerState& state, const DirectorSourceNames& names, QWidget* parent = nullptr);

    void refresh();

private:
    const director::AIEngineerState& state_;
    const DirectorSourceNames& names_;
    QVBoxLayout* column_;
    StatusCard* program_;
    StatusCard* tracked_;
    StatusCard* autoSwitches_;
    StatusCard* decisions_;
    QLabel* errorMessage_;
    LastDecisionView* lastDecision_;
    ShotScoresView* scores_;
    RecentDecisionsView* recent_;
};

} // namespace tessaroy::views
