#include "Production/BusCompositionSources.h"

#include "Production/LayerStackManager.h"
#include "Production/PreviewProgramManager.h"
#include "Production/VirtualCameraBusPicture.h"

#include "Video/PlayerAudioTap.h"

#include "Platform/Runtime/ReleaseInBackground.h"
#include "Platform/Runtime/SerialExecutor.h"

#include "Devices/CameraFeed.h"
#include "Devices/CameraFeedManager.h"
#include "Effects/ChromaKeyEffect.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <span>

namespace tessaroy::production {

namespace {

const effects::VideoEffect* firstChromaKey(const effects::EffectChain* chain)
{
    if (!chain)
        return nullptr;
    for (const auto& effect : chain->effects.get())
        if (dynamic_cast<const effects::ChromaKeyEffect*>(effect.get()))
            return effect.get();
    return nullptr;
}

std::shared_ptr<devices::CameraFeed> runningFeed(const devices::CameraFeedManager& feeds, const QUuid& id)
{
    for (const auto& feed : feeds.activeFeeds.get())
        if (feed && feed->id == id)
            return feed;
    return nullptr;
}

// Solo is settled here among the layers: the engine's own solo would silence the microphone too.
audio::AudioMixConfiguration::AudioSourceConfig mixSettings(const CompositedLayer& layer, bool anySolo)
{
    const bool audible = !layer.audioMuted && (!anySolo || layer.audioSolo);
    const float gain = std::isfinite(layer.audioGain) ? std::max(0.0f, layer.audioGain) : 0.0f;
    const float pan = std::isfinite(layer.audioPan) ? std::clamp(layer.audioPan, -1.0f, 1.0f) : 0.0f;
    return {gain, pan, !audible, false};
}

} // namespace

BusCompositionSources::BusCompositionSources(bool isPreview, LayerStackManager& layers,
    PreviewProgramManager& switcher, devices::CameraFeedManager& feeds,
    std::shared_ptr<LayerImageCache> images, std::function<CameraLoopPicture()> cameraLoop,
    LayerMoviePlayers movies, Hear hear)
    : isPreview_(isPreview)
    , layers_(layers)
    , switcher_(switcher)
    , feeds_(feeds)
    , cameraLoop_(std::move(cameraLoop))
    , images_(std::move(images))
    , movies_(std::move(movies))
    , hear_(std::move(hear))
{
    subscriptions_
        += (isPreview ? layers.previewLayers : layers.layers).didChange.connect([this](const auto&) {
               ++stackVersion_;
           });
}

BusCompositionSources::~BusCompositionSources() = default;

bool BusCompositionSources::hasPicturesOfStack() const
{
    return readLayers_.stackVersion == stackVersion_ && readLayers_.pictures;
}

void BusCompositionSources::releaseMoviePlayers()
{
    movies_.keepOnly({});
    hearOnly({});
}

PiPChromaKeySettings BusCompositionSources::effectiveChromaKey(PiPChromaKeySettings layerKey,
    const effects::EffectChain* programChain, const effects::EffectChain* previewChain)
{
    const effects::VideoEffect* source = firstChromaKey(programChain);
    if (!source)
        source = firstChromaKey(previewChain);
    if (!source)
        return layerKey;
    const effects::EffectParameterTable parameters = source->parameters.get();
    const auto take = [&](const char* name, float& component) {
        if (const auto found = parameters.find(QString::fromLatin1(name)); found != parameters.end())
            component = found->value;
    };
    take("keyR", layerKey.keyR);
    take("keyG", layerKey.keyG);
    take("keyB", layerKey.keyB);
    return layerKey;
}

BusCompositor::Inputs BusCompositionSources::read()
{
    BusCompositor::Inputs inputs;
    const auto bus = isPreview_ ? PreviewProgramManager::OutputType::preview
                                : PreviewProgramManager::OutputType::program;
    // A playing file's newest picture is taken again at each tick, on the compositor's clock.
    if (auto media = isPreview_ ? switcher_.previewTexture() : switcher_.programTexture()) {
        inputs.bus = std::move(media);
        inputs.liveBus = switcher_.liveTexture(bus);
    } else {
        inputs.bus = busPicture();
        // A stage camera's newest picture is taken again at each tick too: the stage may draw slower.
        if (virtualCameras_)
            inputs.liveBus = virtualCameras_->livePicture(
                isPreview_ ? switcher_.getPreviewEffectChain() : switcher_.getProgramEffectChain());
    }
    // Read in place, never copied whole: only the layers drawn are copied, into their pictures.
    const LayerStackManager::Layers& stack = layers_.layersOf(isPreview_);
    const effects::SharedEffectChain programChain = switcher_.getProgramEffectChain();
    const effects::SharedEffectChain previewChain = switcher_.getPreviewEffectChain();
    const std::optional<QUuid>& editing
        = isPreview_ ? layers_.editingPreviewLayerID.get() : layers_.editingLayerID.get();
    const effects::VideoEffect* keySource = firstChromaKey(programChain.get());
    if (!keySource)
        keySource = firstChromaKey(previewChain.get());
    const PiPChromaKeySettings key = effectiveChromaKey({}, programChain.get(), previewChain.get());
    std::set<QUuid> shownMovies;
    ReadLayers wanted {nullptr, stackVersion_, editing, keySource, key, true};
    if (readLayers_.reusable && readLayers_.showsTheSameAs(wanted)) {
        inputs.layers = readLayers_.pictures;
    } else if (stack.size() > longStack && std::ranges::none_of(stack, hasPictureOfItsOwn)) {
        if (!makingPictures_) [[maybe_unused]]
            auto making = makeTitlePictures(stack, std::move(wanted));
        cameraTextures_.clear();
        inputs.layers = readLayers_.pictures;
    } else {
        auto pictures = std::make_shared<std::vector<LayerPicture>>();
        // Room for every layer at once: growing a list of tens of thousands moves it many times.
        pictures->reserve(stack.size());
        bool reusable = true;
        std::map<QUuid, ImageTexture> shownCameras;
        for (const CompositedLayer& layer : stack) {
            if (!layer.isEnabled)
                continue;
            if (auto picture = layerPicture(layer)) {
                // The key colour found once for the whole stack, not by walking both chains per layer.
                if (keySource)
                    keyWith(*picture, key);
                pictures->push_back(std::move(*picture));
            }
            const media::MediaFile* file = layer.source.mediaFile();
            if (const QUuid* feedID = layer.source.cameraFeedID()) {
                reusable = false;
                if (auto kept = cameraTextures_.extract(*feedID))
                    shownCameras.insert(std::move(kept));
            } else if (file && file->fileType == media::MediaFileType::video) {
                reusable = false;
                shownMovies.insert(layer.id);
            } else if (file && file->fileType == media::MediaFileType::image) {
                reusable = false;
            }
        }
        // Textures of cameras no layer shows any more are let go.
        cameraTextures_ = std::move(shownCameras);
        wanted.pictures = pictures;
        wanted.reusable = reusable;
        keep(std::move(wanted));
        inputs.layers = std::move(pictures);
    }
    // Players of movies no layer shows any more are let go.
    movies_.keepOnly(shownMovies);
    hearMovies(stack, shownMovies);
    if (incoming_ && switcher_.isTransitioning.get())
        if (platform::SharedTexture picture = incoming_())
            inputs.transition = TransitionMix {std::move(picture),
                std::clamp(switcher_.crossfaderValue.get(), 0.0, 1.0), layers_.takeKeepsProgramLayers()};
    return inputs;
}

void BusCompositionSources::hearMovies(std::span<const CompositedLayer> stack, const std::set<QUuid>& shown)
{
    // A solo on any shown movie silences the unsoloed ones. Without a movie shown no layer is looked
    // at: a stack of many titles is walked at no tick.
    const auto isShown = [&](const CompositedLayer& layer) { return shown.contains(layer.id); };
    const bool anySolo = !shown.empty() && std::ranges::any_of(stack, [&](const CompositedLayer& layer) {
        return isShown(layer) && layer.audioSolo;
    });
    std::vector<audio::AudioMixInput> heard;
    // The program bus's own media is part of what program sounds like, beside its movie layers; its
    // player already plays it here, so the local output leaves it out.
    if (!isPreview_)
        if (const auto& tap = switcher_.programAudioTap.get()) {
            const float volume = switcher_.programVolume.get();
            const float gain = std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f;
            heard.push_back({QStringLiteral("program_media"), tap->sound(),
                {gain, 0.0f, switcher_.programMuted.get(), false}, true});
        }
    for (const CompositedLayer& layer : shown.empty() ? std::span<const CompositedLayer>() : stack) {
        if (!isShown(layer))
            continue;
        if (auto sound = movies_.sound(layer.id))
            heard.push_back({layer.id.toString(), std::move(sound), mixSettings(layer, anySolo)});
        if (const auto tap = movies_.audioTap(layer.id)) {
            if (!isPreview_ && layers_.pipAudioTap(layer.id) != tap)
                layers_.registerPiPAudioTap(layer.id, tap);
            layers_.updatePiPAudioMeter(layer.id, tap->rms(), tap->peak());
        }
    }
    hearOnly(std::move(heard));
}

void BusCompositionSources::hearOnly(std::vector<audio::AudioMixInput> heard)
{
    if (!hear_ || heard == heard_)
        return;
    heard_ = heard;
    hear_(std::move(heard));
}

platform::SharedTexture BusCompositionSources::busPicture()
{
    const CameraLoopPicture loop = cameraLoop_ ? cameraLoop_() : CameraLoopPicture {};
    const ContentSource& source = isPreview_ ? switcher_.previewSource.get() : switcher_.programSource.get();
    if (const auto* virtualCamera = source.asVirtualCamera(); virtualCamera && virtualCamera->camera) {
        busCamera_ = {};
        // Through the bus's effects, as any camera on the bus.
        return virtualCameras_ ? virtualCameras_->picture(virtualCamera->camera, switcher_.targetFPS.get(),
                   isPreview_ ? switcher_.getPreviewEffectChain() : switcher_.getProgramEffectChain())
                               : nullptr;
    }
    if (virtualCameras_)
        virtualCameras_->idle();
    if (const auto* camera = source.asCamera(); camera && camera->feed) {
        // Only a picture of this camera: right after a cut the loop still holds the previous one's.
        if (loop.picture && loop.deviceID == camera->feed->deviceInfo.deviceID)
            return loop.picture;
        // Until the bus's loop delivers, the camera's own picture as it is: running the bus chain here
        // would cost the main thread a chain run for every feed picture.
        return textureOf(camera->feed->previewImage.get(), busCamera_);
    }
    busCamera_ = {};
    // An empty program bus still shows the program camera; an empty preview is empty, whatever the
    // preview loop last made.
    if (!isPreview_ && source.isNone() && loop.picture)
        return loop.picture;
    return processed(
        isPreview_ ? switcher_.previewImage.get() : followedStill(switcher_.programImage.get()), still_);
}

QImage BusCompositionSources::followedStill(const QImage& image)
{
    const auto engineer = switcher_.aiEngineer.get();
    if (!engineer || image.isNull())
        return image;
    const auto crop = engineer->stillCropRect(switcher_.programSource->id());
    if (!crop)
        return image;
    // The crop keeps its size and is moved back inside a picture it reaches past.
    const int width = std::clamp(int(std::lround(crop->width() * image.width())), 1, image.width());
    const int height = std::clamp(int(std::lround(crop->height() * image.height())), 1, image.height());
    const int left = std::clamp(int(std::lround(crop->x() * image.width())), 0, image.width() - width);
    const int top = std::clamp(
        int(std::lround((1 - crop->y() - crop->height()) * image.height())), 0, image.height() - height);
    const QRect pixels(left, top, width, height);
    if (pixels == image.rect())
        return image;
    if (stillCrop_.imageKey != image.cacheKey() || stillCrop_.pixels != pixels)
        stillCrop_ = {image.cacheKey(), pixels, image.copy(pixels)};
    return stillCrop_.cropped;
}

platform::SharedTexture BusCompositionSources::processed(const QImage& image, ImageTexture& slot)
{
    if (image.isNull()) {
        slot = {};
        return nullptr;
    }
    const effects::SharedEffectChain chain
        = isPreview_ ? switcher_.getPreviewEffectChain() : switcher_.getProgramEffectChain();
    std::string signature = chain ? chain->cacheSignature() : std::string();
    if (slot.texture && slot.imageKey == image.cacheKey() && slot.chainSignature == signature)
        return slot.texture;
    const QImage result = switcher_.processImageWithEffects(image,
        isPreview_ ? PreviewProgramManager::OutputType::preview : PreviewProgramManager::OutputType::program);
    ImageTexture made;
    textureOf(result.isNull() ? image : result, made);
    slot = {image.cacheKey(), made.texture, std::move(signature)};
    return slot.texture;
}

std::optional<LayerPicture> BusCompositionSources::layerPicture(const CompositedLayer& layer)
{
    LayerPicture picture {layer, nullptr, 0, std::nullopt};
    if (const QUuid* feedID = layer.source.cameraFeedID()) {
        const auto feed = runningFeed(feeds_, *feedID);
        ImageTexture& slot = cameraTextures_[*feedID];
        // A camera that is starting has no picture yet: it keeps its last one, or draws nothing,
        // rather than being called offline on every output.
        if (feed && feed->previewImage->isNull() && feed->isCapturing()) {
            if (!slot.texture)
                return std::nullopt;
            picture.picture = slot.texture;
        } else {
            picture.picture = feed ? textureOf(feed->previewImage.get(), slot) : nullptr;
        }
        picture.pictureKey = std::uint64_t(slot.imageKey);
        if (!picture.picture)
            picture.placeholderText = cameraOfflineText;
        return picture;
    }
    if (const media::MediaFile* file = layer.source.mediaFile()) {
        if (file->fileType == media::MediaFileType::video) {
            picture.picture = movies_.picture(layer.id, *file);
            picture.effects
                = isPreview_ ? switcher_.getPreviewEffectChain() : switcher_.getProgramEffectChain();
            return picture.picture ? std::optional(std::move(picture)) : std::nullopt;
        }
        if (file->fileType != media::MediaFileType::image)
            return std::nullopt;
        const LayerImageCache::Lookup image = images_->image(file->url);
        if (image.failed) {
            picture.placeholderText = imageNotFoundText;
            return picture;
        }
        // Nothing is drawn while the picture is decoded.
        if (!image.picture)
            return std::nullopt;
        picture.picture = image.picture->texture;
        picture.pictureKey = image.picture->key;
        return picture;
    }
    return titlePicture(
        layer, isPreview_ ? layers_.editingPreviewLayerID.get() : layers_.editingLayerID.get());
}

std::optional<LayerPicture> BusCompositionSources::titlePicture(
    const CompositedLayer& layer, const std::optional<QUuid>& editing)
{
    if (editing == layer.id)
        return std::nullopt;
    return LayerPicture {layer, nullptr, 0, std::nullopt};
}

bool BusCompositionSources::hasPictureOfItsOwn(const CompositedLayer& layer)
{
    const media::MediaFile* file = layer.source.mediaFile();
    return layer.source.cameraFeedID()
        || (file
            && (file->fileType == media::MediaFileType::video
                || file->fileType == media::MediaFileType::image));
}

std::vector<LayerPicture> BusCompositionSources::titlePictures(const LayerStack& stack,
    const std::optional<QUuid>& editing, const std::optional<PiPChromaKeySettings>& key)
{
    std::vector<LayerPicture> pictures;
    pictures.reserve(stack.size());
    for (const CompositedLayer& layer : stack) {
        // Audio files show nothing.
        if (!layer.isEnabled || layer.source.mediaFile())
            continue;
        if (auto picture = titlePicture(layer, editing)) {
            if (key)
                keyWith(*picture, *key);
            pictures.push_back(std::move(*picture));
        }
    }
    return pictures;
}

void BusCompositionSources::keyWith(LayerPicture& picture, const PiPChromaKeySettings& key)
{
    picture.layer.chromaKey.keyR = key.keyR;
    picture.layer.chromaKey.keyG = key.keyG;
    picture.layer.chromaKey.keyB = key.keyB;
}

void BusCompositionSources::keep(ReadLayers read)
{
    // The pictures replaced may be the last of a long stack's; those of titles are plain values.
    if (readLayers_.reusable)
        platform::releaseInBackground(std::move(readLayers_.pictures));
    readLayers_ = std::move(read);
}

QCoro::Task<> BusCompositionSources::makeTitlePictures(LayerStack stack, ReadLayers made)
{
    makingPictures_ = true;
    if (!pictureMaker_)
        pictureMaker_ = std::make_unique<platform::SerialExecutor>(
            QStringLiteral("app.tessaroy.production.layerpictures"));
    const std::weak_ptr<bool> alive = alive_;
    // Named before it is awaited: GCC 12 destroys a lambda built inside a co_await expression twice.
    auto job = [stack = std::move(stack), editing = made.editing,
                   key = made.keySource ? std::optional(made.key) : std::nullopt] {
        return std::make_shared<const std::vector<LayerPicture>>(titlePictures(stack, editing, key));
    };
    BusCompositor::LayerPictures pictures = co_await pictureMaker_->run(std::move(job));
    if (alive.expired())
        co_return;
    makingPictures_ = false;
    made.pictures = std::move(pictures);
    keep(std::move(made));
}

platform::SharedTexture BusCompositionSources::textureOf(const QImage& image, ImageTexture& slot)
{
    if (image.isNull()) {
        slot = {};
        return nullptr;
    }
    if (slot.texture && slot.imageKey == image.cacheKey())
        return slot.texture;
    auto texture = platform::Texture::fromImage(image);
    slot = texture ? ImageTexture {image.cacheKey(), *texture, {}} : ImageTexture {};
    return slot.texture;
}

} // namespace tessaroy::production
