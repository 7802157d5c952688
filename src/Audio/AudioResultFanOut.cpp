/*
 * Copies each result of a source to all its current readers, holding them weakly so that a reader
 * leaves by dropping its stream or having it finished. It has no lock of its own; the engine calls
 * it on its executor.
 */
#include "Audio/AudioResultFanOut.h"

#include <algorithm>

namespace tessaroy::audio {

AudioResultFanOut::Stream AudioResultFanOut::addReader()
{
    forgetGoneReaders();
    auto reader = std::make_shared<platform::Channel<AudioProcessingResult>>();
    readers_.push_back(reader);
    return reader;
}

void AudioResultFanOut::removeReader(const Stream& reader)
{
    if (!reader)
        return;
    // Finishing marks the stream, and that mark is what makes the next call erase it.
    reader->finish();
    forgetGoneReaders();
}

void AudioResultFanOut::send(const AudioProcessingResult& result)
{
    for (const auto& weakReader : readers_)
        if (const Stream reader = weakReader.lock())
            reader->send(result);
    forgetGoneReaders();
}

void AudioResultFanOut::finish()
{
    for (const auto& weakReader : readers_)
        if (const Stream reader = weakReader.lock())
            reader->finish();
    readers_.clear();
}

bool AudioResultFanOut::hasReaders()
{
    // Pruned first, so abandoned streams do not count.
    forgetGoneReaders();
    return !readers_.empty();
}

void AudioResultFanOut::forgetGoneReaders()
{
    std::erase_if(readers_, [](const auto& weakReader) {
        const Stream reader = weakReader.lock();
        return !reader || reader->isFinished();
    });
}

} // namespace tessaroy::audio
