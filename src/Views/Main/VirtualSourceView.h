// The "Virtual" tab of the sources panel: "Virtual Sources" with the camera count ("N cameras")
// over a two-column grid of the virtual studio's cameras, each a tile with its name and "Focal:
// 50mm" (a `VirtualCameraButton`, which loads it to a bus), or, with no camera, "No Virtual Cameras"
// and where to add them. It follows the camera list. Owned by the sources panel; main thread only;
// the production outlives it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

class QGridLayout;
class QLabel;

namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::views {

class VirtualSourceView : public QWidget {
    Q_OBJECT
public:
    explicit VirtualSourceView(production::UnifiedProductionManager& production, QWidget* parent = nullptr);

    // "Focal: " and the focal length truncated toward zero, then "mm"; "Focal: —" for a length that
    // is not a finite number in range.
    static QString focalLengthText(double focalLength);

private:
    void rebuild();

    production::UnifiedProductionManager& m_production;
    QLabel* m_count;
    QWidget* m_empty;
    QWidget* m_gridBox;
    QGridLayout* m_grid;
    QList<QWidget*> m_tiles;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
