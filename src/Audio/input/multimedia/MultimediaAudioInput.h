// The default audio input device of the system through Qt Multimedia, captured as 48 kHz float
// stereo (or the device's preferred format when it offers no such mode) and cut into blocks of
// 1024 frames. Lives on the thread that starts it, which must run an event loop; blocks are
// delivered there.
#pragma once

#include "Audio/input/AudioInput.h"
#include "Platform/Time/HostClock.h"

#include <QAudioFormat>
#include <QByteArray>

#include <memory>

class QAudioSource;
class QIODevice;

namespace tessaroy::audio {

class MultimediaAudioInput final : public AudioInput {
public:
    static constexpr int blockFrameCount = 1024;

    explicit MultimediaAudioInput(const platform::HostClock& clock);
    ~MultimediaAudioInput() override;

    std::expected<void, AudioProcessingError> start(BlockHandler handler) override;
    void stop() override;

private:
    void readAvailable();

    const platform::HostClock& clock_;
    std::unique_ptr<QAudioSource> source_;
    QIODevice* device_ = nullptr;
    QAudioFormat format_;
    BlockHandler handler_;
    QByteArray pending_;
};

} // namespace tessaroy::audio
