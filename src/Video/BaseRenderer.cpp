/*
 * Draws a frame by fetching the newest picture, converting it if it changed, and recording the
 * drawing and blur on the same command buffer. The decoder's callback and newestPicture meet in
 * DecodedPicture, under its mutex. lastPixelBuffer_ and cachedTexture_ remember the last
 * conversion, so a frame without a new picture reuses that texture.
 */
#include "Video/BaseRenderer.h"

#include "Platform/Gfx/ConvertParams.h"
#include "Platform/Log/Console.h"
#include "Video/LetterboxDraw.h"

#include <opencv2/imgproc.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tessaroy::video {

using platform::GfxError;
using platform::SharedPixelBuffer;
using platform::SharedTexture;

namespace {

// The blur pipelines work on the drawn frame; strength grows with the amount.
std::expected<void, GfxError> blurDrawable(
    platform::Texture& drawable, std::string_view pipeline, BlurParams params)
{
    if (pipeline == "passthrough" || params.x == 0)
        return {};
    // Wraps the drawable's own memory without copying, so the blur changes the frame in place. The
    // row stride is passed because rows may be padded.
    cv::Mat pixels(
        drawable.height(), drawable.width(), CV_8UC4, drawable.mutableBytes(), drawable.bytesPerRow());
    const float amount = std::clamp(params.y, 0.0f, 1.0f);
    if (pipeline == "boxblur") {
        // The radius runs from 1 to 31, and doubling it plus one keeps the kernel odd. An amount
        // of 0.2 gives radius 7 and a kernel of 15 by 15.
        const int radius = 1 + int(std::lround(amount * 30));
        cv::blur(pixels, pixels, cv::Size(2 * radius + 1, 2 * radius + 1));
    } else {
        // With a size of zero OpenCV derives the kernel from sigma, which runs from 1 to 21; an
        // amount of 0.5 gives 11.
        cv::GaussianBlur(pixels, pixels, cv::Size(0, 0), 1.0 + amount * 20.0);
    }
    return {};
}

} // namespace

std::unique_ptr<BaseRenderer> BaseRenderer::make(
    std::shared_ptr<platform::Device> device, bool blurEnabled, float blurAmount)
{
    if (!device)
        return nullptr;
    auto commandQueue = device->makeCommandQueue();
    auto converter = platform::NV12ToBGRAConverter::make(device);
    if (!commandQueue || !converter)
        return nullptr;
    commandQueue->setLabel("BaseRenderer");
    return std::unique_ptr<BaseRenderer>(new BaseRenderer(
        std::move(device), std::move(commandQueue), std::move(*converter), blurEnabled, blurAmount));
}

// The device is copied into device_ first and moved into the texture pool later. That relies on
// device_ being declared before convertedTextures_, as members are initialised in order of
// declaration.
BaseRenderer::BaseRenderer(std::shared_ptr<platform::Device> device,
    std::shared_ptr<platform::CommandQueue> commandQueue, platform::NV12ToBGRAConverter converter,
    bool blurEnabled, float blurAmount)
    : device_(device)
    , commandQueue_(std::move(commandQueue))
    , nv12Converter_(std::move(converter))
    , convertedTextures_(std::move(device))
    , blurEnabled_(blurEnabled)
    , blurAmount_(blurAmount)
    , decoded_(std::make_shared<DecodedPicture>())
    , inFlight_(std::make_shared<FramesInFlight>(maximumFramesInFlight))
{
}

BaseRenderer::~BaseRenderer()
{
    if (vtDecoder_)
        vtDecoder_->stop();
}

std::string_view BaseRenderer::pipelineNameFor(bool blurEnabled, float blurAmount)
{
    // Written as a negated comparison so that NaN also ends in passthrough.
    if (!blurEnabled || !(blurAmount >= 0.01f))
        return "passthrough";
    return blurAmount < 0.3f ? "boxblur" : "blur";
}

// The amount is passed on as it is; blurDrawable does the clamping to 0 to 1.
BlurParams BaseRenderer::blurParamsFor(bool blurEnabled, float blurAmount)
{
    return {blurEnabled ? 1.0f : 0.0f, blurAmount};
}

void BaseRenderer::loadVideo(const std::string& path)
{
    player_ = std::make_unique<platform::MediaPlayer>(path);
    player_->play();
}

