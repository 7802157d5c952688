// The multiview's place in the main window, below the monitors: owns the window's multiview model
// (which holds whether the multiview is open) and shows its drawer while the multiview is open and not
// in its own window, sliding it in from the bottom with a fade and out again. The toggle of the
// switcher desk opens and closes it here and follows `openChanged`. Going, it closes the Multiview
// window it opened. Owned by the switcher desk; main thread only; the production outlives it.
#pragma once

#include "Views/Switcher/MultiviewViewModel.h"

#include "Platform/Observe/SubscriptionBag.h"
#include "Production/UnifiedProductionManager.h"

#include <QWidget>

#include <memory>

namespace tessaroy::views {

class MultiviewDrawer;

class MultiviewDrawerSlot final : public QWidget {
    Q_OBJECT
public:
    explicit MultiviewDrawerSlot(
        production::UnifiedProductionManager& productionManager, QWidget* parent = nullptr);
    ~MultiviewDrawerSlot() override;

    MultiviewViewModel& viewModel() const { return *viewModel_; }
    MultiviewDrawer* drawer() const { return drawer_; }
    void toggleOpen();
    // Open and not popped out: the drawer is (or is coming) here.
    bool showsDrawer() const;

Q_SIGNALS:
    void openChanged(bool open);

private:
    void followModel();
    void slideIn();
    void slideOut();
    void fade(double from, double to);

    std::unique_ptr<MultiviewViewModel> viewModel_;
    MultiviewDrawer* drawer_;
    bool shown_ = false;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
