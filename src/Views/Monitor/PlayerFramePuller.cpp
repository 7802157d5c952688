#include "Views/Monitor/PlayerFramePuller.h"

#include "Platform/Gfx/NV12ToBGRAConverter.h"
#include "Platform/Runtime/QueuedPost.h"
#include "Video/DisplayLinkClient.h"

#include <mutex>
#include <optional>

namespace tessaroy::views {

// The display clock's client. Its state is shared with the owner's thread only under `mutex_`, which a
// tick holds from start to end, so `detach` returning means no tick is running and none will do
// anything. The converter and its queue are used on the owner's thread only.
class PlayerFramePuller::Ticks final : public video::DisplayLinkClient,
                                       public std::enable_shared_from_this<Ticks> {
public:
    Ticks(std::shared_ptr<platform::MediaPlayerVideoOutput> output, QObject* receiver, FrameHandler handler,
        std::shared_ptr<platform::Device> device)
        : output_(std::move(output))
        , receiver_(receiver)
        , handler_(std::move(handler))
        , device_(std::move(device))
    {
        if (device_) {
            if (auto made = platform::NV12ToBGRAConverter::make(device_))
                converter_.emplace(std::move(*made));
            queue_ = device_->makeCommandQueue();
        }
    }

    void displayTick(std::uint64_t hostTime) override
    {
        std::lock_guard lock(mutex_);
        if (!output_)
            return;
        const platform::MediaTime itemTime = output_->itemTimeForHostTime(std::int64_t(hostTime));
        if (!output_->hasNewPixelBuffer(itemTime))
            return;
        platform::SharedPixelBuffer picture = output_->copyPixelBuffer(itemTime).buffer;
        if (!picture)
            return;
        if (pending_)
            ++coalesced_;
        pending_ = std::move(picture);
        if (handOverQueued_)
            return;
        handOverQueued_ = true;
        platform::postQueued(receiver_, [self = shared_from_this()] { self->handOver(); });
    }

    void detach()
    {
        std::lock_guard lock(mutex_);
        output_.reset();
        handler_ = nullptr;
        pending_.reset();
    }

    std::uint64_t coalesced() const
    {
        std::lock_guard lock(mutex_);
        return coalesced_;
    }

private:
    // On the owner's thread, which alone converts, so the display clock never waits for a conversion.
    void handOver()
    {
        platform::SharedPixelBuffer picture;
        FrameHandler handler;
        {
            std::lock_guard lock(mutex_);
            handOverQueued_ = false;
            std::swap(picture, pending_);
            handler = handler_;
        }
        if (!handler || !picture)
            return;
        const QImage image = convert(picture);
        if (!image.isNull())
            handler(image);
    }

    QImage convert(const platform::SharedPixelBuffer& buffer) const
    {
        if (!buffer || !converter_ || !queue_)
            return {};
        auto planes = platform::NV12ToBGRAConverter::planeTextures(buffer);
        auto target = converter_->makeOutputTexture(buffer->width(), buffer->height());
        if (!planes || !target)
            return {};
        const platform::SharedCommandBuffer commandBuffer = queue_->makeCommandBuffer();
        converter_->encode(*commandBuffer, std::move(planes->luma), std::move(planes->chroma), *target,
            platform::ConvertParams::forPixelBuffer(*buffer));
        if (!commandBuffer->commit())
            return {};
        commandBuffer->waitUntilCompleted();
        if (commandBuffer->status() != platform::CommandBufferStatus::completed)
            return {};
        // The image keeps its texture; each picture has a texture of its own.
        return (*target)->toImage();
    }

    mutable std::mutex mutex_;
    std::shared_ptr<platform::MediaPlayerVideoOutput> output_;
    QObject* const receiver_;
    FrameHandler handler_;
    platform::SharedPixelBuffer pending_;
    bool handOverQueued_ = false;
    std::uint64_t coalesced_ = 0;
    const std::shared_ptr<platform::Device> device_;
    std::optional<platform::NV12ToBGRAConverter> converter_;
    std::shared_ptr<platform::CommandQueue> queue_;
};

PlayerFramePuller::PlayerFramePuller(std::shared_ptr<platform::MediaPlayerVideoOutput> output,
    QObject* receiver, FrameHandler handler, video::DisplayLinkHub& displayLink,
    std::shared_ptr<platform::Device> device)
    : displayLink_(displayLink)
    , ticks_(std::make_shared<Ticks>(std::move(output), receiver, std::move(handler), std::move(device)))
{
    registration_ = displayLink_.registerClient(ticks_);
}

PlayerFramePuller::~PlayerFramePuller()
{
    stop();
}

void PlayerFramePuller::stop()
{
    if (!ticks_)
        return;
    displayLink_.unregisterClient(registration_);
    // A tick that the hub had already started finishes before this returns.
    ticks_->detach();
    ticks_.reset();
}

std::uint64_t PlayerFramePuller::coalescedFrames() const
{
    return ticks_ ? ticks_->coalesced() : 0;
}

} // namespace tessaroy::views
