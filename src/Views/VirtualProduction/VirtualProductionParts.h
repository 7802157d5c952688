// What the virtual production screen hosts of other parts, made by whoever composes the
// application: the object browser of the "Studio Objects" window, the transform readout over the
// viewport, the inspector of the selected object, the asset library and the outliner under the
// left panel, and the two console camera diagnostics, which need the application's camera backend. Each may
// be left empty: its place stays empty, or its button disabled. The performance readout is always there:
// without a monitor of its own it samples the process.
#pragma once

#include "Platform/Observe/Published.h"

#include <QUuid>

#include <functional>
#include <memory>
#include <set>

class QWidget;

namespace tessaroy::studio {
class StudioObject;
class TransformController;
class VirtualStudioManager;
} // namespace tessaroy::studio

namespace tessaroy::views {

class PerformanceMonitor;

struct VirtualProductionParts {
    using Inspector
        = std::function<QWidget*(std::shared_ptr<studio::StudioObject>, studio::TransformController*)>;
    std::function<QWidget*(studio::VirtualStudioManager&)> makeObjectBrowser;
    std::function<QWidget*(studio::TransformController&, std::function<int()> selectedCount)>
        makeTransformOverlay;
    Inspector makeInspector;
    std::function<QWidget*(studio::VirtualStudioManager&)> makeAssetLibrary;
    std::function<QWidget*(studio::VirtualStudioManager&, platform::Published<std::set<QUuid>>& selection)>
        makeOutliner;
    std::function<std::unique_ptr<PerformanceMonitor>()> makePerformanceMonitor;
};

} // namespace tessaroy::views
