/*
 * Adapts the three controllers to the interface the output views read. State is read from the
 * controller at the moment of the call. A switch request travels through the stored function into
 * ControlSurfaces, and its error text is kept in the base class for problem(). A controller's
 * change signal is emitted again as the adapter's own, so views listen to the adapter alone.
 */
#include "Views/OutputMapping/ControllerSurfaces.h"

#include <QCoreApplication>

namespace tessaroy::views {

// The forwarding lambda holds this, so the connection must not outlive the adapter; forwarded_ is
// declared last and thus destroyed first.
ControllerSurface::ControllerSurface(platform::ObservableObject& controller, Switch turn)
    : turn_(std::move(turn))
    , forwarded_(controller.objectWillChange.connect([this] { objectWillChange.emit(); }))
{
}

// A failed switch hides the controller's own reason until a later switch succeeds.
QString ControllerSurface::problem() const
{
    return failure_.isEmpty() ? controllerProblem() : failure_;
}

// The signal goes out before failure_ changes, so a listener that reads problem() inside its
// handler still gets the previous text.
void ControllerSurface::setEnabled(bool on)
{
    const std::expected<void, QString> turned = turn_(on);
    objectWillChange.emit();
    failure_ = turned ? QString() : turned.error();
}

OSCControllerSurface::OSCControllerSurface(control::ControlSurfaces& surfaces)
    : LearningControllerSurface(surfaces.oscController(), [&surfaces](bool on) { return surfaces.setOscEnabled(on); })
{
}

QString OSCControllerSurface::endpoint() const
{
    if (!controller_.isConnected)
        return {};
    return QCoreApplication::translate("ControlSurface", "Port %1").arg(controller_.boundPort());
}

MIDIControllerSurface::MIDIControllerSurface(control::ControlSurfaces& surfaces)
    : LearningControllerSurface(surfaces.midiController(), [&surfaces](bool on) { return surfaces.setMidiEnabled(on); })
{
}

QString MIDIControllerSurface::endpoint() const
{
    const std::optional<control::MIDIDevice>& device = controller_.selectedDevice;
    return controller_.isConnected && device ? device->name : QString();
}

QStringList MIDIControllerSurface::entries() const
{
    QStringList names;
    for (const control::MIDIDevice& device : controller_.availableDevices.get())
        names.append(device.name);
    return names;
}

QString MIDIControllerSurface::controllerProblem() const
{
    return controller_.unavailableReason;
}

HotkeyControllerSurface::HotkeyControllerSurface(control::ControlSurfaces& surfaces)
    : ControllerSurface(surfaces.hotkeyController(),
        [&surfaces](bool on) -> std::expected<void, QString> {
            // This switch reports no error, so failure_ stays empty and problem() comes from
            // controllerProblem().
            surfaces.setHotkeyEnabled(on);
            return {};
        })
    , hotkeys_(surfaces.hotkeyController())
{
}

bool HotkeyControllerSurface::isEnabled() const
{
    return hotkeys_.isEnabled;
}

QStringList HotkeyControllerSurface::entries() const
{
    return hotkeys_.registeredHotkeys;
}

// Combinations another program holds are a problem too, also while the rest work.
QString HotkeyControllerSurface::controllerProblem() const
{
    // Two failed combinations read "A; B"; an empty list joins to empty text, which means no
    // problem.
    const QString& reason = hotkeys_.unavailableReason;
    return reason.isEmpty() ? hotkeys_.failedHotkeys->join(QStringLiteral("; ")) : reason;
}

// surfaces() hands out pointers into this object, so it must outlive the views that hold them.
ControllerSurfaceSet::ControllerSurfaceSet(control::ControlSurfaces& surfaces)
    : controllers_(surfaces)
    , osc_(surfaces)
    , midi_(surfaces)
    , hotkeys_(surfaces)
{
}

} // namespace tessaroy::views
