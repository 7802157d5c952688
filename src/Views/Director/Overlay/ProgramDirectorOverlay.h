// The director's overlay over the program monitor, kept in step with the production: the state of
// the switcher's director (none while it has none), the program source's identifier and the panel's
// overlay toggle, which it shares. Boxes go over the program camera's picture as the compositor fits it.
// Owned by the monitor; the production must outlive it. Main thread.
#pragma once

#include "Views/Director/Overlay/DirectorMonitorOverlay.h"

namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::views {

class DirectorOverlayToggle;

class ProgramDirectorOverlay final : public DirectorMonitorOverlay {
    Q_OBJECT
public:
    ProgramDirectorOverlay(QWidget* programMonitor, production::UnifiedProductionManager& production,
        std::shared_ptr<DirectorOverlayToggle> toggle,
        video::DisplayLinkHub& displayLink = video::DisplayLinkHub::shared());

    // Where a bus picture of `picture`'s size lies on the program shown at `shown`, a `canvas`-sized
    // canvas scaled: where the compositor puts it, letterboxed or pillarboxed; all of it when the
    // picture's size is not known.
    static QRectF sourcePictureArea(QSize picture, QSize canvas, QSizeF shown);

private:
    void followDirector();

    production::UnifiedProductionManager& production_;
    std::shared_ptr<DirectorOverlayToggle> toggle_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
