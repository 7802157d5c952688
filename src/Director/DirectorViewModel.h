// The automatic director the switcher drives: builds the engines (subject registry, frame bus,
// tracker, audio analyzer, decision loop, PTZ scheduler) and owns them for its life. The engines
// live on the director's own worker "tessaroy.director", where detection runs; frames are handed
// to the frame bus from any thread and never wait for the analysis. Each decision is posted on
// the main thread as aiEngineerSwitchRequest. Cameras are registered once per source id; a PTZ
// camera gets a VISCA driver, which is connected, and follows its source's primary subject.
// Made and destroyed on the main thread.
#pragma once

#include "Director/AIEngineerViewModel.h"
#include "Director/AudioAnalyzer.h"
#include "Director/Director.h"
#include "Director/FrameBus.h"
#include "Director/SubjectRegistry.h"
#include "Director/TrackerEngine.h"
#include "PTZ/PTZScheduler.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Runtime/SerialExecutor.h"

#include <QObject>
#include <QSet>

#include <memory>
#include <vector>

namespace tessaroy::director {

class DirectorViewModel final : public AIEngineerViewModel {
public:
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
    QCoro::Task<void> addCamera(CameraConfig camera) override;
    QCoro::Task<void> publishFrame(QString sourceID, platform::SharedPixelBuffer pixelBuffer,
        platform::MediaTime presentationTime, std::uint64_t hostTime) override;

    // Executor side; for tests that read the engines' state.
    QCoro::Task<DirectorMetrics> directorMetrics();
    QCoro::Task<TrackerMetrics> trackerMetrics();
    ptz::PTZScheduler& ptzScheduler() { return ptz_; }

private:
    class Delegate;

    // Turns every PTZ camera whose source has a primary subject towards it.
    QCoro::Task<> followPrimarySubjects();

    platform::NotificationCenter& notifications_;
    SubjectRegistry registry_;
    FrameBus frameBus_;
    TrackerEngine tracker_;
    AudioAnalyzer audio_;
    Director director_;
    ptz::PTZScheduler ptz_;
    // Main thread; the decisions posted there die with it.
    std::unique_ptr<QObject> mainThreadContext_;
    std::shared_ptr<Delegate> delegate_;
    QSet<QString> registeredSources_;
    std::vector<std::shared_ptr<ptz::PTZDriver>> ptzDrivers_;
    // Made last and stopped first, in the destructor, so no job outlives the engines.
    std::unique_ptr<platform::SerialExecutor> executor_;
};

} // namespace tessaroy::director
