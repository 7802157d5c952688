// The recording sink the production manager feeds: hands every program picture and sound block to the
// recorder as it comes (the recorder only queues, so the tap's caller never waits) and tells it what
// kind of program was on air. Any thread; the bridge it makes is the production manager's, on the
// main thread.
#pragma once

#include "Recording/ProgramRecorder.h"

#include "Production/RecordingSink.h"

#include <atomic>
#include <cstdint>

namespace tessaroy::recording {

class ProgramFrameTap final : public production::RecordingSink {
public:
    explicit ProgramFrameTap(ProgramRecorder& recorder);

    void setSourceMode(production::RecordingSourceMode mode) override;
    void appendVideo(const production::CompositedFrame& frame) override;
    void appendAudio(const audio::AudioSampleBuffer& buffer) override;
    std::unique_ptr<production::RecordingBridge> makeRecordingBridge() override;

    ProgramRecorder& recorder() const { return recorder_; }
    std::uint64_t videoFrameCount() const { return videoFrameCount_; }
    std::uint64_t audioFrameCount() const { return audioFrameCount_; }

private:
    ProgramRecorder& recorder_;
    std::atomic<std::uint64_t> videoFrameCount_ = 0;
    std::atomic<std::uint64_t> audioFrameCount_ = 0;
};

} // namespace tessaroy::recording
