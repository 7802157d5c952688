// The automatic director the switcher drives: builds the engines (subject registry, frame bus,
// tracker, audio analyzer, decision loop, PTZ scheduler, still follower) and owns them for its
// life. The engines live on the director's own worker "tessaroy.director", where detection runs;
// frames are handed to the frame bus from any thread and never wait for the analysis. The subjects
// the boxes are drawn for reach the state after each analysed frame; while it runs, the rest of the
// state is refreshed 0.2 s after the previous refresh ended; each decision is recorded there and
// posted on the main thread as aiEngineerSwitchRequest. Cameras are registered with the
// engines once per source id; a PTZ camera gets a VISCA driver, which is connected, and follows
// its source's primary subject while auto zoom is on, unless the operator stopped it. While the
// director runs each PTZ camera is asked where it points every ptzPollInterval: its link state and
// its position in the state are what it answered, and its failure is shown until it answers. While
// it is off an open link reads as not asked, whatever the camera last said.
// Made and destroyed on the main thread.
#pragma once

#include "Director/AIEngineerViewModel.h"
#include "Director/AudioAnalyzer.h"
#include "Director/Director.h"
#include "Director/FrameBus.h"
#include "Director/KenBurnsStillFollow.h"
#include "Director/SubjectRegistry.h"
#include "Director/TrackerEngine.h"
#include "PTZ/PTZScheduler.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/Subscription.h"
#include "Platform/Runtime/SerialExecutor.h"

#include <QObject>
#include <QSet>

#include <map>
#include <memory>
#include <mutex>

namespace tessaroy::director {

class DirectorViewModel final : public AIEngineerViewModel {
public:
    static constexpr std::chrono::milliseconds refreshInterval {200};
    static constexpr std::chrono::seconds ptzPollInterval {1};

    struct Environment {
        platform::Scheduler& timers;
        const platform::WallClock& clock;
        platform::NotificationCenter& notifications;
        std::unique_ptr<platform::PeopleAndFacesDetector> detector;
    };

    // The real clocks, the shared notification centre and the OpenCV detectors.
    DirectorViewModel();
    explicit DirectorViewModel(Environment environment);
    ~DirectorViewModel() override;

    QCoro::Task<void> start() override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> pause() override;
    QCoro::Task<void> resume() override;
    QCoro::Task<void> publishFrame(QString sourceID, platform::SharedPixelBuffer pixelBuffer,
        platform::MediaTime presentationTime, std::uint64_t hostTime) override;
    void publishAudio(QString sourceID, std::vector<float> monoSamples) override;
    QCoro::Task<void> setCurrentProgram(std::optional<QString> sourceID) override;

    QCoro::Task<void> addCamera(CameraConfig camera) override;
    QCoro::Task<void> removeCamera(QString sourceID) override;
    QCoro::Task<void> updateCameraConfig(CameraConfig camera) override;
    QCoro::Task<void> setPrimarySubject(std::optional<QUuid> subjectID) override;
    QCoro::Task<void> autoSelectPrimarySubject() override;

    QCoro::Task<ptz::PTZResult<void>> movePTZ(QString sourceID, PTZPosition position) override;
    QCoro::Task<ptz::PTZResult<void>> ptzGoHome(QString sourceID) override;
    QCoro::Task<ptz::PTZResult<void>> ptzGoToPreset(QString sourceID, int preset) override;
    QCoro::Task<void> startPTZFollow(QString sourceID, Subject subject) override;
    QCoro::Task<void> stopPTZFollow(QString sourceID) override;

    QCoro::Task<void> enableKenBurns(QString sourceID, KenBurnsStillFollow::MovementPattern pattern) override;
    QCoro::Task<void> disableKenBurns(QString sourceID) override;
    // Only while the director runs with still follow switched on in its settings.
    std::optional<QRectF> stillCropRect(const QString& sourceID) const override;

    QCoro::Task<void> updateSettings(AIEngineerSettings settings) override;
    QCoro::Task<void> forceSwitch(QString sourceID) override;

    // Executor side; for tests that read the engines' state.
    QCoro::Task<DirectorMetrics> directorMetrics();
    QCoro::Task<TrackerMetrics> trackerMetrics();
    ptz::PTZScheduler& ptzScheduler() { return ptz_; }
    // Frames published and dropped per source, for diagnostics; any thread.
    FrameBusStats frameBusStats() const { return frameBus_.stats(); }

private:
    class Delegate;

    QCoro::Task<> refreshLoop(platform::CancellationToken token);
    // One copy of the engines' state into `state`; false once the view model is gone.
    QCoro::Task<bool> refreshState();
    // Executor side: the registry's active subjects, for the main thread to put in
    // the state; while one hand-over waits there, a newer one only replaces what it will put.
    void handOverSubjects();
    QCoro::Task<> configureEngines(AIEngineerSettings settings);
    // Connects the camera and asks it where it points, in place of any inquiries already running.
    void followPTZ(std::shared_ptr<ptz::PTZDriver> driver);
    // Connects, then asks the camera for its position while the director runs, until `token` is
    // cancelled.
    QCoro::Task<> connectPTZ(std::shared_ptr<ptz::PTZDriver> driver, platform::CancellationToken token);
    // The camera's failure in the state's error line, until the camera answers or is removed.
    void showPTZFailure(const QString& sourceID, const ptz::PTZError& error);
    void clearPTZFailure(const QString& sourceID);
    // Assigns the link, and the connected flag that goes with it, only on a change.
    void showPTZLink(const QString& sourceID, PTZLink link);
    // Executor side, once per decision cycle: turns every PTZ camera whose source has a primary
    // subject towards it.
    QCoro::Task<> followPrimarySubjects();

    platform::Scheduler& timers_;
    platform::NotificationCenter& notifications_;
    SubjectRegistry registry_;
    FrameBus frameBus_;
    TrackerEngine tracker_;
    AudioAnalyzer audio_;
    Director director_;
    ptz::PTZScheduler ptz_;
    KenBurnsStillFollow kenBurns_;
    // Main thread; the decisions posted there and the coroutines awaiting an engine die with it.
    std::shared_ptr<QObject> lifetime_;
    std::shared_ptr<Delegate> delegate_;
    std::unique_ptr<platform::CancellationSource> refresh_;
    platform::Subscription settingsBinding_;
    // Main thread: the settings the director last took; `state.settings` goes back to them when it
    // refuses newer ones, so the panels show what the director works with.
    AIEngineerSettings settingsInForce_;
    QSet<QString> registeredSources_;
    // Main thread: the position inquiries of each registered PTZ camera while the director runs.
    std::map<QString, std::unique_ptr<platform::CancellationSource>> ptzPolls_;
    // Main thread: the failure message last shown for each PTZ camera.
    QHash<QString, QString> ptzFailures_;
    // Executor side: the automatic follow leaves these alone.
    QSet<QString> followStoppedByOperator_;
    bool autoZoomEnabled_ = true;
    // Guards the subjects handed over and not yet put in the state.
    std::mutex handOverMutex_;
    std::optional<QList<Subject>> subjectsHandedOver_;
    // Main thread: the tracker's failed frames when its last failure was put in the state.
    std::uint64_t shownTrackerFailures_ = 0;
    // Made last and stopped first, in the destructor, so no job outlives the engines.
    std::unique_ptr<platform::SerialExecutor> executor_;
};

} // namespace tessaroy::director
