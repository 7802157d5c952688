// The "Layers" section of the inspector: the program layer stack as a list in stored order (the top
// row is the bottom-most layer on the monitor), with the add-layer menu above it and the inspector of
// the selected layer below. The operator selects, reorders (by dragging rows or with the inspector's
// up and down buttons), switches, edits and removes layers; every change goes through the layer stack
// manager, which owns the layers and the one selection shared with the program monitor. The panel keeps
// no copy of its own and follows the manager's published stack. Main thread only.
#pragma once

#include "Devices/CameraFeedManager.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Ui/ScreenColorSampler.h"
#include "Production/LayerStackManager.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tessaroy::views {

class LayerPropertiesView;
class LayerListView;
class LayerStackHeader;

class LayerStackPanel final : public QWidget {
    Q_OBJECT
public:
    LayerStackPanel(production::LayerStackManager& layerManager, devices::CameraFeedManager& cameraFeeds,
        QWidget* parent = nullptr);
    LayerStackPanel(production::LayerStackManager& layerManager, devices::CameraFeedManager& cameraFeeds,
        platform::ScreenColorSampler& colorSampler, QWidget* parent = nullptr);

    LayerStackHeader* header() const { return header_; }
    LayerListView* list() const { return list_; }
    // The inspector of the selected layer; none while no layer of the stack is selected.
    LayerPropertiesView* inspector() const { return inspector_; }

    // "Remove" of a row's context menu.
    void removeLayer(const QUuid& id);

private:
    void refresh();
    void showRows();
    void showInspector();
    void showContextMenu(QPoint position);

    production::LayerStackManager& layerManager_;
    platform::ScreenColorSampler& colorSampler_;
    LayerStackHeader* header_;
    QLabel* emptyText_;
    LayerListView* list_;
    QVBoxLayout* inspectorSlot_;
    QPointer<LayerPropertiesView> inspector_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
