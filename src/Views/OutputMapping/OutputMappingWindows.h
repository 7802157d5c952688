// The output's own windows, which outlive any one view that opens them: the full output mapping panel
// (open while the mapping manager's `showMappingPanel` is true, so the panel hotkey opens and closes
// it), the output system overview and the external display setup guide, with the control surfaces
// they show. It also shows the display manager's alerts and a preset list that could not be saved.
// Closing the inspector's section that opened a window leaves it open.
//
// One per display manager, made on first use as its child, and released with it before the
// managers it watches. Main thread only.
#pragma once

#include "Output/ExternalDisplayManager.h"
#include "Output/OutputMappingManager.h"
#include "Views/OutputMapping/ControllerSurfaces.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::views {

class OutputMappingWindows final : public QObject {
    Q_OBJECT
public:
    // The windows of these managers, made on first use; `controllers` is looked at only then.
    static OutputMappingWindows& of(output::OutputMappingManager& mapping,
        output::ExternalDisplayManager& displays, control::ControlSurfaces* controllers);
    // The windows of a production's external output, with the control surfaces attached to its
    // mapping; null when the production has no external output.
    static OutputMappingWindows* of(production::UnifiedProductionManager& production);
    ~OutputMappingWindows() override;

    void openOutputPanel() { mapping_.showPanel(); }
    void openOutputSystem();
    void openSetupGuide();

    QWidget* outputPanel() const { return panel_; }
    QWidget* outputSystem() const { return system_; }
    QWidget* setupGuide() const { return guide_; }
    ControlSurfaces controlSurfaces() const;

private:
    OutputMappingWindows(output::OutputMappingManager& mapping, output::ExternalDisplayManager& displays,
        control::ControlSurfaces* controllers);
    void followPanelFlag(bool shown);
    void alert(const QString& title, const QString& message) const;

    output::OutputMappingManager& mapping_;
    output::ExternalDisplayManager& displays_;
    // None where the session runs no controllers; the windows then show them unavailable.
    std::unique_ptr<ControllerSurfaceSet> controllerSurfaces_;
    QPointer<QWidget> panel_;
    QPointer<QWidget> system_;
    QPointer<QWidget> guide_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
