// Reads, on the main thread, what the compositor of one bus draws: the bus picture (the bus media; for a
// camera on the bus the production's camera loop picture when that camera made it, else, while the loop
// starts, the camera's preview image without effects; for an empty program bus the program camera loop
// picture; for a camera of the virtual stage its render; else the bus still image through the bus effects,
// on program the part of it the director's still follow shows) and each enabled layer of the bus's stack
// with its picture: the camera's newest picture (its last one, or nothing, while its feed starts;
// "Camera offline" while the feed is not running), the
// decoded still image ("Image not found" when it cannot be read, left out while it is decoded), the newest
// picture of its movie from the bus's own player of the layer with the bus chain to run after its key (left
// out until there is one; audio files are left out), or its title (left out while it is edited in place).
// Every keyed layer takes its key colour from the first chroma-key effect of the program chain, else of the
// preview chain, else keeps its own. Given the picture coming on air, a bus's sources also carry, while the
// switcher runs a timed transition, that picture mixed in by the crossfader, with the bus's layers over the
// mix when the take will keep them on air. A bus given a way to be heard hands its shown movies' sound on
// with each layer's mute, solo, gain and pan whenever any of them changes (the production mixes the
// program bus's into the program audio; the preview bus's are never heard), and every shown movie's
// level, taken before its gain, feeds its layer's meter.
//
// The pictures of a long stack of titles are made on a thread of their own: until they are, the bus
// keeps drawing the ones it had, as a compositor that falls behind would.
//
// Owned by the production manager beside the bus compositor; main thread only. The references must
// outlive it.
#pragma once

#include "Audio/AudioMixInput.h"
#include "Production/BusCompositor.h"
#include "Production/CompositedLayer.h"
#include "Production/LayerImageCache.h"
#include "Production/LayerMoviePlayers.h"
#include "Production/LayerStack.h"
#include "Production/PiPChromaKeySettings.h"

#include "Effects/EffectChain.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace tessaroy::devices {
class CameraFeedManager;
}

namespace tessaroy::platform {
class SerialExecutor;
}

namespace tessaroy::production {

class LayerStackManager;
class PreviewProgramManager;
class VirtualCameraBusPicture;

class BusCompositionSources {
public:
    static inline const QString cameraOfflineText = QStringLiteral("Camera offline");
    static inline const QString imageNotFoundText = QStringLiteral("Image not found");

    // The newest picture of the production's camera loop of this bus and the device it was captured from.
    struct CameraLoopPicture {
        std::optional<std::string> deviceID;
        platform::SharedTexture picture;
    };

    // Each shown movie's sound with its layer's settings, given anew whenever any of it changes.
    using Hear = std::function<void(std::vector<audio::AudioMixInput>)>;

    BusCompositionSources(bool isPreview, LayerStackManager& layers, PreviewProgramManager& switcher,
        devices::CameraFeedManager& feeds, std::shared_ptr<LayerImageCache> images,
        std::function<CameraLoopPicture()> cameraLoop, LayerMoviePlayers movies, Hear hear = nullptr);
    ~BusCompositionSources();
    BusCompositionSources(const BusCompositionSources&) = delete;
    BusCompositionSources& operator=(const BusCompositionSources&) = delete;

    // Stacks of titles longer than this have their pictures made off the main thread.
    static constexpr std::size_t longStack = 2048;
    // True once the pictures of the stack as it stands are made, for the reads to hand on.
    bool hasPicturesOfStack() const;

    BusCompositor::Inputs read();
    // The picture coming on air during a timed transition; for the program bus, the production gives
    // the preview compositor's newest.
    void mixTransitionsWith(std::function<platform::SharedTexture()> incoming)
    {
        incoming_ = std::move(incoming);
    }
    // Draws a camera of the virtual stage on the bus; without it such a bus stays dark.
    void showVirtualCamerasWith(VirtualCameraBusPicture* pictures) { virtualCameras_ = pictures; }
    const LayerMoviePlayers& moviePlayers() const { return movies_; }
    // Until the next read shows a movie layer again.
    void releaseMoviePlayers();

