/*
 * Keeps two published collections in step: the tiles, replaced by each successful discovery, and a
 * map from device ID to feed, filled on demand. Camera gestures go through findFeed() and
 * ensureFeed() to get a feed and then act on the switcher. A background loop refreshes the tiles
 * on device changes, and each refresh also drops feeds whose tile is gone. The coroutines can be
 * suspended while the model or the production manager disappears, so they check guarded pointers
 * again after a co_await before touching members.
 */
#include "Views/Switcher/MultiviewViewModel.h"

#include "Views/Shell/MultiviewWindowController.h"
#include "Views/Switcher/CameraSourceRouting.h"

#include "Devices/CameraFeed.h"

#include <QCollator>

#include <algorithm>

namespace tessaroy::views {

MultiviewViewModel::MultiviewViewModel(production::UnifiedProductionManager& productionManager)
    : productionManager_(&productionManager)
{
    platform::CancellationSource changes;
    deviceChangeTask_.emplace(changes, followDeviceChanges(changes.token()));
    platform::CancellationSource refresh;
    // The pointer is passed as a parameter, not captured: parameters are kept in the coroutine
    // frame, while captures live in the lambda object, which is destroyed at the end of this
    // statement.
    refreshTask_.emplace(refresh, [](QPointer<MultiviewViewModel> self) -> QCoro::Task<void> {
        if (self)
            co_await self->refreshDevices();
    }(this));
}

MultiviewViewModel::~MultiviewViewModel()
{
    deviceChangeTask_.reset();
    refreshTask_.reset();
}

QCoro::Task<void> MultiviewViewModel::followDeviceChanges(platform::CancellationToken token)
{
    QPointer<MultiviewViewModel> self(this);
    if (!productionManager_)
        co_return;
    // Every listener gets a stream of its own, so each sees every change.
    const auto changes = co_await productionManager_->deviceManager()->deviceChangeNotifications();
    if (!self || token.isCancelled())
        co_return;
    // Finishing the stream on cancellation ends a pending receive(), so the loop need not wait for
    // another device change before it can stop.
    const auto stopOnCancel = token.onCancel([changes] { changes->finish(); });
    for (;;) {
        const auto notification = co_await changes->receive();
        if (!notification || !self || token.isCancelled())
            co_return;
        // Awaited, so this loop never has two refreshes of its own running at once.
        co_await self->refreshDevices();
    }
}

void MultiviewViewModel::sortByName(std::vector<Tile>& list)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps cameras with equal names in discovery order, so the sort itself never
    // swaps their tiles or number keys.
    std::stable_sort(list.begin(), list.end(), [&](const Tile& a, const Tile& b) {
        return collator.compare(QString::fromStdString(a.name), QString::fromStdString(b.name)) < 0;
    });
}

QCoro::Task<void> MultiviewViewModel::refreshDevices()
{
    QPointer<MultiviewViewModel> self(this);
    if (!productionManager_)
        co_return;
    // A failed discovery returns early and leaves the previous tiles and feeds as they were.
    const auto discovered = co_await productionManager_->deviceManager()->discoverDevices(false);
    if (!self || !discovered)
        co_return;
    std::vector<Tile> list;
    for (const auto& camera : discovered->cameras)
        list.push_back({camera.id, camera.deviceID, camera.displayName});
    sortByName(list);
    // The new tiles must be in place first, because releaseFeedsWithoutTiles() compares the feeds
    // against them.
    tiles = std::move(list);
    releaseFeedsWithoutTiles();
}

