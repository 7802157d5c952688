// The inspector's output mapping section: a header with the mapping's on/off eye, then the foldable groups
// "Transform Controls" (the numeric card), "Visual Editor" (the live preview, grid and gizmo switches over
// the canvas), "External Display" (status, the display it runs on, start on the first external display and
// stop) and "Performance" (the output's measured rate, whether the mapping does anything, the live preview).
// "Output Panel…" and "Output System…" open the full output mapping panel and the output system overview
// among the output's windows, which stay open when this view goes. It keeps no data: it reads the managers
// and calls their operations. Owned by the inspector; the managers and the switcher must outlive it. Main
// thread only.
#pragma once

#include "Output/ExternalDisplayManager.h"
#include "Output/OutputMappingManager.h"
#include "Views/Monitor/CoalescedRefresh.h"
#include "Views/OutputMapping/InteractiveOutputMappingCanvas.h"
#include "Views/OutputMapping/OutputMappingWindows.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace tessaroy::views {

class DisclosureGroup;

class OutputMappingControlsView final : public QWidget {
    Q_OBJECT
public:
    OutputMappingControlsView(output::OutputMappingManager& mapping, output::ExternalDisplayManager& displays,
        const production::PreviewProgramManager* switcher, control::ControlSurfaces* controllers = nullptr,
        QWidget* parent = nullptr);
    ~OutputMappingControlsView() override;

    QToolButton* enabledToggle() const { return enabled_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* stopButton() const { return stop_; }
    QLabel* outputStatus() const { return status_; }
    QLabel* outputStatusSymbol() const { return statusSymbol_; }
    QLabel* updateRate() const { return rate_; }
    QLabel* processing() const { return processing_; }
    // The groups in the order shown: transform, visual editor, external display, performance.
    QList<DisclosureGroup*> groups() const { return groups_; }
    InteractiveOutputMappingCanvas* canvas() const { return canvas_; }
    QPushButton* outputPanelButton() const { return panelButton_; }
    QPushButton* outputSystemButton() const { return systemButton_; }
    // The full panel's and the overview's windows while they are open.
    QWidget* outputPanel() const { return windows_.outputPanel(); }
    QWidget* outputSystem() const { return windows_.outputSystem(); }
    QWidget* setupGuide() const { return windows_.setupGuide(); }

private:
    QWidget* makeVisualEditor(const production::PreviewProgramManager* switcher);
    QWidget* makeExternalDisplay();
    QWidget* makePerformance();
    void refresh();
    void showRate();

    output::OutputMappingManager& mapping_;
    output::ExternalDisplayManager& displays_;
    OutputMappingWindows& windows_;
    QToolButton* enabled_ = nullptr;
    QList<DisclosureGroup*> groups_;
    InteractiveOutputMappingCanvas* canvas_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* statusSymbol_ = nullptr;
    QLabel* description_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QLabel* rate_ = nullptr;
    QLabel* processing_ = nullptr;
    QLabel* livePreview_ = nullptr;
    QPushButton* panelButton_ = nullptr;
    QPushButton* systemButton_ = nullptr;
    QTimer rateTimer_;
    CoalescedRefresh refreshSoon_ {this, [this] { refresh(); }};
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
