#include "Effects/ChromaKeyEffect.h"

#include "Effects/BuiltInEffectSupport.h"
#include "Effects/ChromaKeyKernel.h"
#include "Platform/Time/QtScheduler.h"

#include <QFileInfo>

#include <chrono>
#include <cmath>
#include <numbers>

namespace tessaroy::effects {

namespace {

// Extensions that take the video path. "heic" is a still-image format and goes to the image path.
const QStringList videoExtensions = {"mp4", "mov", "m4v", "avi", "mkv", "webm", "hevc"};

// Bound at texture index 2 when there is no background, so the kernel always finds a texture there.
platform::SharedTexture fallbackBackground()
{
    static const platform::SharedTexture texture = [] {
        platform::TextureDescriptor descriptor;
        descriptor.width = 1;
        descriptor.height = 1;
        auto made = platform::Texture::make(descriptor);
        if (!made)
            return platform::SharedTexture();
        const std::uint8_t texel[4] = {0xff, 0, 0, 0};
        (void)(*made)->replaceRegion({0, 0, 1, 1}, texel, 4);
        return *made;
    }();
    return texture;
}

} // namespace

ChromaKeyEffect::ChromaKeyEffect(platform::Scheduler& scheduler)
    : BaseVideoEffect(displayName, EffectCategory::keying, "person.crop.rectangle")
    , backgroundName(this)
    , backgroundPreview(this)
    , backgroundURL(this)
    , bgIsPlaying(this, false)
    , scheduler_(scheduler)
{
    parameters = BuiltInEffectSupport::parameterTable({
        {"keyR", "Key Red", 0, {0, 1}, 0.01f},
        {"keyG", "Key Green", 1, {0, 1}, 0.01f},
        {"keyB", "Key Blue", 0, {0, 1}, 0.01f},
        {"strength", "Similarity", 0.45f, {0, 1}, 0.005f},
        {"softness", "Blend", 0.22f, {0, 1}, 0.005f},
        {"balance", "Chroma Balance", 0.55f, {0, 1}, 0.01f},
        {"matteShift", "Matte Shrink/Grow (px)", 0, {-8, 8}, 1},
        {"edgeSoftness", "Edge Feather", 0.28f, {0, 1}, 0.01f},
        {"blackClip", "Black Clip", 0.04f, {0, 0.5f}, 0.005f},
        {"whiteClip", "White Clip", 0.97f, {0.5f, 1}, 0.005f},
        {"spillStrength", "Spill Strength", 0.7f, {0, 1}, 0.01f},
        {"spillDesat", "Spill Desaturation", 0.35f, {0, 1}, 0.01f},
        {"despillBias", "Despill Bias", 0.2f, {0, 1}, 0.01f},
        {"viewMatte", "View Matte", 0, {0, 1}, 1},
        {"bgScale", "BG Scale", 1, {0.1f, 4}, 0.01f},
        {"bgOffsetX", "BG Offset X", 0, {-1, 1}, 0.01f},
        {"bgOffsetY", "BG Offset Y", 0, {-1, 1}, 0.01f},
        {"bgRotation", "BG Rotation", 0, {-180, 180}, 1},
        {"bgLoop", "BG Loop", 1, {0, 1}, 1},
        {"lightWrap", "Light Wrap", 0.15f, {0, 1}, 0.01f},
        {"bgFillMode", "BG Fill Mode", 0, {0, 1}, 1},
    });
}

ChromaKeyEffect::~ChromaKeyEffect() = default;

platform::Scheduler& ChromaKeyEffect::defaultScheduler()
{
    return platform::QtScheduler::shared();
}

void ChromaKeyEffect::beginInteractive()
{
    // A new drag outlives the end that an earlier release scheduled.
    interactiveEnd_.cancel();
    isInteractive_ = true;
    objectWillChange.emit();
    publishRenderState();
}

void ChromaKeyEffect::endInteractive(double delaySeconds)
{
    const double seconds = std::isfinite(delaySeconds) ? std::max(delaySeconds, 0.0) : 0.0;
    const auto delay = std::chrono::nanoseconds(std::int64_t(seconds * 1e9));
    // The handle is the effect's own, so the callback never outlives it.
    interactiveEnd_ = scheduler_.scheduleOnce(delay, [this] {
        isInteractive_ = false;
        objectWillChange.emit();
        publishRenderState();
    });
}

bool ChromaKeyEffect::isVideoFile(const QUrl& file)
{
    return videoExtensions.contains(QFileInfo(file.path()).suffix().toLower());
}

std::expected<void, ChromaKeyBackgroundError> ChromaKeyEffect::setBackground(const QUrl& file)
{
    // Video backgrounds need a player this build does not yet wire in; say so instead of claiming play.
    if (isVideoFile(file))
        return std::unexpected(ChromaKeyBackgroundError::videoUnavailable);
    const QImage image(file.toLocalFile());
    auto set = setBackgroundImage(image);
    if (set)
        backgroundURL = file;
    return set;
}

std::expected<void, ChromaKeyBackgroundError> ChromaKeyEffect::setBackgroundImage(const QImage& image)
{
    if (image.isNull())
        return std::unexpected(ChromaKeyBackgroundError::unreadableImage);
    auto texture = platform::Texture::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    if (!texture)
        return std::unexpected(ChromaKeyBackgroundError::unreadableImage);
    backgroundTexture_ = *texture;
    backgroundName = QStringLiteral("Image");
    backgroundPreview = image;
    bgIsPlaying = false;
    objectWillChange.emit();
    publishRenderState();
    return {};
}

void ChromaKeyEffect::clearBackground()
{
    backgroundTexture_.reset();
    backgroundName = std::nullopt;
    backgroundURL = std::nullopt;
    backgroundPreview = QImage();
    bgIsPlaying = false;
    objectWillChange.emit();
    publishRenderState();
}

void ChromaKeyEffect::playBackgroundVideo()
{
    bgIsPlaying = true;
}

void ChromaKeyEffect::pauseBackgroundVideo()
{
    bgIsPlaying = false;
}

std::shared_ptr<const void> ChromaKeyEffect::renderAttachment() const
{
    return std::make_shared<const RenderAttachment>(RenderAttachment {backgroundTexture_, isInteractive_});
}

ChromaKeyUniforms ChromaKeyEffect::uniformsFor(const EffectRenderState& state, int width, int height)
{
    const auto attachment = state.attachmentAs<RenderAttachment>();
    const platform::SharedTexture background = attachment ? attachment->background : nullptr;
    ChromaKeyUniforms u;
    u.keyR = state.value("keyR", 0);
    u.keyG = state.value("keyG", 1);
    u.keyB = state.value("keyB", 0);
    u.strength = state.value("strength", 0.5f);
    u.softness = state.value("softness", 0.2f);
    u.balance = state.value("balance", 0.5f);
    u.matteShift = state.value("matteShift", 0);
    u.edgeSoftness = state.value("edgeSoftness", 0.3f);
    u.blackClip = state.value("blackClip", 0.05f);
    u.whiteClip = state.value("whiteClip", 0.95f);
    u.spillStrength = state.value("spillStrength", 0.7f);
    u.spillDesat = state.value("spillDesat", 0.4f);
    u.despillBias = state.value("despillBias", 0.2f);
    u.viewMatte = state.value("viewMatte", 0);
    u.width = float(width);
    u.height = float(height);
    u.padding = 0;
    u.bgScale = state.value("bgScale", 1);
    u.bgOffsetX = state.value("bgOffsetX", 0);
    u.bgOffsetY = state.value("bgOffsetY", 0);
    u.bgRotationRad = state.value("bgRotation", 0) * std::numbers::pi_v<float> / 180.0f;
    u.bgEnabled = background ? 1 : 0;
    u.interactive = attachment && attachment->interactive ? 1 : 0;
    u.lightWrap = state.value("lightWrap", 0);
    u.bgW = background ? float(background->width()) : 0;
    u.bgH = background ? float(background->height()) : 0;
    u.fillMode = state.value("bgFillMode", 0);
    u.outputMode = 0;
    return u;
}

platform::SharedTexture ChromaKeyEffect::encode(const EffectRenderState& state,
    const platform::SharedTexture& input, const platform::SharedTexture& output,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    if (!state.isEnabled || !input)
        return input;
    auto pipeline = device.makeComputePipeline(ChromaKeyKernel::kernelName);
    if (!pipeline)
        return input;
    platform::SharedTexture target = BuiltInEffectSupport::destination(*input, output, device);
    if (!target)
        return input;
    const ChromaKeyUniforms uniforms = uniformsFor(state, input->width(), input->height());
    const auto attachment = state.attachmentAs<RenderAttachment>();
    platform::KernelArguments arguments;
    arguments.setTexture(input, 0);
    arguments.setTexture(target, 1);
    arguments.setTexture(
        attachment && attachment->background ? attachment->background : fallbackBackground(), 2);
    arguments.setBytes(uniforms);
    commandBuffer.encode(*pipeline, std::move(arguments));
    return target;
}

} // namespace tessaroy::effects
