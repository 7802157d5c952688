// Where the production manager hands the program while a recording runs: every program picture and
// every block of program sound, stamped on the one host clock, and at the start what kind of program
// was on air. Implemented by the recording side; its calls must return at once, since they come from
// the program tap's thread (pictures, sound) and the main thread (the source mode).
#pragma once

#include "Audio/AudioSampleBuffer.h"
#include "Production/CompositedFrame.h"
#include "Production/RecordingBridge.h"

#include <cstdint>
#include <memory>

namespace tessaroy::production {

// What was on program when the recording began: a camera or the virtual studio, or a media file.
enum class RecordingSourceMode { live, filePlayback };

class RecordingSink {
public:
    virtual ~RecordingSink() = default;

    virtual void setSourceMode(RecordingSourceMode mode) = 0;
    // Every tick's program picture, in order.
    virtual void appendVideo(const CompositedFrame& frame) = 0;
    virtual void appendAudio(const audio::AudioSampleBuffer& buffer) = 0;

    // The recording side's bridge to the same recorder, which the production makes and keeps but does
    // not feed; none from a sink that has no recorder behind it.
    virtual std::unique_ptr<RecordingBridge> makeRecordingBridge() { return nullptr; }
};

} // namespace tessaroy::production
