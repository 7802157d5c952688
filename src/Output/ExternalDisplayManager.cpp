/*
 * Keeps the display list current and runs one output at a time on a chosen display. Scans replace
 * the list and close the output when its display is gone. Opening builds a surface, then a
 * renderer that draws on it, then the subscriptions that feed it mapping changes; cleanup() undoes
 * this in reverse. A non-null renderer_ is the sign that an output is open, and the timer and
 * change handlers test it before acting. Program source facts are remembered while closed, so that
 * an output opened later starts with them.
 */
#include "Output/ExternalDisplayManager.h"

#include "Platform/Log/Console.h"
#include "Platform/Runtime/MainThread.h"
#include "Production/PreviewProgramManager.h"
#include "Production/UnifiedProductionManager.h"
#include "Video/DisplayClockThread.h"

#include <algorithm>

namespace tessaroy::output {

namespace {

// What the output says it shows of a program source; a video file or nothing is said no word of.
std::optional<QString> programSourceLine(const production::ContentSource& source)
{
    if (const auto* camera = source.asCamera(); camera && camera->feed)
        return QStringLiteral("🚀 LIVE: Setting up camera feed for ")
            + QString::fromStdString(camera->feed->deviceInfo.displayName);
    if (const auto* media = source.asMedia(); media && media->file.fileType == media::MediaFileType::image)
        return QStringLiteral("🎬 Displaying media preview: ") + media->file.name;
    if (const auto* virtualCamera = source.asVirtualCamera(); virtualCamera && virtualCamera->camera)
        return QStringLiteral("🎥 Displaying virtual camera: ") + virtualCamera->camera->name.get();
    return std::nullopt;
}

// The fraction of a nanosecond is cut off: 1/60 s becomes 16,666,666 ns.
std::chrono::nanoseconds secondsToNanoseconds(double seconds)
{
    return std::chrono::nanoseconds(std::int64_t(seconds * 1e9));
}

} // namespace

ExternalDisplayManager::ExternalDisplayManager(Environment environment)
    : displays_(environment.displays)
    , mapping_(environment.mapping)
    , scheduler_(environment.scheduler)
    , hostClock_(environment.hostClock)
    , notifications_(environment.notifications)
    , makeTicks_(std::move(environment.makeTicks))
{
    // The default maker binds to the clock itself and not to this manager. A display reporting a
    // rate of 0 or less is ticked at 60 Hz, since such a rate gives no usable period.
    if (!makeTicks_)
        makeTicks_
            = [&clock = hostClock_](const DisplayInfo& display) -> std::unique_ptr<video::DisplayTickSource> {
            return std::make_unique<video::DisplayClockThread>(
                clock, display.refreshRate > 0 ? display.refreshRate : 60);
        };
    // The first scan runs here so that the list is filled before the constructor returns; the
    // repeating timer would leave it empty for its first 10 s.
    scanForDisplays();
    monitoring_ += displays_.displaysChanged.connect(this, [this] {
        // The scan is put off by changeSettleDelay instead of running inside the signal, which
        // gives the system 500 ms to settle its new arrangement before the list is read.
        settleTimer_ = scheduler_.scheduleOnce(changeSettleDelay, [this] {
            scanForDisplays();
            platform::console("🖥️ Display configuration change detected");
        });
    });
    scanTimer_ = scheduler_.scheduleRepeating(scanInterval, [this] { scanForDisplays(); });
}

// QObject's own destructor would delete the children too, but only after the members of this class
// are gone, and a child that reads a published value while closing would then touch a destroyed
// one.
ExternalDisplayManager::~ExternalDisplayManager()
{
    // What watches this manager (the output's windows) goes while its state is still whole.
    qDeleteAll(findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly));
    cleanup();
    platform::console("🧹 External Display Manager: Deinit cleanup completed");
}

