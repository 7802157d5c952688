// The header of the layer stack panel: the "Layers" title and the "Add Layer" menu, whose "Add Camera"
// section lists the running camera feeds (read when the menu opens) and whose "Add Overlay" section adds
// a title, to the stack the panel shows (program unless told preview). A camera entry adds a
// picture-in-picture layer of that feed and leaves the selection; "Title" appends a default title layer
// above the others and selects it. Main thread only.
#pragma once

#include "Devices/CameraFeedManager.h"
#include "Production/LayerStackManager.h"

#include <QWidget>

class QMenu;
class QToolButton;

namespace tessaroy::views {

class LayerStackHeader final : public QWidget {
    Q_OBJECT
public:
    LayerStackHeader(production::LayerStackManager& layerManager, devices::CameraFeedManager& cameraFeeds,
        QWidget* parent = nullptr);

    QToolButton* addButton() const { return addButton_; }
    // The menu with its entries for the feeds running now.
    QMenu* menu();

    // Where the menu's entries add their layers.
    void setAddsToPreview(bool isPreview) { isPreview_ = isPreview; }

    // The title action: a default title layer at centre (0.5, 0.2), size (0.6, 0.2), selected.
    static void addTitleLayer(production::LayerStackManager& layerManager, bool isPreview = false);

private:
    void fillMenu();

    production::LayerStackManager& layerManager_;
    bool isPreview_ = false;
    devices::CameraFeedManager& cameraFeeds_;
    QToolButton* addButton_;
    QMenu* menu_;
};

} // namespace tessaroy::views
