// A switch for one control surface: checked exactly while the controller reports it enabled, and
// writing through to it. Without a controller it is disabled and says why in its tooltip and
// accessible description. Owned by its section; the surface must outlive it. Main thread only.
#pragma once

#include "Views/OutputMapping/ControlSurface.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QCheckBox>

namespace tessaroy::views {

class ControlSurfaceSwitch final : public QCheckBox {
    Q_OBJECT
public:
    ControlSurfaceSwitch(const QString& surfaceName, ControlSurface* surface, QWidget* parent = nullptr);

    void showState();

private:
    QString surfaceName_;
    ControlSurface* surface_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
