#include "Platform/Runtime/CoroutineResumer.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <optional>
#include <thread>

using tessaroy::platform::CoroutineResumer;

// A reply can come after the thread that awaited it has ended (an executor closed while a camera was
// still answering): its resume is queued for nobody, and touches no freed memory (the address
// sanitizer build tells).
TEST(CoroutineResumer, AResumeAfterItsThreadEndedIsQueuedForNobody)
{
    std::optional<CoroutineResumer> resumer;
    std::thread([&] { resumer.emplace(); }).join();
    // A thread of the same kind after it, whose receiver may take the freed one's place.
    std::thread([] { CoroutineResumer {}; }).join();
    resumer->resume(std::noop_coroutine());
    EXPECT_FALSE(CoroutineResumer::hasQueuedResumes()) << "nothing is queued for this thread";
}