void MultiviewViewModel::releaseFeedsWithoutTiles()
{
    // Works on a copy and publishes it at most once, so observers never see a half-pruned map.
    auto kept = feeds.get();
    std::vector<std::shared_ptr<devices::CameraFeed>> stopping;
    for (auto entry = kept.begin(); entry != kept.end();) {
        const bool hasTile = std::any_of(
            tiles->begin(), tiles->end(), [&](const Tile& tile) { return tile.deviceID == entry->first; });
        if (hasTile) {
            ++entry;
            continue;
        }
        // erase() returns 1 only for a feed this model started, so a feed found running is dropped
        // from the map but not stopped. Without a production manager the stopping list stays empty
        // and the loop at the end never uses the pointer.
        if (startedFeeds_.erase(entry->first) && productionManager_)
            stopping.push_back(entry->second);
        entry = kept.erase(entry);
    }
    // Entries are only ever removed here, so an equal size means nothing changed and observers
    // need no notification.
    if (kept.size() == feeds->size())
        return;
    feeds = std::move(kept);
    for (auto& feed : stopping)
        QCoro::connect(productionManager_->cameraFeedManager().stopFeed(feed), this, [] {});
}

QCoro::Task<void> MultiviewViewModel::setOpen(bool open)
{
    // Published before any feed starts, so observers see the multiview open without waiting for
    // the cameras.
    isOpen = open;
    if (open)
        co_await startThumbnailFeedsIfNeeded();
}

QCoro::Task<void> MultiviewViewModel::toggleOpen()
{
    co_await setOpen(!isOpen.get());
}

void MultiviewViewModel::popOut(QWidget* drawer)
{
    if (!productionManager_ || !drawer)
        return;
    QPointer<MultiviewViewModel> self(this);
    MultiviewWindowController::shared().show(drawer, [self] {
        if (self)
            self->isPoppedOut = false;
    });
    // Set after show(), so a close callback that runs during that call cannot leave the flag
    // false.
    isPoppedOut = true;
}

void MultiviewViewModel::closePopOut()
{
    MultiviewWindowController::shared().close();
    isPoppedOut = false;
}

QPixmap MultiviewViewModel::imageForTile(const Tile& tile) const
{
    const auto shown = feed(tile);
    return shown ? shown->previewPixmap.get() : QPixmap();
}

std::shared_ptr<devices::CameraFeed> MultiviewViewModel::feed(const Tile& tile) const
{
    const auto found = feeds->find(tile.deviceID);
    return found == feeds->end() ? nullptr : found->second;
}

bool MultiviewViewModel::isProgram(const Tile& tile) const
{
    return productionManager_ && productionManager_->selectedProgramCameraID.get() == tile.deviceID;
}

// A tile counts as preview either by the selected camera ID or because the preview bus holds a
// camera source with a feed of the same device.
bool MultiviewViewModel::isPreview(const Tile& tile) const
{
    if (!productionManager_)
        return false;
    if (productionManager_->selectedPreviewCameraID.get() == tile.deviceID)
        return true;
    const auto* camera = productionManager_->previewProgramManager().previewSource->asCamera();
    return camera && camera->feed && camera->feed->device().deviceID == tile.deviceID;
}

std::shared_ptr<devices::CameraFeed> MultiviewViewModel::activeFeed(const std::string& deviceID) const
{
    if (!productionManager_)
        return nullptr;
    for (const auto& each : productionManager_->cameraFeedManager().activeFeeds.get())
        if (each && each->deviceInfo.deviceID == deviceID)
            return each;
    return nullptr;
}

void MultiviewViewModel::storeFeed(const std::string& deviceID, std::shared_ptr<devices::CameraFeed> feed)
{
    // The map is changed in a copy and assigned back, so that the change goes through the
    // published property. An existing entry for the device is replaced.
    auto map = feeds.get();
    map[deviceID] = std::move(feed);
    feeds = std::move(map);
}

QCoro::Task<void> MultiviewViewModel::startThumbnailFeedsIfNeeded()
{
    QPointer<MultiviewViewModel> self(this);
    // A copy, because a refresh may replace the tiles while a feed is being started. Feeds start
    // one after another, and a camera that yields none does not hold up the rest.
    const std::vector<Tile> shown = tiles.get();
    for (const Tile& tile : shown) {
        if (!self || !productionManager_)
            co_return;
        if (!feeds->contains(tile.deviceID))
            co_await ensureFeed(tile.deviceID);
    }
}

