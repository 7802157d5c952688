// The readers of one audio source's results: every reader gets its own FIFO stream of every block
// produced after it joined, so one source can feed several consumers (program audio, the recorder,
// the streamer) and a reader that leaves or drops its stream never ends another's. Owned by the
// audio engine and touched only on its executor; the streams it hands out may be read anywhere.
#pragma once

#include "Audio/AudioProcessingResult.h"
#include "Platform/Runtime/Channel.h"

#include <memory>
#include <vector>

namespace tessaroy::audio {

class AudioResultFanOut {
public:
    using Stream = std::shared_ptr<platform::Channel<AudioProcessingResult>>;

    Stream addReader();
    // Finishes that reader's stream; other readers keep theirs.
    void removeReader(const Stream& reader);
    // A reader that dropped or finished its stream is forgotten here.
    void send(const AudioProcessingResult& result);
    void finish();
    bool hasReaders();

private:
    void forgetGoneReaders();

    std::vector<std::weak_ptr<platform::Channel<AudioProcessingResult>>> readers_;
};

} // namespace tessaroy::audio
