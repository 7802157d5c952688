// What the main window's output controls use of the live stream: whether it publishes, which
// sound goes out with it, the A/V offset it reports, its state and figures, and start and stop.
// The streaming view model implements it, one per production, made by the production's streaming
// hook (a production built without one gives the window a stand-in that refuses to start). The
// stream key passes through `start` only: implementations never log it, store it or put it in a
// process argument.
// Main thread only; owned with the production.
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Runtime/Task.h"

#include <QString>

#include <array>
#include <expected>

namespace tessaroy::production {

class LayerStackManager;
class PreviewProgramManager;
class UnifiedProductionManager;

class StreamingViewModelInterface : public platform::ObservableObject {
public:
    enum class AudioSource { microphone, program, none, micAndProgram };
    static constexpr std::array<AudioSource, 4> allAudioSources {
        AudioSource::microphone, AudioSource::program, AudioSource::none, AudioSource::micAndProgram};

    // "Microphone", "Program Audio", "None", "Mic + Program".
    static QString displayName(AudioSource source)
    {
        switch (source) {
        case AudioSource::microphone:
            return QStringLiteral("Microphone");
        case AudioSource::program:
            return QStringLiteral("Program Audio");
        case AudioSource::none:
            return QStringLiteral("None");
        case AudioSource::micAndProgram:
            break;
        }
        return QStringLiteral("Mic + Program");
    }

    platform::Published<bool> isPublishing {this, false};
    platform::Published<AudioSource> selectedAudioSource {this, AudioSource::microphone};
    // The program sound goes out at full volume with it, at 0.8 without.
    platform::Published<bool> includePiPAudioInProgram {this, false};
    // The levels of the last block of sound that went out, linear (full scale 1.0).
    platform::Published<float> programAudioRMS {this, 0.0f};
    platform::Published<float> programAudioPeak {this, 0.0f};
    // Positive: the video leads the sound.
    platform::Published<double> avSyncOffsetMs {this, 0.0};
    platform::Published<QString> statusMessage {this, QString()};
    // The live stream's figures in one line (rate, frames, drops when there are any,
    // reconnections); empty when idle.
    platform::Published<QString> statisticsText {this, QString()};

    // The window's switcher and layer stack; the stream reads neither, its picture being the
    // production's program.
    virtual void bindToProgramManager(PreviewProgramManager& manager) = 0;
    virtual void bindToLayerManager(LayerStackManager& manager) = 0;
    // The production whose program is streamed; held weakly.
    virtual void bindToProductionManager(UnifiedProductionManager& manager) = 0;

    // Connects to the server and publishes the key as a live stream; the error's text on failure.
    virtual QCoro::Task<std::expected<void, QString>> start(QString rtmpURL, QString streamKey) = 0;
    virtual QCoro::Task<void> stop() = 0;
    // Routes the selected sound again while publishing; nothing otherwise.
    virtual void applyAudioSourceChange() = 0;
};

} // namespace tessaroy::production