// The opener and the subscriptions work on the production by reference, and the opener runs again
// at each start of the output, so the production must outlive its use here.
void ExternalDisplayManager::setProductionManager(production::UnifiedProductionManager& production)
{
    setProgramReaderOpener([&production] { return production.programCompositor().openReader(); });
    production::PreviewProgramManager& switcher = production.previewProgramManager();
    const auto follow = [this](const production::ContentSource& source) {
        const production::ContentSource::Media* media = source.asMedia();
        // A still image counts as not being a media file, so it leaves the output unpaced; other
        // media files turn pacing on.
        setProgramIsMediaFile(media && media->file.fileType != media::MediaFileType::image);
        programSourceLine_ = programSourceLine(source);
        if (renderer_ && programSourceLine_)
            platform::console(*programSourceLine_);
    };
    // Called once by hand so that the source already on program is taken in without waiting for
    // the next change.
    follow(switcher.programSource);
    programSourceSubscription_ = switcher.programSource.didChange.connect(this, follow);
    // The program's layers reach the output inside its composited picture; the change is told at
    // most every 50 ms while the output is open.
    programLayersSubscription_
        = production.layerStackManager().layers.didChange.connect(this, [this](const auto&) {
              // The first change arms the timer and later ones are dropped while it runs: changes
              // at 0, 20 and 40 ms give one message at 50 ms.
              if (!renderer_ || pipRefreshTimer_.isActive())
                  return;
              pipRefreshTimer_ = scheduler_.scheduleOnce(pipRefreshInterval, [this] {
                  // Tested again because the output may have closed during the wait; cleanup()
                  // does not cancel this timer.
                  if (renderer_)
                      platform::console("🔄 Refreshing PiP layers");
              });
          });
    platform::console("🖥️ External Display Manager: Production manager set");
}

void ExternalDisplayManager::setProgramReaderOpener(ProgramReaderOpener opener)
{
    openProgramReader_ = std::move(opener);
}

void ExternalDisplayManager::setProgramIsMediaFile(bool isMediaFile)
{
    programIsMediaFile_ = isMediaFile;
    if (renderer_)
        renderer_->setProgramIsMediaFile(isMediaFile);
}

// Reads the displays afresh and publishes the list, the scan time and a status text. The
// constructor, both timers, a manual refresh and a start on an unknown display all come through
// here.
void ExternalDisplayManager::scanForDisplays()
{
    const std::optional<std::vector<SystemDisplay>> system = displays_.activeDisplays();
    // A list that cannot be read differs from an empty one: the last list stays and an open output
    // keeps running, whereas an empty list would close it.
    if (!system) {
        displayConnectionStatus = QStringLiteral("Error scanning displays");
        return;
    }
    std::vector<DisplayInfo> found;
    for (const SystemDisplay& display : *system)
        found.push_back(DisplayInfo::describe(display));
    // Taken before the list is replaced, since the old count is needed for the comparison below.
    const std::size_t previous = availableDisplays->size();
    availableDisplays = found;
    lastScanTime = QDateTime::currentDateTimeUtc();
    const auto external
        = std::count_if(found.cbegin(), found.cend(), [](const DisplayInfo& d) { return !d.isMain; });
    displayConnectionStatus = external == 0 ? QStringLiteral("No external displays detected")
        : external == 1                     ? QStringLiteral("1 external display found")
                        : QString::number(external) + QStringLiteral(" external displays found");
    if (found.size() != previous)
        platform::console(QStringLiteral("🖥️ Display configuration changed: %1 → %2 displays")
                              .arg(previous)
                              .arg(found.size()));
    // Must follow the assignment of availableDisplays, because the check looks the selected
    // display up in the new list.
    closeOutputOfRemovedDisplay();
}

void ExternalDisplayManager::closeOutputOfRemovedDisplay()
{
    if (!isFullScreenActive || validateSelectedDisplay())
        return;
    // Copied before the stop, which clears selectedDisplay; the alert afterwards still needs the
    // name.
    const QString name = selectedDisplay->has_value() ? selectedDisplay->value().name : QString();
    platform::console(QStringLiteral("❌ Display ") + name + QStringLiteral(" was disconnected"));
    stopFullScreenOutput();
    showErrorAlert(QStringLiteral("Display Not Available"),
        QStringLiteral("The display '") + name
            + QStringLiteral("' was disconnected. The external output has been closed."));
}

void ExternalDisplayManager::refreshDisplays()
{
    scanForDisplays();
    platform::console("🔄 Manual display refresh completed");
}

std::vector<DisplayInfo> ExternalDisplayManager::getExternalDisplays() const
{
    std::vector<DisplayInfo> external;
    for (const DisplayInfo& display : availableDisplays.get())
        if (display.isActive && !display.isMain)
            external.push_back(display);
    return external;
}

