/*
 * Passes pictures, sound and the source mode straight on to the recorder, counting pictures and
 * sound blocks on the way so that the log shows a sample of them.
 */
#include "Recording/ProgramFrameTap.h"

#include "Recording/ProgramRecordingBridge.h"

#include "Platform/Log/Console.h"
#include "Platform/Time/QtScheduler.h"

namespace tessaroy::recording {

ProgramFrameTap::ProgramFrameTap(ProgramRecorder& recorder)
    : recorder_(recorder)
{
}

void ProgramFrameTap::setSourceMode(production::RecordingSourceMode mode)
{
    recorder_.setSourceMode(mode);
}

void ProgramFrameTap::appendVideo(const production::CompositedFrame& frame)
{
    // The atomic increment gives each call its own number, so two threads cannot log the same one;
    // pictures 1, 150 and 300 are logged.
    const std::uint64_t count = ++videoFrameCount_;
    if (count == 1 || count % 150 == 0)
        platform::console(QStringLiteral("🎬 ProgramFrameTap: Forwarding video frame #%1").arg(count));
    recorder_.appendVideoPixelBuffer(
        frame.texture, frame.hostTimeNanoseconds, {frame.durationNanoseconds, frame.isRepeat});
}

void ProgramFrameTap::appendAudio(const audio::AudioSampleBuffer& buffer)
{
    const std::uint64_t count = ++audioFrameCount_;
    if (count == 1 || count % 500 == 0)
        platform::console(QStringLiteral("🎬 ProgramFrameTap: Forwarding audio frame #%1").arg(count));
    recorder_.appendAudioSampleBuffer(buffer);
}

std::unique_ptr<production::RecordingBridge> ProgramFrameTap::makeRecordingBridge()
{
    // The caller owns the bridge, which runs on the shared Qt scheduler.
    return std::make_unique<ProgramRecordingBridge>(platform::QtScheduler::shared());
}

} // namespace tessaroy::recording
