// The panel's first section: fill the output, centre the picture, return to the default mapping, and
// the switch that turns output mapping on and off with its state in words. Keeps nothing; the manager
// must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tessaroy::views {

class PanelQuickControls final : public QWidget {
    Q_OBJECT
public:
    explicit PanelQuickControls(output::OutputMappingManager& mappingManager, QWidget* parent = nullptr);

    QPushButton* fitButton() const { return fit_; }
    QPushButton* centerButton() const { return center_; }
    QPushButton* resetButton() const { return reset_; }
    QCheckBox* enabledSwitch() const { return enabled_; }
    QLabel* enabledState() const { return state_; }

private:
    void showEnabled(bool on);

    QPushButton* fit_ = nullptr;
    QPushButton* center_ = nullptr;
    QPushButton* reset_ = nullptr;
    QCheckBox* enabled_ = nullptr;
    QLabel* state_ = nullptr;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