// Tries the cheapest source first: the stored feed, then one already running elsewhere, then a
// newly started one. The ID is taken by value so that it outlives the caller's argument across
// suspensions.
QCoro::Task<std::shared_ptr<devices::CameraFeed>> MultiviewViewModel::ensureFeed(std::string deviceID)
{
    QPointer<MultiviewViewModel> self(this);
    if (const auto found = feeds->find(deviceID); found != feeds->end())
        co_return found->second;
    if (!productionManager_)
        co_return std::shared_ptr<devices::CameraFeed>();
    if (auto running = activeFeed(deviceID)) {
        // Stored without an entry in startedFeeds_, which is what later keeps this model from
        // stopping it.
        storeFeed(deviceID, running);
        co_return running;
    }
    // A local guarded pointer, so the production manager can be tested after a suspension without
    // reading a member of a model that may be gone.
    const QPointer<production::UnifiedProductionManager> production = productionManager_;
    const auto camera = co_await production->deviceManager()->getCameraDevice(deviceID);
    if (!self || !production || !camera)
        co_return std::shared_ptr<devices::CameraFeed>();
    auto started = co_await production->cameraFeedManager().startFeed(*camera);
    if (!self || !started)
        co_return std::shared_ptr<devices::CameraFeed>();
    // Another gesture may have stored one meanwhile; the feed manager hands out one feed per camera.
    if (!feeds->contains(deviceID))
        startedFeeds_.insert(deviceID);
    storeFeed(deviceID, started);
    co_return started;
}

QCoro::Task<std::shared_ptr<devices::CameraFeed>> MultiviewViewModel::findFeed(std::string deviceID)
{
    QPointer<MultiviewViewModel> self(this);
    if (!productionManager_)
        co_return std::shared_ptr<devices::CameraFeed>();
    auto shown = co_await ensureFeed(deviceID);
    if (shown || !self || !productionManager_)
        co_return shown;
    // The result is tested only for success; the second ensureFeed() looks the camera up again,
    // and the tiles stay as they are.
    const auto rediscovered = co_await productionManager_->deviceManager()->discoverDevices(true);
    if (!self || !productionManager_ || !rediscovered)
        co_return std::shared_ptr<devices::CameraFeed>();
    co_return co_await ensureFeed(deviceID);
}

QCoro::Task<void> MultiviewViewModel::click(Tile tile)
{
    QPointer<MultiviewViewModel> self(this);
    const auto shown = co_await findFeed(tile.deviceID);
    if (self && productionManager_ && shown)
        co_await CameraSourceRouting::load(*productionManager_, shown);
}

QCoro::Task<void> MultiviewViewModel::doubleClick(Tile tile)
{
    QPointer<MultiviewViewModel> self(this);
    // The click is awaited first; a take issued at once would act on the preview as it was before
    // the camera was loaded.
    co_await click(std::move(tile));
    if (self)
        take();
}

QCoro::Task<void> MultiviewViewModel::optionClick(Tile tile)
{
    // Moving only the program camera loop left the bus on its old source, so program kept its old
    // picture while the multiview marked the new camera.
    QPointer<MultiviewViewModel> self(this);
    const auto shown = co_await findFeed(tile.deviceID);
    if (self && productionManager_ && shown)
        productionManager_->previewProgramManager().cutCameraToProgram(shown);
}

void MultiviewViewModel::take()
{
    if (productionManager_)
        productionManager_->previewProgramManager().take();
}

void MultiviewViewModel::dissolve()
{
    if (productionManager_)
        productionManager_->previewProgramManager().autoTransition();
}

QCoro::Task<void> MultiviewViewModel::hotkeySelect(int index)
{
    // Key 3 selects tiles[2]. The size is cast to int so that zero and negative indexes compare as
    // signed numbers.
    if (index < 1 || index > int(tiles->size()))
        co_return;
    co_await click(tiles->at(std::size_t(index - 1)));
}

} // namespace tessaroy::views
