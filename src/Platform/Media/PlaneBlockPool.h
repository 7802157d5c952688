// Recycles memory blocks of one size for the chroma planes a decoder interleaves, so steady playback
// allocates nothing. A block comes back when its last holder lets go, so a block still held (by a
// picture on screen or in flight) is never handed out again; past `maximumBlockCount` the pool refuses
// and the decoder skips the picture. Any thread; the pool may go away before its blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace tessaroy::platform {

class PlaneBlockPool : public std::enable_shared_from_this<PlaneBlockPool> {
public:
    static std::shared_ptr<PlaneBlockPool> make(std::size_t blockBytes, int maximumBlockCount);

    std::size_t blockBytes() const { return blockBytes_; }
    // Null when every block is held and the pool is at its maximum, or memory ran out.
    std::shared_ptr<std::uint8_t> take();

private:
    PlaneBlockPool(std::size_t blockBytes, int maximumBlockCount)
        : blockBytes_(blockBytes)
        , maximumBlockCount_(maximumBlockCount)
    {
    }

    const std::size_t blockBytes_;
    const int maximumBlockCount_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<std::uint8_t>> idle_;
    int blockCount_ = 0;
};

} // namespace tessaroy::platform
