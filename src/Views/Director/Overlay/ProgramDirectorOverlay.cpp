#include "Views/Director/Overlay/ProgramDirectorOverlay.h"

#include "Devices/CameraFeed.h"
#include "Director/AIEngineerViewModel.h"
#include "Platform/Time/HostClock.h"
#include "Production/BusCompositor.h"
#include "Production/LayerCompositor.h"
#include "Production/PreviewProgramManager.h"
#include "Production/UnifiedProductionManager.h"
#include "Views/Director/DirectorOverlayToggle.h"

namespace tessaroy::views {

namespace {

// The picture as the monitor fits it: the program canvas scaled into the monitor, centred.
QRect programPictureArea(const QWidget& monitor, production::UnifiedProductionManager& production)
{
    const QSize fitted
        = production.programCompositor().canvasSize().scaled(monitor.size(), Qt::KeepAspectRatio);
    return {QPoint((monitor.width() - fitted.width()) / 2, (monitor.height() - fitted.height()) / 2), fitted};
}

// The program camera's newest frame; none when the program is no camera or it has none yet.
platform::SharedPixelBuffer programCameraFrame(production::UnifiedProductionManager& production)
{
    const auto* camera = production.previewProgramManager().programSource->asCamera();
    return camera && camera->feed ? camera->feed->currentFrame.get() : nullptr;
}

// The size of the picture the program bus shows, empty until there is one. A camera's own frame first:
// right after a cut the bus may still hold the previous camera's picture.
QSize programBusPictureSize(production::UnifiedProductionManager& production)
{
    if (const platform::SharedPixelBuffer frame = programCameraFrame(production))
        return {frame->width(), frame->height()};
    const platform::SharedTexture picture = production.currentProgramOutputTexture();
    return picture ? QSize(picture->width(), picture->height()) : QSize();
}

// The host time of the program's picture: a camera's own frame; the newest of anything else, which
// the bus shows as it comes.
std::optional<std::uint64_t> programFrameHostTime(production::UnifiedProductionManager& production)
{
    if (const platform::SharedPixelBuffer frame = programCameraFrame(production))
        return std::uint64_t(frame->hostTimeNanoseconds());
    return std::uint64_t(production.previewProgramManager().hostClock().nowNanoseconds());
}

} // namespace

QRectF ProgramDirectorOverlay::sourcePictureArea(QSize picture, QSize canvas, QSizeF shown)
{
    const QRect place = production::LayerCompositor::busPictureArea(picture, canvas);
    if (place.isEmpty())
        return {{}, shown};
    const double scaleX = shown.width() / canvas.width();
    const double scaleY = shown.height() / canvas.height();
    return {place.x() * scaleX, place.y() * scaleY, place.width() * scaleX, place.height() * scaleY};
}

ProgramDirectorOverlay::ProgramDirectorOverlay(QWidget* programMonitor,
    production::UnifiedProductionManager& production, std::shared_ptr<DirectorOverlayToggle> toggle,
    video::DisplayLinkHub& displayLink)
    : DirectorMonitorOverlay(
        programMonitor,
        [programMonitor, &production] { return programPictureArea(*programMonitor, production); },
        displayLink,
        [&production](QSizeF shown) {
            return sourcePictureArea(
                programBusPictureSize(production), production.programCompositor().canvasSize(), shown);
        },
        [&production] { return programFrameHostTime(production); })
    , production_(production)
    , toggle_(std::move(toggle))
{
    production::PreviewProgramManager& switcher = production.previewProgramManager();
    subscriptions_ += switcher.aiEngineer.didChange.connect(this, [this](const auto&) { followDirector(); });
    subscriptions_ += switcher.programSource.didChange.connect(
        this, [this](const production::ContentSource& source) { setSourceID(source.id()); });
    subscriptions_ += toggle_->isOn.didChange.connect(this, [this](bool on) { setOn(on); });
    setSourceID(switcher.programSource->id());
    followDirector();
    setOn(toggle_->isOn);
}

void ProgramDirectorOverlay::followDirector()
{
    const auto& director = production_.previewProgramManager().aiEngineer.get();
    setState(director ? &director->state : nullptr);
}

} // namespace tessaroy::views
