#include "Views/OutputMapping/ControlSurfaceSwitch.h"

namespace tessaroy::views {

ControlSurfaceSwitch::ControlSurfaceSwitch(const QString& surfaceName, ControlSurface* surface, QWidget* parent)
    : QCheckBox(surfaceName, parent)
    , surfaceName_(surfaceName)
    , surface_(surface)
{
    setObjectName(QStringLiteral("controlSurfaceSwitch") + surfaceName);
    setAccessibleName(surfaceName);
    if (!surface_) {
        setEnabled(false);
        setToolTip(controlSurfaceUnavailableReason(surfaceName));
        setAccessibleDescription(toolTip());
        return;
    }
    // Toggled, not clicked: an assistive tool's toggle action flips the box without a click.
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        surface_->setEnabled(on);
        // The controller may refuse; show what it says, not what was asked.
        showState();
    });
    subscriptions_ += surface_->objectWillChange.connect(this, [this] {
        QMetaObject::invokeMethod(this, [this] { showState(); }, Qt::QueuedConnection);
    });
    showState();
}

void ControlSurfaceSwitch::showState()
{
    if (!surface_)
        return;
    const QSignalBlocker quiet(this);
    setChecked(surface_->isEnabled());
    setToolTip(surface_->problem());
}

} // namespace tessaroy::views
