/*
 * Copies a service's published values into its own through the main queue, and passes commands
 * straight on to the service.
 */
#include "Production/RecordingManager.h"

#include "Platform/Runtime/MainThread.h"

#include <QPointer>

namespace tessaroy::production {

RecordingManager::RecordingManager(RecordingServiceInterface& service)
    : service_(service)
{
    mirror(service_.isRecording, isRecording);
    mirror(service_.elapsed, elapsed);
    mirror(service_.outputURL, outputURL);
    mirror(service_.lastError, lastError);
    mirror(service_.isRecordActionAvailable, isRecordActionAvailable);
}

template<class T>
void RecordingManager::mirror(platform::Published<T>& source, platform::Published<T>& target)
{
    // Every value, the current one first, lands one main-queue turn later and only while this lives.
    auto deliver = [this, &target](const T& value) {
        // The value is captured by copy, so two quick changes arrive as two deliveries in order,
        // not as the latest one twice.
        platform::MainThread::post(this, [&target, value] { target = value; });
    };
    // Even the first value is posted: with a service already recording, isRecording here reads
    // false until the main queue turns.
    deliver(source.get());
    subscriptions_ += source.didChange.connect(this, deliver);
}

void RecordingManager::startRecording()
{
    service_.startOrStop(RecordingContainer::mov);
}

void RecordingManager::stopRecording()
{
    service_.startOrStop(RecordingContainer::mov);
}

void RecordingManager::updateAvailability(bool isProgramActive)
{
    service_.updateAvailability(isProgramActive);
}

} // namespace tessaroy::production
