// The "Layers" section of the inspector: a layer stack as a list in stored order (the top row is the
// bottom-most layer on the monitor), with the add-layer menu above it and the inspector of the selected
// layer below. "Program" and "Preview" choose the stack: the program stack on air (the default), or the
// preview stack, where the operator prepares the layers the next take puts on air. The operator selects,
// reorders (by dragging rows or with the inspector's up and down buttons), switches, adds, edits and
// removes layers of the chosen stack; every change goes through the layer stack manager, which owns the
// layers and each stack's selection, shared with that bus's monitor. The panel keeps no copy of its own
// and follows the manager's published stacks. Main thread only.
#pragma once

#include "Devices/CameraFeedManager.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Ui/ScreenColorSampler.h"
#include "Production/LayerStackManager.h"

#include <QPointer>
#include <QWidget>

class QButtonGroup;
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
    // "Program" and "Preview".
    QButtonGroup* busChoice() const { return busChoice_; }
    bool showsPreview() const { return isPreview_; }
    void showPreview(bool isPreview);
    LayerListView* list() const { return list_; }
    // The inspector of the selected layer; none while no layer of the stack is selected.
    LayerPropertiesView* inspector() const { return inspector_; }

    // "Remove" of a row's context menu.
    void removeLayer(const QUuid& id);

private:
    void refresh();
    void showRows();
    void showMeters();
    void showInspector();
    void showContextMenu(QPoint position);
    const production::LayerStackManager::Layers& shownLayers() const;
    const std::optional<QUuid>& shownSelection() const;

    production::LayerStackManager& layerManager_;
    platform::ScreenColorSampler& colorSampler_;
    bool isPreview_ = false;
    QButtonGroup* busChoice_;
    LayerStackHeader* header_;
    QLabel* emptyText_;
    LayerListView* list_;
    QVBoxLayout* inspectorSlot_;
    QPointer<LayerPropertiesView> inspector_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