// Looks the selection up by identifier in the latest list, so the active flag comes from the last
// scan and not from the record stored when the output opened. No selection counts as invalid.
bool ExternalDisplayManager::validateSelectedDisplay() const
{
    if (!selectedDisplay.get())
        return false;
    const std::uint32_t id = selectedDisplay.get()->id;
    return std::any_of(availableDisplays->cbegin(), availableDisplays->cend(),
        [id](const DisplayInfo& display) { return display.id == id && display.isActive; });
}

// Opens the output in a fixed order: checks, stop of the old output, surface, renderer, mapping,
// subscriptions, clock, published state. A failed check returns before the stop, so an output
// already running stays up; a surface that fails to open comes after it, so nothing is left
// running.
void ExternalDisplayManager::startFullScreenOutput(const DisplayInfo& display)
{
    platform::console(QStringLiteral("🖥️ [DEBUG] startFullScreenOutput called for: ") + display.name);
    if (!openProgramReader_) {
        platform::console("❌ [DEBUG] No production manager available");
        showErrorAlert(QStringLiteral("External Display Error"),
            QStringLiteral("The production system is not ready yet. Please wait a moment and try again."));
        return;
    }
    platform::console("✅ [DEBUG] All components validated successfully");
    if (const std::shared_ptr<platform::Device>& device = mapping_.metalDevice())
        platform::console("✅ [DEBUG] Graphics device: " + device->name());
    // Matched by identifier alone, so a caller's record with an outdated name or bounds is still
    // accepted.
    const bool known = std::any_of(availableDisplays->cbegin(), availableDisplays->cend(),
        [&](const DisplayInfo& entry) { return entry.id == display.id; });
    if (!known) {
        platform::console(
            QStringLiteral("❌ [DEBUG] Display ") + display.name + QStringLiteral(" is no longer available"));
        // Brings the list up to date before the user is asked to pick another display from it.
        scanForDisplays();
        showErrorAlert(QStringLiteral("Display Not Available"),
            QStringLiteral("The selected display '") + display.name
                + QStringLiteral("' is no longer available. Please select a different display."));
        return;
    }
    platform::console(QStringLiteral("🖥️ [DEBUG] Starting external output on ") + display.name
        + QStringLiteral("..."));
    platform::console(QStringLiteral("🖥️ [DEBUG] Display ID: ") + QString::number(display.id));
    platform::console(QStringLiteral("🖥️ [DEBUG] Display bounds: (%1, %2, %3, %4)")
                          .arg(display.bounds.x())
                          .arg(display.bounds.y())
                          .arg(display.bounds.width())
                          .arg(display.bounds.height()));
    platform::console(
        QStringLiteral("🖥️ [DEBUG] Is main display: ") + (display.isMain ? "true" : "false"));
    // There is one surface_ and one renderer_, so the previous output is taken down before they
    // are filled again.
    stopFullScreenOutput();

    platform::console("🚀 [LED WALL] Creating OPTIMIZED external window");
    auto surface = displays_.openSurface(display);
    if (!surface) {
        const QString description = surface.error().errorDescription();
        platform::console(QStringLiteral("❌ [DEBUG] Failed to create external window: ") + description);
        showErrorAlert(QStringLiteral("External Window Creation Failed"),
            QStringLiteral("Failed to create external display window: ") + description);
        return;
    }
    surface_ = std::move(*surface);
    outputSubscriptions_ += surface_->closedByUser.connect(this, [this] {
        platform::console("🖥️ External window is closing");
        // Stopping destroys the surface, which is still in the middle of emitting this signal, so
        // the stop is posted to run after the signal has returned.
        platform::MainThread::post(this, [this] { stopFullScreenOutput(); });
    });
    // The renderer keeps a reference to the surface, so surface_ must be in place first and be
    // released last.
    renderer_ = std::make_unique<ExternalOutputRenderer>(
        openProgramReader_(), *surface_, surface_->pixelSize(), makeTicks_(display));
    // Set before the clock starts, so the first tick already draws with the current mapping.
    showMapping(mapping_.currentMapping);
    // The opening mapping counts as an update: a change arriving within the next 1/30 s is held
    // back like any other.
    lastUpdateSeconds_ = hostClock_.nowSeconds();
    subscribeToMappingChanges();
    renderer_->start();
    renderer_->setProgramIsMediaFile(programIsMediaFile_);
    // A source chosen while the output was closed was stored without being logged, so it is told
    // now.
    if (programSourceLine_)
        platform::console(*programSourceLine_);
    // The selection goes first, so an observer told that the flag turned true finds the display
    // already set.
    selectedDisplay = display;
    isFullScreenActive = true;
    platform::console("🚀 OPTIMIZED Professional Video View CREATED!");
}

