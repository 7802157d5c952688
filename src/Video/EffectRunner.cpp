/*
 * Holds a replaceable effect chain: renders load the current one and encode it onto their own
 * command buffer, while `setChain` swaps it and then notifies the listener.
 */
#include "Video/EffectRunner.h"

namespace tessaroy::video {

EffectRunner::EffectRunner(std::shared_ptr<platform::Device> device, effects::SharedEffectChain chain)
    : device_(std::move(device))
    , chain_(std::move(chain))
{
}

void EffectRunner::setChain(effects::SharedEffectChain chain)
{
    chain_.store(chain);
    // The new chain is stored before the listener hears of it. The listener is copied and called
    // outside the mutex, so it may replace itself without a deadlock.
    ChainChanged listener;
    {
        std::lock_guard lock(listenerMutex_);
        listener = onChainChanged_;
    }
    if (listener)
        listener(chain);
}

platform::SharedTexture EffectRunner::encodeEffects(
    const platform::SharedTexture& input, platform::CommandBuffer& commandBuffer) const
{
    // One load per call: a swap meanwhile affects the next frame only, and this pointer keeps the
    // chain alive.
    const effects::SharedEffectChain chain = chain_.load();
    if (!chain || !input)
        return input;
    platform::SharedTexture output = chain->apply(input, commandBuffer, *device_, nullptr);
    return output ? output : input;
}

std::string EffectRunner::cacheSignature() const
{
    const effects::SharedEffectChain chain = chain_.load();
    return chain ? chain->cacheSignature() : std::string("none");
}

void EffectRunner::setOnChainChanged(ChainChanged listener)
{
    std::lock_guard lock(listenerMutex_);
    onChainChanged_ = std::move(listener);
}

bool EffectRunner::hasChainListener() const
{
    std::lock_guard lock(listenerMutex_);
    return bool(onChainChanged_);
}

} // namespace tessaroy::video
