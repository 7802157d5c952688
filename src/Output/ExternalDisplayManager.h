// Keeps the list of displays and runs the output window: a borderless window that fills one external
// display and shows the program compositor's picture placed by the output mapping. The list is read at
// construction, every 10 s and 0.5 s after the displays change. While the output is open, mapping
// changes reach the window at most once per 1/30 s, and the last one held back is delivered at the end
// of that interval; with the mapping switched off the output shows the program unmapped. The output
// shows what the program compositor draws, whatever the program source; a video or audio file on
// program is drawn at most 30 times a second (`ExternalProgramRenderer`). Removing the display that
// carries the output closes it and tells the user.
// Failures are told through `showErrorAlert` (title, message).
//
// Owned by the production's outputs; destroying it closes the output. Main thread only.
#pragma once

#include "Output/DisplayInfo.h"
#include "Output/DisplayProvider.h"
#include "Output/ExternalOutputRenderer.h"
#include "Output/OutputMapping.h"
#include "Output/OutputMappingManager.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Time/HostClock.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"
#include "Production/CompositedFrameMailbox.h"
#include "Video/DisplayTickSource.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::output {

class ExternalDisplayManager final : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    using ProgramReaderOpener = std::function<std::shared_ptr<production::CompositedFrameMailbox>()>;
    using TickSourceMaker = std::function<std::unique_ptr<video::DisplayTickSource>(const DisplayInfo&)>;
    using AlertPresenter = std::function<void(const QString& title, const QString& message)>;

    static constexpr std::chrono::seconds scanInterval {10};
    static constexpr std::chrono::milliseconds changeSettleDelay {500};
    static constexpr double updateThrottleIntervalSeconds = 1.0 / 30.0;
    static constexpr std::chrono::milliseconds pipRefreshInterval {50};

    struct Environment {
        DisplayProvider& displays;
        OutputMappingManager& mapping;
        platform::Scheduler& scheduler;
        const platform::HostClock& hostClock;
        platform::NotificationCenter& notifications = platform::NotificationCenter::shared();
        // Default: a display clock at the display's refresh rate.
        TickSourceMaker makeTicks = {};
    };

    explicit ExternalDisplayManager(Environment environment);
    ~ExternalDisplayManager() override;

    platform::Published<std::vector<DisplayInfo>> availableDisplays {this, {}};
    platform::Published<std::optional<DisplayInfo>> selectedDisplay {this, std::nullopt};
    platform::Published<bool> isFullScreenActive {this, false};
    platform::Published<QDateTime> lastScanTime {this, QDateTime::currentDateTimeUtc()};
    platform::Published<QString> displayConnectionStatus {this, QStringLiteral("Scanning...")};

    // The program picture comes from the production's program compositor.
    void setProductionManager(production::UnifiedProductionManager& production);
    void setProgramReaderOpener(ProgramReaderOpener opener);
    void setAlertPresenter(AlertPresenter presenter) { alert_ = std::move(presenter); }
    // Whether the program source is a video or audio file (told by the production manager's switcher).
    void setProgramIsMediaFile(bool isMediaFile);

    void startFullScreenOutput(const DisplayInfo& display);
    void stopFullScreenOutput();
    void refreshDisplays();
    // The active displays other than the main one, in list order.
    std::vector<DisplayInfo> getExternalDisplays() const;
    bool validateSelectedDisplay() const;
    // The open output's renderer, for its counters; null while closed.
    const ExternalOutputRenderer* renderer() const { return renderer_.get(); }

private:
    void scanForDisplays();
    void closeOutputOfRemovedDisplay();
    void subscribeToMappingChanges();
    void handleOutputMappingChange(const OutputMapping& mapping);
    void deliverHeldBackMapping();
    // What the output is drawn with: the mapping, or none while the mapping is switched off.
    void showMapping(const OutputMapping& mapping);
    void cleanup();
    void showErrorAlert(const QString& title, const QString& message);

    DisplayProvider& displays_;
    OutputMappingManager& mapping_;
    platform::Scheduler& scheduler_;
    const platform::HostClock& hostClock_;
    platform::NotificationCenter& notifications_;
    TickSourceMaker makeTicks_;
    ProgramReaderOpener openProgramReader_;
    AlertPresenter alert_;
    platform::Subscription programSourceSubscription_;
    platform::Subscription programLayersSubscription_;
    bool programIsMediaFile_ = false;
    std::optional<QString> programSourceLine_;

    platform::TimerHandle scanTimer_;
    platform::TimerHandle settleTimer_;
    platform::SubscriptionBag monitoring_;

    // The open output, released renderer first.
    std::unique_ptr<OutputSurface> surface_;
    std::unique_ptr<ExternalOutputRenderer> renderer_;
    platform::SubscriptionBag outputSubscriptions_;
    double lastUpdateSeconds_ = -1;
    std::optional<OutputMapping> heldBackMapping_;
    platform::TimerHandle trailingTimer_;
    platform::TimerHandle pipRefreshTimer_;
};

} // namespace tessaroy::output
