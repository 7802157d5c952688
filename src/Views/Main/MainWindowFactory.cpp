/*
 * Completes a window factory so that callers can use its optional slots without checking them.
 * withStandIns() works on a copy: a function already given is kept, and an empty one gets a
 * default that builds the real widget or a placeholder. The defaults capture nothing and take what
 * they need as arguments when called, so they hold no reference to a production or a manager.
 * Filling makes no widget; each call of a slot makes a new one for the caller to place.
 * buildProduction is left as it is, since it has no default.
 */
#include "Views/Main/MainWindowFactory.h"

#include "Account/MakerWebsite.h"
#include "Control/ControlSurfaces.h"
#include "Devices/CameraDevice.h"
#include "Output/ExternalOutput.h"
#include "Platform/Media/MediaKind.h"
#include "Production/LayerStackManager.h"
#include "Production/PreviewProgramManager.h"
#include "Views/Main/UnavailableStreaming.h"
#include "Platform/Time/QtScheduler.h"
#include "Views/Effects/EffectsChainListView.h"
#include "Views/Effects/EffectsListPanel.h"
#include "Views/Layers/LayerPropertiesView.h"
#include "Views/Layers/LayerStackPanel.h"
#include "Views/Monitor/BusMonitorView.h"
#include "Views/Monitor/CameraDeviceButton.h"
#include "Views/Monitor/ComprehensiveMediaControls.h"
#include "Views/Monitor/LiveCameraFeedButton.h"
#include "Views/Monitor/MediaItemView.h"
#include "Views/Multiview/MultiviewDrawerSlot.h"
#include "Views/OutputMapping/OutputMappingControlsView.h"
#include "Views/Scenes/ScenesPanel.h"
#include "Views/Switcher/AudioLevelPanel.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QStandardPaths>

