/*
 * Keeps the keyer's background and interactive state on the main thread and turns each render
 * state into one kernel call. Every background change follows the same path: build the new source,
 * swap the members, then publish a render state whose attachment carries texture, video frames and
 * flag. Encoding reads only that state, never the effect's members. A counter and a lifetime token
 * guard the asynchronous file read, so a result that arrives late is dropped before it touches the
 * effect.
 */
#include "Effects/ChromaKeyEffect.h"

#include "Effects/BuiltInEffectSupport.h"
#include "Effects/ChromaKeyKernel.h"
#include "Platform/Log/Console.h"
#include "Platform/Log/Logger.h"
#include "Platform/Media/MediaKind.h"
#include "Platform/Media/StillImageReader.h"
#include "Platform/Media/VideoPictureReader.h"
#include "Platform/Runtime/BlockingWork.h"
#include "Platform/Time/QtScheduler.h"

#include <QFileInfo>

#include <chrono>
#include <cmath>
#include <numbers>

namespace tessaroy::effects {

namespace {

const platform::Logger& log()
{
    static const platform::Logger logger("com.tessaroy", "ChromaKeyEffect");
    return logger;
}

// The background video's preview is its picture at this time.
constexpr platform::MediaTime previewTime {100'000'000, 1'000'000'000};

// Bound at texture index 2 when there is no background, so the kernel always finds a texture there.
platform::SharedTexture fallbackBackground()
{
    // Made once, on first use, and shared by all keyers; if making it fails, the null result is
    // kept too.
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
    // The player loops by itself, without a gap, whenever "bgLoop" is on at its end.
    loopFollower_ = parameters.didChange.connect([this](const EffectParameterTable&) {
        // This runs on any parameter change, with or without a video, hence the null check;
        // setBackgroundVideo sets the same flag for a new player.
        if (bgPlayer_)
            bgPlayer_->setLoops(loopWanted());
    });
}

ChromaKeyEffect::~ChromaKeyEffect()
{
    // The quiet teardown is used here so that observers of bgIsPlaying hear nothing from an effect
    // that is being destroyed.
    releaseBackgroundVideo();
}

platform::Scheduler& ChromaKeyEffect::defaultScheduler()
{
    return platform::QtScheduler::shared();
}

void ChromaKeyEffect::beginInteractive()
{
    // A new drag outlives the end that an earlier release scheduled.
    interactiveEnd_.cancel();
    // The flag changes before the state is published, because renderAttachment copies it.
    isInteractive_ = true;
    objectWillChange.emit();
    publishRenderState();
}

void ChromaKeyEffect::endInteractive(double delaySeconds)
{
    // NaN, infinity and negative delays become 0, since converting a non-finite value to an
    // integer is undefined. A delay of 0.2 gives 200,000,000 ns.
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
    // The shared extension table; a name it does not list takes the image path.
    return platform::mediaKindForExtension(QFileInfo(file.path()).suffix()) == platform::MediaKind::video;
}

QCoro::Task<std::expected<void, ChromaKeyBackgroundError>> ChromaKeyEffect::setBackground(QUrl file)
{
    // This copy lives in the coroutine's frame, so it can still be asked after the effect, and its
    // own lifetime_, are gone.
    const std::weak_ptr<char> alive = lifetime_;
    // Taking the number before the first await makes the latest call win, whichever read finishes
    // first. If request 4 is still reading when request 5 starts, 4 resumes, finds 5 in the
    // counter and reports superseded.
    const std::uint64_t request = ++backgroundRequest_;
    // The lifetime test must come first: backgroundRequest_ is a member, and reading it through a
    // destroyed effect would be undefined.
    const auto current = [&] { return !alive.expired() && backgroundRequest_ == request; };
    std::expected<void, ChromaKeyBackgroundError> set;
    if (isVideoFile(file)) {
        // Reading the preview also proves the file holds pictures: the player alone would find out
        // only later, on its own thread, with nothing to show meanwhile.
        // Named before the await: GCC 12 destroys an owning lambda written inside it twice.
        auto read = [path = file.toLocalFile().toStdString()] {
            return platform::VideoPictureReader::pictureAt(path, previewTime);
        };
        auto still = co_await platform::BlockingWork::run(std::move(read));
        // Nothing of the effect may be touched between the await and this check, as the effect may
        // have been destroyed meanwhile.
        if (!current())
            co_return std::unexpected(ChromaKeyBackgroundError::superseded);
        if (!still) {
            log().error("background video unreadable: {}",
                platform::logPublic(platform::mediaErrorText(still.error())));
            co_return std::unexpected(ChromaKeyBackgroundError::unreadableVideo);
        }
        set = setBackgroundVideo(file, *still);
    } else {
        // Converting inside the read keeps that cost on the pool; setBackgroundImage asks for the
        // same format again, which QImage then returns unchanged.
        auto read = [path = file.toLocalFile().toStdString()] {
            const auto picture = platform::StillImageReader::readWhole(path);
            // Unreadable: no picture, which the background refuses.
            return picture ? picture->image.convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
        };
        const QImage image = co_await platform::BlockingWork::run(std::move(read));
        if (!current())
            co_return std::unexpected(ChromaKeyBackgroundError::superseded);
        set = setBackgroundImage(image);
    }
    if (set)
        backgroundURL = file;
    co_return set;
}

std::expected<void, ChromaKeyBackgroundError> ChromaKeyEffect::setBackgroundImage(const QImage& image)
{
    if (image.isNull())
        return std::unexpected(ChromaKeyBackgroundError::unreadableImage);
    auto texture = platform::Texture::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    if (!texture) {
        platform::console("ChromaKeyEffect: BG image texture failed: "
            + std::string(platform::gfxErrorText(texture.error())));
        return std::unexpected(ChromaKeyBackgroundError::unreadableImage);
    }
    // Both refusals lie above this point, so a failed call leaves the old background complete.
    backgroundTexture_ = *texture;
    backgroundName = QStringLiteral("Image");
    backgroundPreview = image;
    // The video has to go before the state is published: backgroundOf prefers a video's picture,
    // so frames left in place would hide the new image.
    stopBackgroundVideo();
    objectWillChange.emit();
    publishRenderState();
    return {};
}

// Builds the new player and its frames completely before touching the old ones, then carries over
// the last picture, tears down the old video, connects, and starts playing. The still serves only
// as the preview.
std::expected<void, ChromaKeyBackgroundError> ChromaKeyEffect::setBackgroundVideo(
    const QUrl& file, const platform::DecodedPicture& still)
{
    const std::string path = file.toLocalFile().toStdString();
    auto player = std::make_unique<platform::MediaPlayer>(path);
    auto frames = BackgroundVideoFrames::make(player->videoOutput(), platform::Device::systemDefault());
    if (!frames)
        return std::unexpected(ChromaKeyBackgroundError::videoUnavailable);

    // An earlier video's last picture stays the background until this one's first is drawn.
    if (bgFrames_)
        if (platform::SharedTexture last = bgFrames_->latest())
            backgroundTexture_ = std::move(last);
    // This must precede the connections below, because it cancels the very subscriptions they are
    // stored in. It also clears bgEnded_ for the new video.
    stopBackgroundVideo();

    player->setMuted(true);
    player->setLoops(loopWanted());
    bgEndObserver_ = player->playedToEnd.connect([this] { backgroundVideoEnded(); });
    bgStatusObserver_ = player->statusChanged.connect([this](platform::MediaPlayerStatus status) {
        if (status != platform::MediaPlayerStatus::failed)
            return;
        const auto error = bgPlayer_->error();
        log().error("background video failed: {}",
            platform::logPublic(
                platform::mediaErrorText(error.value_or(platform::MediaError::decodeFailed))));
        bgIsPlaying = false;
    });
    // Moving the pointer does not move the player, so the connections above stay valid. The member
    // is filled before play(), because the status callback reads the error through it.
    bgPlayer_ = std::move(player);
    bgFrames_ = std::move(*frames);
    bgPlayer_->play();
    bgIsPlaying = true;
    backgroundName = file.fileName();
    backgroundPreview = bgFrames_->imageOf(still.buffer);
    objectWillChange.emit();
    publishRenderState();
    return {};
}

void ChromaKeyEffect::clearBackground()
{
    // A file read still in progress now counts as superseded, so it cannot bring a background back
    // after the clear.
    ++backgroundRequest_;
    backgroundTexture_.reset();
    backgroundName = std::nullopt;
    backgroundURL = std::nullopt;
    backgroundPreview = QImage();
    stopBackgroundVideo();
    objectWillChange.emit();
    publishRenderState();
}

void ChromaKeyEffect::playBackgroundVideo()
{
    // Without a video that can play, claiming play would be false.
    if (!bgPlayer_ || bgPlayer_->status() == platform::MediaPlayerStatus::failed) {
        bgIsPlaying = false;
        return;
    }
    // A video that has run out must be rewound before it can play on; one that was merely paused
    // continues where it stood.
    if (bgEnded_)
        bgPlayer_->seek(platform::MediaTime::zero());
    bgEnded_ = false;
    bgPlayer_->play();
    bgIsPlaying = true;
}

void ChromaKeyEffect::pauseBackgroundVideo()
{
    // bgEnded_ is left alone, so pausing after the end does not stop the next play from starting
    // over.
    if (bgPlayer_)
        bgPlayer_->pause();
    bgIsPlaying = false;
}

bool ChromaKeyEffect::loopWanted() const
{
    const auto found = parameters->constFind(QStringLiteral("bgLoop"));
    // NaN compares false, so it does not loop.
    return found == parameters->cend() || found->value >= 0.5f;
}

void ChromaKeyEffect::backgroundVideoEnded()
{
    // Looping, the player has already started over.
    if (loopWanted()) {
        bgIsPlaying = true;
        return;
    }
    // Remembered so that playBackgroundVideo knows to rewind; the player and its frames stay, and
    // the last picture remains visible.
    bgEnded_ = true;
    bgIsPlaying = false;
}

void ChromaKeyEffect::releaseBackgroundVideo()
{
    // The observers go first, so that nothing the player reports while pausing or being destroyed
    // calls back into the effect.
    bgEndObserver_.cancel();
    bgStatusObserver_.cancel();
    if (bgPlayer_)
        bgPlayer_->pause();
    bgPlayer_.reset();
    // This gives up only the effect's own reference: a render state still in use keeps the frames
    // alive through its attachment.
    bgFrames_.reset();
    bgEnded_ = false;
}

void ChromaKeyEffect::stopBackgroundVideo()
{
    releaseBackgroundVideo();
    bgIsPlaying = false;
}

std::shared_ptr<const void> ChromaKeyEffect::renderAttachment() const
{
    // The texture pointer and the flag are fixed at this moment, but the frames object is shared,
    // so a state published once still shows each new picture without being published again.
    return std::make_shared<const RenderAttachment>(
        RenderAttachment {backgroundTexture_, bgFrames_, isInteractive_});
}

platform::SharedTexture ChromaKeyEffect::backgroundOf(const EffectRenderState& state)
{
    const auto attachment = state.attachmentAs<RenderAttachment>();
    if (!attachment)
        return nullptr;
    // Until the video has drawn its first picture, latest() is null and the texture below stands
    // in, which is what avoids a gap when backgrounds change.
    if (attachment->video)
        if (platform::SharedTexture picture = attachment->video->latest())
            return picture;
    return attachment->background;
}

ChromaKeyUniforms ChromaKeyEffect::uniformsFor(const EffectRenderState& state, int width, int height)
{
    return uniformsFor(state, width, height, backgroundOf(state));
}

ChromaKeyUniforms ChromaKeyEffect::uniformsFor(
    const EffectRenderState& state, int width, int height, const platform::SharedTexture& background)
{
    const auto attachment = state.attachmentAs<RenderAttachment>();
    // The numbers passed to value() are this function's own, separate from the defaults in the
    // constructor's table; a change to one does not reach the other.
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
    // The control is in degrees and the kernel's field in radians: 90 becomes about 1.571.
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
    // The pipeline is fetched before a target is chosen, so a device that cannot run the kernel
    // costs no texture, and the frame passes through unkeyed.
    auto pipeline = device.makeComputePipeline(ChromaKeyKernel::kernelName);
    if (!pipeline)
        return input;
    platform::SharedTexture target = BuiltInEffectSupport::destination(*input, output, device);
    if (!target)
        return input;
    // The video's newest picture is converted on this same command buffer, ahead of the key that reads it.
    const auto attachment = state.attachmentAs<RenderAttachment>();
    // Starts from the stored texture and lets the video replace it. Calling refresh() here, where
    // backgroundOf would only call latest(), is what moves the video forward; when it returns
    // null, the stored texture remains.
    platform::SharedTexture background = attachment ? attachment->background : nullptr;
    if (attachment && attachment->video)
        if (platform::SharedTexture picture = attachment->video->refresh(commandBuffer))
            background = std::move(picture);
    // The background is passed explicitly so that the size and flag in the record describe the
    // same texture that is bound at index 2. The shorter overload would look it up again and could
    // get another picture.
    const ChromaKeyUniforms uniforms = uniformsFor(state, input->width(), input->height(), background);
    platform::KernelArguments arguments;
    arguments.setTexture(input, 0);
    arguments.setTexture(target, 1);
    arguments.setTexture(background ? background : fallbackBackground(), 2);
    arguments.setBytes(uniforms);
    commandBuffer.encode(*pipeline, std::move(arguments));
    return target;
}

} // namespace tessaroy::effects
