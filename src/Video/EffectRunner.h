// Binds one switcher bus's current effect chain to the device, so a playback can encode whatever chain
// the bus has now onto its own command buffer, and tells one listener when the chain is replaced.
// Owned by the switcher (one per bus) and shared with the bus's playback. `setChain` and the listener
// belong to the owner's thread; `effectChain`, `encodeEffects` and `cacheSignature` may run on any
// thread: the chain is handed over whole, and a render reads one immutable snapshot of it.
#pragma once

#include "Effects/EffectChain.h"
#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace tessaroy::video {

class EffectRunner {
public:
    using ChainChanged = std::function<void(const effects::SharedEffectChain&)>;

    EffectRunner(std::shared_ptr<platform::Device> device, effects::SharedEffectChain chain);

    effects::SharedEffectChain effectChain() const { return chain_.load(); }
    // Calls the listener on every call, also with the same chain again; on the caller's thread.
    void setChain(effects::SharedEffectChain chain);

    // Only encodes. The input itself without a chain or when the chain applied nothing.
    platform::SharedTexture encodeEffects(
        const platform::SharedTexture& input, platform::CommandBuffer& commandBuffer) const;
    // "none" without a chain.
    std::string cacheSignature() const;

    void setOnChainChanged(ChainChanged listener);
    bool hasChainListener() const;

private:
    const std::shared_ptr<platform::Device> device_;
    std::atomic<effects::SharedEffectChain> chain_;
    mutable std::mutex listenerMutex_;
    ChainChanged onChainChanged_;
};

} // namespace tessaroy::video
