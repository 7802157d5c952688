// The automatic director's popover: "AI Video Engineer", what it does, "Enable AI Engineer" and,
// while enabled, its status ("Running" and the sources it switches between, when the director has
// a view model) and "Open Full Panel", which shows the director's panel in a sheet. The switch
// calls the switcher's setAIEngineerEnabled; without a director it is disabled and says so. The
// popover follows the switcher's flag. 280 wide.
// Shown by the toolbar button as a popup; main thread only; the switcher outlives it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QFrame>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tessaroy::director {
class AIEngineerViewModel;
}
namespace tessaroy::production {
class PreviewProgramManager;
}

namespace tessaroy::views {

class AIEngineerPopoverContent : public QFrame {
    Q_OBJECT
public:
    using PanelMaker = std::function<QWidget*(director::AIEngineerViewModel&)>;

    AIEngineerPopoverContent(
        production::PreviewProgramManager& switcher, PanelMaker makePanel, QWidget* parent = nullptr);

    QCheckBox* enableSwitch() const { return m_enable; }
    QWidget* statusRow() const { return m_status; }
    QPushButton* fullPanelButton() const { return m_fullPanel; }
    void openFullPanel();

private:
    void refresh();

    production::PreviewProgramManager& m_switcher;
    PanelMaker m_makePanel;
    QCheckBox* m_enable;
    QWidget* m_status;
    QPushButton* m_fullPanel;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