void BaseRenderer::loadVideoUsingVT(const std::string& path)
{
    // From here on newestPicture reads the decoder's slot and no longer asks the player.
    useVTDecode_ = true;
    if (vtDecoder_)
        vtDecoder_->stop();
    vtDecoder_ = VideoDecoder::make(path);
    // Holds the slot weakly, so a picture arriving after the renderer is gone is dropped. The
    // callbacks are set before start, so no early picture is missed.
    vtDecoder_->onFrame = [decoded = std::weak_ptr<DecodedPicture>(decoded_)](
                              const SharedPixelBuffer& picture, platform::MediaTime) {
        if (auto target = decoded.lock()) {
            std::lock_guard lock(target->mutex);
            target->lastDecodedPixelBuffer = picture;
        }
    };
    vtDecoder_->onError = [](const VideoDecoderError& error) {
        platform::console(fmt::format("VT decode error: {}", error.description()));
    };
    vtDecoder_->onFinished = [] { platform::console(std::string_view("VT decode finished")); };
    vtDecoder_->start();
}

// The player path gives a picture only when a new one is due and null otherwise. The decoder path
// returns the same picture again until the next arrives, which is why sourceTexture compares it
// with the last one.
SharedPixelBuffer BaseRenderer::newestPicture()
{
    if (useVTDecode_) {
        std::lock_guard lock(decoded_->mutex);
        return decoded_->lastDecodedPixelBuffer;
    }
    if (!player_)
        return nullptr;
    const auto& output = player_->videoOutput();
    const platform::MediaTime itemTime = player_->currentTime();
    if (!output || !output->hasNewPixelBuffer(itemTime))
        return nullptr;
    return output->copyPixelBuffer(itemTime).buffer;
}

// Null until a first picture has been converted.
SharedTexture BaseRenderer::sourceTexture(platform::CommandBuffer& commandBuffer)
{
    const SharedPixelBuffer picture = newestPicture();
    // An unchanged picture, a paused player or a resized view keep the picture already converted.
    if (!picture || picture == lastPixelBuffer_)
        return cachedTexture_;
    auto planes = platform::NV12ToBGRAConverter::planeTextures(picture);
    // Textures still read by frames in flight are not handed out again.
    SharedTexture output
        = convertedTextures_.acquire(picture->width(), picture->height(), platform::PixelFormat::bgra8Unorm);
    // lastPixelBuffer_ stays unchanged on failure, so a picture still in the decoder's slot is
    // tried again at the next draw.
    if (!planes || !output)
        return cachedTexture_;
    nv12Converter_.encode(commandBuffer, planes->luma, planes->chroma, output,
        platform::ConvertParams::forPixelBuffer(*picture));
    // Holding on to the picture also keeps its address from being reused, so the pointer
    // comparison above cannot mistake a new picture for this one.
    lastPixelBuffer_ = picture;
    cachedTexture_ = output;
    return output;
}

void BaseRenderer::draw(const std::shared_ptr<DrawableLayer>& layer)
{
    auto frame = layer ? inFlight_->beginFrame(*layer, *commandQueue_, "BaseRenderer") : std::nullopt;
    if (!frame)
        return;
    // The conversion is recorded before the drawing that reads its result, on the same command
    // buffer.
    const SharedTexture source = sourceTexture(*frame->commandBuffer);
    const std::string_view pipeline = pipelineNameFor(blurEnabled_, blurAmount_);
    const BlurParams params = blurParamsFor(blurEnabled_, blurAmount_);
    // Source and drawable are captured as shared pointers and the blur settings by value, so the
    // work does not depend on later setter calls.
    frame->commandBuffer->encode(
        [source, drawable = frame->drawable, pipeline, params]() -> std::expected<void, GfxError> {
            // Full view: the picture is stretched over the whole drawable.
            const QRect whole(0, 0, drawable->width(), drawable->height());
            // Without a source the target rectangle is empty and the blur is skipped.
            if (auto drawn = drawLetterboxed(source.get(), *drawable, source ? whole : QRect()); !drawn)
                return drawn;
            return source ? blurDrawable(*drawable, pipeline, params) : std::expected<void, GfxError> {};
        });
    // A buffer made just now cannot have been committed before.
    (void)frame->commandBuffer->commit();
}

} // namespace tessaroy::video
