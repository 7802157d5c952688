// Lets playbacks that show the same source through the same effect state share one produced frame per
// display tick: for each (source key, host time) the first playback to ask gets the right to produce,
// and the others take what it publishes. Published frames are held weakly (the producer's latest texture
// keeps a frame alive while it is current), so the table never pins textures a ring wants back. Keys
// that no tick has asked for during `idleNanoseconds` of host time are dropped, since every chain edit
// makes a new key. `shared()` is the process-wide table; any thread, one lock, no calls out under it.
#pragma once

#include "Platform/Gfx/Texture.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tessaroy::video {

class MediaFrameRegistry {
public:
    struct Slot {
        bool produce = false;
        platform::SharedTexture shared;
    };

    static constexpr std::size_t defaultMaxFramesPerSource = 6;
    static constexpr std::uint64_t defaultIdleNanoseconds = 2'000'000'000;

    static MediaFrameRegistry& shared();

    explicit MediaFrameRegistry(std::size_t maxFramesPerSource = defaultMaxFramesPerSource,
        std::uint64_t idleNanoseconds = defaultIdleNanoseconds);

    Slot acquireFrameSlot(const std::string& sourceKey, std::uint64_t hostTime);
    // A null texture ends production without a frame (the slot is then cancelled).
    void publish(
        const std::string& sourceKey, std::uint64_t hostTime, const platform::SharedTexture& texture);
    void cancelProduction(const std::string& sourceKey, std::uint64_t hostTime);
    // A producer takes a texture back to rewrite it. True when the caller's reference is the only one:
    // then no later slot hands that texture out, so no reader ever sees it being written. False, and
    // nothing changes, while anyone else holds it.
    bool reclaim(const platform::SharedTexture& texture);

    std::size_t sourceCount() const;
    std::size_t frameCount(const std::string& sourceKey) const;

private:
    struct FrameEntry {
        bool producing = false;
        std::weak_ptr<platform::Texture> texture;
        std::uint64_t lastAccessHostTime = 0;
    };
    struct Source {
        std::map<std::uint64_t, FrameEntry> frames; // by host time
        std::uint64_t lastAskedHostTime = 0;
    };

    void pruneLocked(Source& source) const;
    void evictIdleLocked(std::uint64_t hostTime);

    const std::size_t maxFramesPerSource_;
    const std::uint64_t idleNanoseconds_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Source> table_;
    std::uint64_t newestHostTime_ = 0;
    std::uint64_t lastEvictionHostTime_ = 0;
};

} // namespace tessaroy::video
