/*
 * Turns the pictures of a video file into BGRA textures and hands them on with their times. start
 * wires a new decoder to handlePicture, which drops pictures far from the audio clock, takes a
 * free texture from the ring, waits for a conversion slot and commits the conversion; its
 * completion frees the slot and calls onFrame. The decoder pointer and the count of running
 * conversions each have their own mutex, while the ring has none and relies on being used from the
 * decoder's thread alone.
 */
#include "Video/DecoderTexturePlayback.h"

#include <fmt/format.h>

#include <cmath>

namespace tessaroy::video {

std::shared_ptr<DecoderTexturePlayback> DecoderTexturePlayback::make(
    std::string path, std::shared_ptr<platform::Device> device)
{
    if (!device)
        return nullptr;
    auto commandQueue = device->makeCommandQueue();
    if (!commandQueue)
        return nullptr;
    // The constructor is private, so make_shared cannot reach it. The object has to live in a
    // shared_ptr, because the callbacks find it through weak_from_this.
    return std::shared_ptr<DecoderTexturePlayback>(
        new DecoderTexturePlayback(std::move(path), std::move(device), std::move(commandQueue)));
}

DecoderTexturePlayback::DecoderTexturePlayback(std::string path, std::shared_ptr<platform::Device> device,
    std::shared_ptr<platform::CommandQueue> commandQueue)
    : path_(std::move(path))
    , device_(std::move(device))
    , commandQueue_(std::move(commandQueue))
{
    // Without a converter the object still exists and can start, but handlePicture drops every
    // picture.
    if (auto converter = platform::NV12ToBGRAConverter::make(device_))
        converter_.emplace(std::move(*converter));
}

DecoderTexturePlayback::~DecoderTexturePlayback()
{
    stop();
}

// With the audio at 10.00 s, a picture at 9.97 or 10.02 passes, and one at 9.90 or 10.05 is
// dropped.
bool DecoderTexturePlayback::isWithinAudioWindow(double pictureSeconds, double audioSeconds)
{
    // A NaN on either side makes both comparisons false, so the picture passes.
    return !(pictureSeconds < audioSeconds - earlyToleranceSeconds
        || pictureSeconds > audioSeconds + lateToleranceSeconds);
}

void DecoderTexturePlayback::start()
{
    stop();
    auto decoder = VideoDecoder::make(path_);
    // The decoder is owned by this object and keeps these callbacks, so a strong reference in them
    // would form a cycle and neither would be freed. Once the last owner lets go, lock gives null
    // and late callbacks do nothing.
    const std::weak_ptr<DecoderTexturePlayback> weak = weak_from_this();
    decoder->onFrame = [weak](const platform::SharedPixelBuffer& buffer, platform::MediaTime time) {
        if (auto self = weak.lock())
            self->handlePicture(buffer, time);
    };
    decoder->onFinished = [weak] {
        if (auto self = weak.lock(); self && self->onFinished)
            self->onFinished();
    };
    decoder->onError = [weak](const VideoDecoderError& error) {
        if (auto self = weak.lock(); self && self->onError)
            self->onError(error);
    };
    {
        std::lock_guard lock(decoderMutex_);
        decoder_ = decoder;
    }
    decoder->start();
}

void DecoderTexturePlayback::stop()
{
    // Taken out under the lock but stopped outside it, so isPlaying and seek do not wait while the
    // decoder shuts down. A second stop finds nothing to do.
    std::shared_ptr<VideoDecoder> decoder;
    {
        std::lock_guard lock(decoderMutex_);
        decoder.swap(decoder_);
    }
    if (decoder)
        decoder->stop();
}

void DecoderTexturePlayback::seek(double seconds)
{
    std::lock_guard lock(decoderMutex_);
    if (decoder_)
        decoder_->seek(platform::MediaTime::fromSeconds(seconds, 600));
}

// Tells whether a decoder is held, which lasts until stop; reaching the end of the file does not
// clear it here.
bool DecoderTexturePlayback::isPlaying() const
{
    std::lock_guard lock(decoderMutex_);
    return bool(decoder_);
}

platform::SharedTexture DecoderTexturePlayback::takeRingTexture(int width, int height)
{
    // A new picture size replaces the whole ring; textures still held by consumers live on through
    // their own references. An empty ring is tried again with each picture.
    if (width != currentWidth_ || height != currentHeight_ || outputRing_.empty()) {
        currentWidth_ = width;
        currentHeight_ = height;
        outputRing_.clear();
        for (int i = 0; i < ringSize; ++i) {
            if (auto texture = converter_->makeOutputTexture(width, height))
                outputRing_.push_back(std::move(*texture));
        }
        ringIndex_ = 0;
    }
    if (outputRing_.empty())
        return nullptr;
    // Advance first, then use; skip what a consumer or a conversion still holds.
    for (std::size_t step = 1; step <= outputRing_.size(); ++step) {
        const std::size_t index = (ringIndex_ + step) % outputRing_.size();
        // A count of 1 means that only the ring holds the texture. With three textures, ringIndex_
        // 0 and texture 1 still shown, the search passes 1 and returns 2; ringIndex_ itself is
        // tried last.
        if (outputRing_[index].use_count() == 1) {
            ringIndex_ = index;
            return outputRing_[index];
        }
    }
    // With all textures held the ring grows one at a time up to maximumRingSize; after that the
    // picture is dropped.
    if (int(outputRing_.size()) >= maximumRingSize)
        return nullptr;
    auto texture = converter_->makeOutputTexture(width, height);
    if (!texture)
        return nullptr;
    outputRing_.push_back(*texture);
    ringIndex_ = outputRing_.size() - 1;
    return std::move(*texture);
}

void DecoderTexturePlayback::handlePicture(
    const platform::SharedPixelBuffer& buffer, platform::MediaTime time)
{
    if (!converter_ || !buffer)
        return;
    if (audioClockProvider) {
        // An empty answer from the clock lets the picture pass.
        if (const auto audio = audioClockProvider();
            audio && !isWithinAudioWindow(time.seconds(), audio->seconds()))
            return;
    }
    const platform::SharedTexture output = takeRingTexture(buffer->width(), buffer->height());
    if (!output)
        return;
    auto planes = platform::NV12ToBGRAConverter::planeTextures(buffer);
    if (!planes)
        return;
    {
        std::unique_lock lock(inFlightMutex_);
        // Blocks the decoder's thread until a completed conversion gives its slot back.
        inFlightFreed_.wait(lock, [&] { return inFlight_ < inFlightLimit; });
        ++inFlight_;
    }
    const platform::SharedCommandBuffer commandBuffer = commandQueue_->makeCommandBuffer();
    const std::weak_ptr<DecoderTexturePlayback> weak = weak_from_this();
    // Frees the slot whatever the status, so a failed conversion cannot use up the limit; delivery
    // below needs status completed.
    commandBuffer->addCompletedHandler([weak](const platform::CommandBuffer&) {
        if (auto self = weak.lock()) {
            {
                std::lock_guard lock(self->inFlightMutex_);
                --self->inFlight_;
            }
            self->inFlightFreed_.notify_one();
        }
    });
    // The stream's own range and matrix: decoders give video-range pictures as often as full-range ones.
    converter_->encode(*commandBuffer, planes->luma, planes->chroma, output,
        platform::ConvertParams::forPixelBuffer(*buffer));
    // Holding output here keeps its count above 1, so the ring cannot reuse the texture before it
    // has been delivered.
    commandBuffer->addCompletedHandler([weak, output, time](const platform::CommandBuffer& done) {
        auto self = weak.lock();
        if (self && self->onFrame && done.status() == platform::CommandBufferStatus::completed)
            self->onFrame(output, time);
    });
    (void)commandBuffer->commit();
}

} // namespace tessaroy::video
