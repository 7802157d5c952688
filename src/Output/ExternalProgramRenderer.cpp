/*
 * Lets display ticks through at 30 a second at most, and only between start and stop. The clock
 * thread sees a stop through an atomic flag at its next tick.
 */
#include "Output/ExternalProgramRenderer.h"

#include "Platform/Log/Console.h"

namespace tessaroy::output {

ExternalProgramRenderer::ExternalProgramRenderer()
{
    gate_.setContentFPS(targetFramesPerSecond);
    gate_.setTargetFPS(targetFramesPerSecond);
    platform::console("🎬 ExternalProgramRenderer: Initialized with memory optimizations");
}

ExternalProgramRenderer::~ExternalProgramRenderer()
{
    platform::console("🧹 ExternalProgramRenderer: Starting cleanup");
    stop();
    platform::console("🧹 ExternalProgramRenderer: Cleanup completed");
}

void ExternalProgramRenderer::start()
{
    if (isRunning_.exchange(true))
        return;
    platform::console("🎬 ExternalProgramRenderer: Started");
}

void ExternalProgramRenderer::stop()
{
    isRunning_.store(false);
    platform::console("🎬 ExternalProgramRenderer: Stopped");
}

bool ExternalProgramRenderer::passes(std::uint64_t hostTimeNanoseconds)
{
    // The flag is tested first, so a tick while stopped neither moves the gate's grid nor adds to
    // the count.
    if (!isRunning_.load() || !gate_.pass(hostTimeNanoseconds))
        return false;
    frameCount_.fetch_add(1);
    return true;
}

} // namespace tessaroy::output
