/*
 * Lets readers of one source share a single texture per host time. The first to ask for a time is
 * told to produce it and then calls `publish` or `cancelProduction`; later ones get the texture,
 * or null while there is none. Textures are held weakly, so they live only as long as someone else
 * keeps them. One mutex guards the table, and the methods ending in `Locked` expect it to be held.
 */
#include "Video/MediaFrameRegistry.h"

namespace tessaroy::video {

MediaFrameRegistry& MediaFrameRegistry::shared()
{
    static MediaFrameRegistry registry;
    return registry;
}

MediaFrameRegistry::MediaFrameRegistry(std::size_t maxFramesPerSource, std::uint64_t idleNanoseconds)
    : maxFramesPerSource_(maxFramesPerSource)
    , idleNanoseconds_(idleNanoseconds)
{
}

MediaFrameRegistry::Slot MediaFrameRegistry::acquireFrameSlot(
    const std::string& sourceKey, std::uint64_t hostTime)
{
    std::lock_guard lock(mutex_);
    // Sweeps before the lookup, since erasing afterwards could leave the reference below dangling.
    evictIdleLocked(hostTime);
    Source& source = table_[sourceKey];
    source.lastAskedHostTime = std::max(source.lastAskedHostTime, hostTime);
    // Pruned before the insertion: afterwards, a late request with the smallest time would lose
    // its own new entry while it is in use. A source can thus hold one frame over the limit until
    // the next prune.
    pruneLocked(source);
    auto [entry, inserted] = source.frames.try_emplace(hostTime);
    if (inserted) {
        entry->second.producing = true;
        entry->second.lastAccessHostTime = hostTime;
        return {true, nullptr};
    }
    // A frame whose texture is gone counts as nothing new for this tick, like a cancelled slot.
    return {false, entry->second.texture.lock()};
}

void MediaFrameRegistry::publish(
    const std::string& sourceKey, std::uint64_t hostTime, const platform::SharedTexture& texture)
{
    std::lock_guard lock(mutex_);
    // A source swept out during production is not brought back.
    const auto found = table_.find(sourceKey);
    if (found == table_.end())
        return;
    // Puts the entry back if it was pruned while its texture was being made.
    FrameEntry& entry = found->second.frames[hostTime];
    entry.producing = false;
    if (texture)
        entry.texture = texture;
    entry.lastAccessHostTime = hostTime;
    pruneLocked(found->second);
}

void MediaFrameRegistry::cancelProduction(const std::string& sourceKey, std::uint64_t hostTime)
{
    std::lock_guard lock(mutex_);
    const auto found = table_.find(sourceKey);
    if (found == table_.end())
        return;
    // The entry stays, so the same time is not offered for production again while it is kept.
    const auto frame = found->second.frames.find(hostTime);
    if (frame != found->second.frames.end())
        frame->second.producing = false;
}

bool MediaFrameRegistry::reclaim(const platform::SharedTexture& texture)
{
    std::lock_guard lock(mutex_);
    // Under the lock that slots revive frames with, so no reader can appear between check and removal.
    if (!texture || texture.use_count() != 1)
        return false;
    // Neither pointer ordering before the other means the same owner, which is compared without
    // taking a reference. Clearing every match keeps slots from giving out the texture again until
    // it is republished.
    for (auto& [key, source] : table_)
        for (auto& [hostTime, entry] : source.frames)
            if (!entry.texture.owner_before(texture) && !texture.owner_before(entry.texture))
                entry.texture.reset();
    return true;
}

std::size_t MediaFrameRegistry::sourceCount() const
{
    std::lock_guard lock(mutex_);
    return table_.size();
}

std::size_t MediaFrameRegistry::frameCount(const std::string& sourceKey) const
{
    std::lock_guard lock(mutex_);
    const auto found = table_.find(sourceKey);
    // Entries without a live texture count too.
    return found == table_.end() ? 0 : found->second.frames.size();
}

void MediaFrameRegistry::pruneLocked(Source& source) const
{
    // The smallest host times go first, whatever order they came in.
    while (source.frames.size() > maxFramesPerSource_)
        source.frames.erase(source.frames.begin());
}

void MediaFrameRegistry::evictIdleLocked(std::uint64_t hostTime)
{
    newestHostTime_ = std::max(newestHostTime_, hostTime);
    // A sweep at most every quarter of the idle time keeps the per-tick cost flat.
    if (newestHostTime_ < lastEvictionHostTime_ + idleNanoseconds_ / 4)
        return;
    lastEvictionHostTime_ = newestHostTime_;
    // With an idle time of 8 s, sweeps come at least 2 s apart, so under steady ticks a source
    // goes roughly 8 to 10 s after its last request.
    std::erase_if(table_, [&](const auto& entry) {
        return entry.second.lastAskedHostTime + idleNanoseconds_ < newestHostTime_;
    });
}

} // namespace tessaroy::video
