// How a main window gets what it does not build itself: its production (built on the
// application's devices, or on fakes in tests), the permission request, the streaming view model,
// the file chooser of the import, and the widgets of neighbouring subsystems that its layout hosts
// in named slots. Every slot left empty is filled by withStandIns() with the real widget where
// one exists (monitors, tiles, transport, meters, the multiview drawer, the inspector panels) and
// a stand-in for engines still to come (the stream, output mapping), so tests can give their own.
// A value given to the root view at construction; its functions run on the main thread.
#pragma once

#include "Media/MediaFile.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/Scheduler.h"
#include "Production/ProductionStartError.h"
#include "Production/UnifiedProductionManager.h"

#include <QList>
#include <QUrl>

#include <expected>
#include <functional>
#include <memory>

class QWidget;

namespace tessaroy::devices {
struct CameraDevice;
class CameraFeed;
} // namespace tessaroy::devices
namespace tessaroy::director {
class AIEngineerViewModel;
}
namespace tessaroy::effects {
class EffectManager;
}
namespace tessaroy::production {
class LayerStackManager;
class PreviewProgramManager;
class ScenesManager;
class StreamingViewModelInterface;
} // namespace tessaroy::production

namespace tessaroy::views {

struct MainWindowFactory {
    using Production = production::UnifiedProductionManager;
    using BuildResult = std::expected<Production::Built, production::ProductionStartError>;
    using MediaSelected = std::function<void(const media::MediaFile&)>;

    // The production of the window, built anew by each start-up (and each Retry). Required.
    std::function<QCoro::Task<BuildResult>()> buildProduction;
    // Asks for camera and microphone access before the production is built; the answers are not
    // looked at. Default: nothing to ask.
    std::function<QCoro::Task<void>()> requestPermissions;
    // The stream of the output controls when the production has none of its own. Default: a
    // stand-in whose start fails with "Live streaming is not available in this build."
    std::function<std::unique_ptr<production::StreamingViewModelInterface>(Production&)> makeStreaming;
    // The files the user chose to import; empty when cancelled. Default: a multi-select file
    // dialog filtered by the shared extension table.
    std::function<QList<QUrl>(QWidget* parent)> chooseMediaFiles;
    // Where the window's timed rules run (the end of its first moments without animation, the
    // media tab's late change notice). Default: the Qt event loop's.
    platform::Scheduler* scheduler = nullptr;
    // "Contact Support" of the start-up failure view. Default: the maker's support page (the web
    // address of the build settings, "/support") in the browser, when that is a valid address.
    std::function<void()> openSupportPage;

    // The monitors, their tiles, the multiview and the meters.
    // The preview or program monitor.
    std::function<QWidget*(Production&, bool isPreview)> makeMonitor;
    // ComprehensiveMediaControls under a monitor whose bus plays a video or sound; null for none.
    std::function<QWidget*(production::PreviewProgramManager&, bool isPreview, const media::MediaFile&)>
        makeMediaTransport;
    // MediaItemView: a click and "Load to Preview" call `onSelected`.
    std::function<QWidget*(
        Production&, production::LayerStackManager&, const media::MediaFile&, MediaSelected onSelected)>
        makeMediaTile;
    // CameraDeviceButton and LiveCameraFeedButton.
    std::function<QWidget*(Production&, const devices::CameraDevice&)> makeCameraDeviceTile;
    std::function<QWidget*(Production&, const std::shared_ptr<devices::CameraFeed>&)> makeLiveFeedTile;
    // MultiviewDrawer (with its MultiviewViewModel); null for none.
    std::function<QWidget*(Production&)> makeMultiviewDrawer;
    // AudioLevelPanel, laid out 200 high at the top of the output controls.
    std::function<QWidget*(Production&)> makeAudioLevelPanel;

    // The inspector panels, and those of the outputs, the virtual studio and the director.
    std::function<QWidget*(production::ScenesManager&, production::LayerStackManager&)> makeScenesPanel;
    std::function<QWidget*(production::LayerStackManager&, Production&)> makeLayerStackPanel;
    std::function<QWidget*(effects::EffectManager&, production::PreviewProgramManager&)> makeEffectsListPanel;
    std::function<QWidget*(Production&)> makeOutputMappingControls;
    std::function<QWidget*(Production&)> makeVirtualProductionView;
    std::function<QWidget*()> makeVirtualCameraDemo;
    std::function<QWidget*(director::AIEngineerViewModel&, production::PreviewProgramManager&)>
        makeAIEngineerPanel;
    // Set by withStandIns(): whether a virtual production view was given. Without one the virtual
    // studio is not built, and its mode is offered disabled with the reason.
    bool hasVirtualStudio = false;

    // This factory with every empty slot given its stand-in.
    MainWindowFactory withStandIns() const;
};

} // namespace tessaroy::views