namespace tessaroy::views {

namespace {

// An empty panel with the name of the slot it stands in for, so the section shows its title only.
QWidget* emptyPanel(const char* slot)
{
    auto* panel = new QWidget;
    panel->setObjectName(QString::fromLatin1(slot));
    panel->setMinimumHeight(8);
    return panel;
}

// Lists each extension in lower and upper case, so mp4 becomes "*.mp4 *.MP4", because a file
// dialog may match patterns by case. A mixed form such as "Mp4" is not listed.
QString importFilter()
{
    QStringList patterns;
    for (platform::MediaKind kind : {platform::MediaKind::video, platform::MediaKind::audio, platform::MediaKind::image}) {
        for (const QString& extension : platform::mediaExtensions(kind))
            patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    }
    // Qt reads the patterns from the parentheses, separated by spaces, so a translation must keep
    // "(%1)" intact.
    return QObject::tr("Media files (%1)").arg(patterns.join(u' '));
}

} // namespace

// Meant for the factory as its owner filled it. A second pass over the result would find the
// placeholder in makeVirtualProductionView and set hasVirtualStudio to true.
MainWindowFactory MainWindowFactory::withStandIns() const
{
    MainWindowFactory factory = *this;
    // Recorded before the slot gets its placeholder further down; after that the slot is never
    // empty and could no longer tell whether a real view was given.
    factory.hasVirtualStudio = static_cast<bool>(makeVirtualProductionView);
    // A coroutine that finishes without doing anything, so a caller can await the request whether
    // or not there is one.
    if (!factory.requestPermissions)
        factory.requestPermissions = []() -> QCoro::Task<void> { co_return; };
    if (!factory.makeStreaming)
        factory.makeStreaming = [](Production&) -> std::unique_ptr<production::StreamingViewModelInterface> {
            return std::make_unique<UnavailableStreaming>();
        };
    // The dialog opens in the user's movies folder, and cancelling it returns an empty list, just
    // as the slot promises.
    if (!factory.chooseMediaFiles)
        factory.chooseMediaFiles = [](QWidget* parent) {
            return QFileDialog::getOpenFileUrls(parent, QObject::tr("Import Media"),
                QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)), importFilter());
        };
    // A pointer to a shared scheduler that the factory does not own; copies of the factory share
    // it.
    if (!factory.scheduler)
        factory.scheduler = &platform::QtScheduler::shared();
    if (!factory.openSupportPage)
        factory.openSupportPage = [] {
            // The address is looked up at the click, and when it is not valid the click has no
            // effect.
            const QUrl page = account::MakerWebsite::fromBuildSettings().supportPage();
            if (page.isValid())
                QDesktopServices::openUrl(page);
        };
    if (!factory.makeMonitor)
        factory.makeMonitor = [](Production& production, bool isPreview) -> QWidget* {
            auto* monitor = new BusMonitorView(production, isPreview);
            // One class serves both buses, so the object name is what tells the two monitors apart
            // in a widget search.
            monitor->setObjectName(isPreview ? QStringLiteral("previewMonitor") : QStringLiteral("programMonitor"));
            return monitor;
        };
    // The default ignores the media file and always returns controls, never null. Whether a bus
    // needs a transport at all is therefore for the caller to decide before asking.
    if (!factory.makeMediaTransport)
        factory.makeMediaTransport
            = [](production::PreviewProgramManager& switcher, bool isPreview, const media::MediaFile&) -> QWidget* {
            auto* transport = new ComprehensiveMediaControls(switcher, isPreview);
            transport->setObjectName(QStringLiteral("mediaTransport"));
            return transport;
        };
    if (!factory.makeMediaTile)
        factory.makeMediaTile = [](Production& production, production::LayerStackManager& layers,
                                    const media::MediaFile& file, MediaSelected onSelected) -> QWidget* {
            // The callback arrives by value, so it can be moved into the tile without a further
            // copy.
            return new MediaItemView(file, production.mediaThumbnailManager(), std::move(onSelected), layers);
        };
    if (!factory.makeCameraDeviceTile)
        factory.makeCameraDeviceTile = [](Production& production, const devices::CameraDevice& device) -> QWidget* {
            return new CameraDeviceButton(CameraDeviceButton::listedDevice(device), production);
        };
    if (!factory.makeLiveFeedTile)
        factory.makeLiveFeedTile
            = [](Production& production, const std::shared_ptr<devices::CameraFeed>& feed) -> QWidget* {
            return new LiveCameraFeedButton(feed, production);
        };
    if (!factory.makeMultiviewDrawer)
        factory.makeMultiviewDrawer
            = [](Production& production) -> QWidget* { return new MultiviewDrawerSlot(production); };
    if (!factory.makeAudioLevelPanel)
        factory.makeAudioLevelPanel = [](Production& production) -> QWidget* {
            // The meters run on the shared Qt scheduler even when `scheduler` was set to another
            // one. A test that drives time itself has to supply its own panel here.
            return new AudioLevelPanel(production, platform::QtScheduler::shared());
        };
    if (!factory.makeScenesPanel)
        factory.makeScenesPanel = [](production::ScenesManager& scenes, production::LayerStackManager& layers) -> QWidget* {
            return new ScenesPanel(scenes, layers);
        };
    if (!factory.makeLayerStackPanel)
        factory.makeLayerStackPanel = [](production::LayerStackManager& layers, Production& production) -> QWidget* {
            return new LayerStackPanel(layers, production.cameraFeedManager());
        };
    if (!factory.makeEffectsListPanel)
        factory.makeEffectsListPanel
            = [](effects::EffectManager& effects, production::PreviewProgramManager& switcher) -> QWidget* {
            return new EffectsListPanel(effects, switcher);
        };
    if (!factory.makeOutputMappingControls)
        factory.makeOutputMappingControls = [](Production& production) -> QWidget* {
            output::ExternalOutput* outputs = output::ExternalOutput::of(production);
            // The outputs are looked up when the panel is built, not when the factory is filled. A
            // production without them still gets a widget, so the layout has something to put into
            // its section.
            if (!outputs)
                return emptyPanel("outputMappingControls");
            return new OutputMappingControlsView(outputs->mappingManager(), outputs->displayManager(),
                &production.previewProgramManager(), control::ControlSurfaces::of(outputs->mappingManager()));
        };
    if (!factory.makeVirtualProductionView)
        factory.makeVirtualProductionView = [](Production&) -> QWidget* {
            // Only a centred caption. Filling the slot does not make the virtual studio available,
            // because hasVirtualStudio keeps the answer recorded at the top.
            auto* view = new QLabel(QObject::tr("Virtual Studio"));
            view->setObjectName(QStringLiteral("virtualProductionView"));
            view->setAlignment(Qt::AlignCenter);
            return view;
        };
    if (!factory.makeVirtualCameraDemo)
        factory.makeVirtualCameraDemo = []() -> QWidget* { return emptyPanel("virtualCameraDemo"); };
    // The view model and the switcher are accepted but not used by this placeholder; a real panel
    // given by the owner receives both.
    if (!factory.makeAIEngineerPanel)
        factory.makeAIEngineerPanel
            = [](director::AIEngineerViewModel&, production::PreviewProgramManager&) -> QWidget* {
            return emptyPanel("aiEngineerPanel");
        };
    return factory;
}

} // namespace tessaroy::views
