// The automatic director as the switcher and the director's panels see it: started, stopped and
// paused as one, told the sources it may switch between and the source on program, fed frames to
// analyse, its PTZ cameras moved and made to follow, its settings changed and a switch forced.
// What it sees and decides is mirrored into `state`. It asks for a switch by posting
// aiEngineerSwitchRequest with a DirectorDecision. DirectorViewModel implements it; owned (shared)
// by the switcher; main thread only.
#pragma once

#include "Director/AIEngineerState.h"
#include "Director/KenBurnsStillFollow.h"
#include "Director/Model/CameraConfig.h"
#include "PTZ/PTZError.h"

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/MediaTime.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

namespace tessaroy::director {

class AIEngineerViewModel {
public:
    virtual ~AIEngineerViewModel();

    // Nothing when already running.
    virtual QCoro::Task<void> start() = 0;
    virtual QCoro::Task<void> stop() = 0;
    // The director's decisions only.
    virtual QCoro::Task<void> pause() = 0;
    virtual QCoro::Task<void> resume() = 0;
    virtual QCoro::Task<void> publishFrame(QString sourceID, platform::SharedPixelBuffer pixelBuffer,
        platform::MediaTime presentationTime, std::uint64_t hostTime)
        = 0;
    // One block of a source's sound as mono samples, for its speech and loudness; any thread, never
    // waits. A source heard for the first time is analysed from then on.
    virtual void publishAudio(QString sourceID, std::vector<float> monoSamples) = 0;
    // What the switcher put on program, by a take, a manual switch or a director's request.
    virtual QCoro::Task<void> setCurrentProgram(std::optional<QString> sourceID) = 0;

    // A source is registered with the engines once, however often it is added.
    virtual QCoro::Task<void> addCamera(CameraConfig camera) = 0;
    virtual QCoro::Task<void> removeCamera(QString sourceID) = 0;
    // Replaces the listed configuration with the same id; the director takes it in any case.
    virtual QCoro::Task<void> updateCameraConfig(CameraConfig camera) = 0;

    virtual QCoro::Task<void> setPrimarySubject(std::optional<QUuid> subjectID) = 0;
    virtual QCoro::Task<void> autoSelectPrimarySubject() = 0;

    // notConnected without a driver for the source.
    virtual QCoro::Task<ptz::PTZResult<void>> movePTZ(QString sourceID, PTZPosition position) = 0;
    virtual QCoro::Task<ptz::PTZResult<void>> ptzGoHome(QString sourceID) = 0;
    virtual QCoro::Task<ptz::PTZResult<void>> ptzGoToPreset(QString sourceID, int preset) = 0;
    virtual QCoro::Task<void> startPTZFollow(QString sourceID, Subject subject) = 0;
    virtual QCoro::Task<void> stopPTZFollow(QString sourceID) = 0;

    virtual QCoro::Task<void> enableKenBurns(QString sourceID, KenBurnsStillFollow::MovementPattern pattern)
        = 0;
    virtual QCoro::Task<void> disableKenBurns(QString sourceID) = 0;
    // The part of a still source to show while still follow moves over it (normalised, origin
    // bottom left, possibly reaching past the picture's edges); none: the whole picture.
    virtual std::optional<QRectF> stillCropRect(const QString& sourceID) const;

    virtual QCoro::Task<void> updateSettings(AIEngineerSettings settings) = 0;
    // A decision with the reason manualOverride, taken like an automatic one.
    virtual QCoro::Task<void> forceSwitch(QString sourceID) = 0;

    // Read from the state.
    std::optional<CameraConfig> cameraConfig(const QString& sourceID) const;
    bool isCurrentProgram(const QString& sourceID) const;
    std::optional<ShotScore> shotScore(const QString& sourceID) const;
    QList<Subject> subjects(const QString& sourceID) const;

    AIEngineerState state;
};

} // namespace tessaroy::director
