#include "Views/Director/Overlay/ProgramDirectorOverlay.h"

#include "Director/AIEngineerViewModel.h"
#include "Production/BusCompositor.h"
#include "Production/PreviewProgramManager.h"
#include "Production/UnifiedProductionManager.h"
#include "Views/Director/DirectorOverlayToggle.h"

namespace tessaroy::views {

namespace {

// The picture as the monitor fits it: the program canvas scaled into the monitor, centred.
QRect programPictureArea(const QWidget& monitor, production::UnifiedProductionManager& production)
{
    const QSize fitted = production.programCompositor().canvasSize().scaled(monitor.size(), Qt::KeepAspectRatio);
    return {QPoint((monitor.width() - fitted.width()) / 2, (monitor.height() - fitted.height()) / 2), fitted};
}

} // namespace

ProgramDirectorOverlay::ProgramDirectorOverlay(QWidget* programMonitor, production::UnifiedProductionManager& production,
    std::shared_ptr<DirectorOverlayToggle> toggle, video::DisplayLinkHub& displayLink)
    : DirectorMonitorOverlay(
          programMonitor, [programMonitor, &production] { return programPictureArea(*programMonitor, production); },
          displayLink)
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
