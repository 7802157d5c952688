// The state and switching of the multiview: one tile per camera the device manager knows, sorted by
// name, a live feed per tile once the multiview has been opened, and the switching gestures: a click
// loads the camera to preview (to program, as the program camera, under the gaming template), a double
// click also takes, an option-click (and "Load to Program") cuts the camera to program at once, bus and
// program camera together, the take and dissolve keys, and the number keys 1...n for the tiles in order.
// Feeds the multiview started itself are stopped when their camera leaves the tiles; feeds it found running
// stay with their owners.
//
// Made by the main window for its production manager, which it holds weakly (every operation does
// nothing once that is gone). Main thread only.
#pragma once

#include "Production/LoopTask.h"
#include "Production/UnifiedProductionManager.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Runtime/Task.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessaroy::views {

class MultiviewViewModel final : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    struct Tile {
        std::string id;
        std::string deviceID;
        std::string name;
        bool operator==(const Tile&) const = default;
    };

    explicit MultiviewViewModel(production::UnifiedProductionManager& productionManager);
    ~MultiviewViewModel() override;

    platform::Published<bool> isOpen {this, false};
    platform::Published<bool> isPoppedOut {this, false};
    platform::Published<double> drawerHeight {this, 180};
    platform::Published<std::vector<Tile>> tiles {this, {}};
    platform::Published<std::map<std::string, std::shared_ptr<devices::CameraFeed>>> feeds {this, {}};

    QCoro::Task<void> refreshDevices();
    // Opening starts a feed for every tile that has none; closing leaves the feeds running.
    QCoro::Task<void> setOpen(bool open);
    QCoro::Task<void> toggleOpen();
    // Shows `drawer` in the multiview window; closing that window clears `isPoppedOut`.
    void popOut(QWidget* drawer);
    void closePopOut();

    QPixmap imageForTile(const Tile& tile) const;
    std::shared_ptr<devices::CameraFeed> feed(const Tile& tile) const;
    bool isProgram(const Tile& tile) const;
    bool isPreview(const Tile& tile) const;

    QCoro::Task<void> click(Tile tile);
    QCoro::Task<void> doubleClick(Tile tile);
    QCoro::Task<void> optionClick(Tile tile);
    // The switcher's TAKE and AUTO.
    void take();
    void dissolve();
    // `index` counts from 1; outside 1...tiles the key does nothing.
    QCoro::Task<void> hotkeySelect(int index);

    // Sorted as the tiles are: by name, case-insensitively in the user's locale.
    static void sortByName(std::vector<Tile>& tiles);

private:
    QCoro::Task<void> startThumbnailFeedsIfNeeded();
    QCoro::Task<std::shared_ptr<devices::CameraFeed>> ensureFeed(std::string deviceID);
    // The tile's feed, after one forced discovery when it has none; none when even that finds no camera.
    QCoro::Task<std::shared_ptr<devices::CameraFeed>> findFeed(std::string deviceID);
    std::shared_ptr<devices::CameraFeed> activeFeed(const std::string& deviceID) const;
    void storeFeed(const std::string& deviceID, std::shared_ptr<devices::CameraFeed> feed);
    QCoro::Task<void> followDeviceChanges(platform::CancellationToken token);
    void releaseFeedsWithoutTiles();

    QPointer<production::UnifiedProductionManager> productionManager_;
    // Feeds this model started, by device: only these are stopped when their camera leaves.
    std::set<std::string> startedFeeds_;
    std::optional<production::LoopTask> deviceChangeTask_;
    std::optional<production::LoopTask> refreshTask_;
};

} // namespace tessaroy::views