// Two events change what is drawn: a new mapping, which travels in the notification, and the
// on/off switch, which resends the current mapping. Both subscriptions end with the output.
void ExternalDisplayManager::subscribeToMappingChanges()
{
    platform::console("🖥️ External Display: Setting up subscriptions");
    outputSubscriptions_ += notifications_.addObserver(
        OutputMappingManager::didChangeNotification, [this](const platform::Notification& notification) {
            const QVariant value = notification.userInfo.value(OutputMappingManager::mappingKey);
            // A notification without a mapping yields an invalid variant, whose type does not
            // match, and is ignored.
            if (value.metaType() == QMetaType::fromType<OutputMapping>())
                handleOutputMappingChange(value.value<OutputMapping>());
        });
    outputSubscriptions_ += mapping_.isEnabled.didChange.connect(
        this, [this](bool) { handleOutputMappingChange(mapping_.currentMapping); });
}

// Limits mapping updates. With the last one at 1.000 s, a change at 1.010 s is held and the timer
// set for the remaining 23 ms; another at 1.020 s replaces the held value, and that newest one is
// shown at about 1.033 s.
void ExternalDisplayManager::handleOutputMappingChange(const OutputMapping& mapping)
{
    if (!renderer_)
        return;
    const double now = hostClock_.nowSeconds();
    const double since = now - lastUpdateSeconds_;
    if (since >= updateThrottleIntervalSeconds) {
        // Whatever is still held is older than this mapping; delivered later, it would overwrite
        // the newer one.
        heldBackMapping_.reset();
        trailingTimer_.cancel();
        lastUpdateSeconds_ = now;
        showMapping(mapping);
        return;
    }
    // Held back, not lost: the newest one goes out when the interval ends.
    heldBackMapping_ = mapping;
    // A running timer already aims at the end of the same interval, so later changes only swap the
    // held value.
    if (!trailingTimer_.isActive())
        trailingTimer_ = scheduler_.scheduleOnce(secondsToNanoseconds(updateThrottleIntervalSeconds - since),
            [this] { deliverHeldBackMapping(); });
}

void ExternalDisplayManager::deliverHeldBackMapping()
{
    if (!renderer_ || !heldBackMapping_)
        return;
    // A delayed delivery opens a new interval just as a direct one does, which keeps the two from
    // following each other too closely.
    lastUpdateSeconds_ = hostClock_.nowSeconds();
    // The slot is emptied as its value is taken, so a held mapping is shown once.
    showMapping(*std::exchange(heldBackMapping_, std::nullopt));
}

// Needs an open renderer, which its callers ensure. The switch is read at delivery, so a mapping
// held back while it was on is replaced by a default one if it has since been turned off.
void ExternalDisplayManager::showMapping(const OutputMapping& mapping)
{
    renderer_->setMapping(mapping_.isEnabled ? mapping : OutputMapping());
}

void ExternalDisplayManager::stopFullScreenOutput()
{
    cleanup();
    platform::console("🖥️ Stopped external output");
}

// Takes the output down, and also runs when nothing is open: resetting empty pointers and
// cancelling idle timers change nothing.
void ExternalDisplayManager::cleanup()
{
    // Cut off first, so no mapping change or window closing is handled while the parts below are
    // being released.
    outputSubscriptions_.clear();
    trailingTimer_.cancel();
    heldBackMapping_.reset();
    // The renderer's destructor ends the clock thread that draws on the surface. Released the
    // other way round, a tick could still present to a destroyed surface.
    renderer_.reset();
    surface_.reset();
    // Skipped when both are already clear, so a stop with nothing open does not write the
    // published values again.
    if (isFullScreenActive || selectedDisplay->has_value()) {
        selectedDisplay = std::nullopt;
        isFullScreenActive = false;
    }
    platform::console("🧹 External Display Manager: Cleanup completed");
}

// The message is logged in either case; without a presenter the log is the only place it appears.
void ExternalDisplayManager::showErrorAlert(const QString& title, const QString& message)
{
    platform::console(QStringLiteral("❌ ") + title + QStringLiteral(": ") + message);
    if (alert_)
        alert_(title, message);
}

} // namespace tessaroy::output