    static PiPChromaKeySettings effectiveChromaKey(PiPChromaKeySettings layerKey,
        const effects::EffectChain* programChain, const effects::EffectChain* previewChain);

private:
    // What the bus shows when no media plays on it.
    platform::SharedTexture busPicture();
    std::optional<LayerPicture> layerPicture(const CompositedLayer& layer);
    // A layer without a picture of its own (a title): itself, or nothing while it is edited in place.
    // Any thread.
    static std::optional<LayerPicture> titlePicture(
        const CompositedLayer& layer, const std::optional<QUuid>& editing);
    // Camera, movie and image layers; the others are drawn from their values alone.
    static bool hasPictureOfItsOwn(const CompositedLayer& layer);
    // The pictures of a stack of titles, keyed with `key` when there is one. Any thread.
    static std::vector<LayerPicture> titlePictures(const LayerStack& stack,
        const std::optional<QUuid>& editing, const std::optional<PiPChromaKeySettings>& key);
    static void keyWith(LayerPicture& picture, const PiPChromaKeySettings& key);
    void hearMovies(std::span<const CompositedLayer> stack, const std::set<QUuid>& shown);
    void hearOnly(std::vector<audio::AudioMixInput> heard);
    struct ImageTexture {
        qint64 imageKey = 0;
        platform::SharedTexture texture;
        // Of the bus chain the picture went through, for processed pictures.
        std::string chainSignature;
    };
    // The image through the bus effects, processed again only when the image or the chain changes.
    platform::SharedTexture processed(const QImage& image, ImageTexture& slot);
    // A texture over the image, made again only when the image changes.
    static platform::SharedTexture textureOf(const QImage& image, ImageTexture& slot);
    // The part of the program still the director's still follow shows, cut again only when it moves.
    QImage followedStill(const QImage& image);
    struct StillCrop {
        qint64 imageKey = 0;
        QRect pixels;
        QImage cropped;
    };

    const bool isPreview_;
    LayerStackManager& layers_;
    PreviewProgramManager& switcher_;
    devices::CameraFeedManager& feeds_;
    std::function<CameraLoopPicture()> cameraLoop_;
    std::function<platform::SharedTexture()> incoming_;
    VirtualCameraBusPicture* virtualCameras_ = nullptr;
    // Shared by the production's two buses.
    std::shared_ptr<LayerImageCache> images_;
    LayerMoviePlayers movies_;
    Hear hear_;
    std::vector<audio::AudioMixInput> heard_;
    std::map<QUuid, ImageTexture> cameraTextures_;
    ImageTexture busCamera_;
    ImageTexture still_;
    StillCrop stillCrop_;
    // The layer pictures of the last read, handed on again while nothing they show can have changed:
    // a stack without pictures of its own (titles), unchanged, with the same title edited in place and
    // the same key colour. A show of tens of thousands of titles then costs the main thread nothing
    // per tick.
    struct ReadLayers {
        BusCompositor::LayerPictures pictures;
        std::uint64_t stackVersion = 0;
        std::optional<QUuid> editing;
        const effects::VideoEffect* keySource = nullptr;
        PiPChromaKeySettings key;
        bool reusable = false;

        bool showsTheSameAs(const ReadLayers& other) const
        {
            return stackVersion == other.stackVersion && editing == other.editing
                && keySource == other.keySource && key == other.key;
        }
    };
    // The pictures of the reads from now on.
    void keep(ReadLayers read);
    QCoro::Task<> makeTitlePictures(LayerStack stack, ReadLayers made);
    ReadLayers readLayers_;
    bool makingPictures_ = false;
    // Raised by every change of the bus's stack.
    std::uint64_t stackVersion_ = 0;
    platform::SubscriptionBag subscriptions_;
    // Gone with these sources, for the pictures made after them.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Last: destroyed first, while the state above is whole.
    std::unique_ptr<platform::SerialExecutor> pictureMaker_;
};

} // namespace tessaroy::production
