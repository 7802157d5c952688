// Draws one bus picture: the bus source fitted into the canvas on black, then each layer over it in
// ascending zIndex (equal ones in the order given): its picture filled into its box (cropped to the box's
// shape), keyed through "chromaKeyKernel" when its key is on (keyed-out parts show what lies below),
// then through the layer's effect chain when it carries one (what the chain does acts on the keyed picture),
// turned clockwise about the box centre, faded by its opacity and clipped to the canvas. Titles and
// placeholders are drawn as text into their box. During a timed transition the incoming picture is
// mixed in, under the layers when they stay on air across the cut, else over them. Rows run in
// parallel through the row runner, so the same drawing serves one core or all of them; each band of rows
// gets the bus, the mix and every layer in turn while it is in cache, and a picture scaled afresh into an
// unturned box is scaled there too, row by row.
//
// The boxed, keyed and title pictures of each layer are kept while their inputs stay the same, so a
// still image or a title costs only its blend per frame, up to maximumKeptBoxBytes: the layers past
// that are made afresh each frame and let go once drawn. Owned by one bus compositor; one thread at a
// time (the compositor's).
#pragma once

#include "Production/LayerPicture.h"
#include "Production/TransitionMix.h"

#include "Effects/ChromaKeyKernel.h"
#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/EffectTexturePool.h"
#include "Platform/Gfx/GfxError.h"
#include "Platform/Gfx/Texture.h"

#include <QRect>
#include <QSet>
#include <QSize>
#include <QUuid>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <vector>

namespace tessaroy::production {

class LayerCompositor {
public:
    using RowRunner = effects::ChromaKeyKernel::RowRunner;

    static RowRunner oneCore();
    static RowRunner allCores();

    // The box pictures kept between frames, and those made past them that one draw may hold at once.
    static constexpr std::size_t maximumKeptBoxBytes = std::size_t(256) << 20;
    static constexpr std::size_t maximumPassingBoxBytes = std::size_t(64) << 20;

    explicit LayerCompositor(RowRunner rows = allCores());

    // What the kept box pictures take.
    std::size_t keptBoxBytes() const;
    // Lets the kept box pictures go on the release thread (those of tens of thousands of layers take a
    // main thread a while to free); the next compose makes them again.
    void releaseKeptBoxes();

    // Where a bus picture of `picture`'s size lies on a `canvas`-sized canvas: fitted with its shape
    // kept and centred, black bars on the rest. Empty when either size is.
    static QRect busPictureArea(QSize picture, QSize canvas);

    // Any thread: the compose under way stops at its next layer or band of rows, and every later one
    // draws nothing; both report it through `isAbandoned`. For a compositor on its way out, whose
    // compose of tens of thousands of layers would otherwise be waited for.
    void abandon() { abandoned_.store(true, std::memory_order_relaxed); }
    bool isAbandoned() const { return abandoned_.load(std::memory_order_relaxed); }

    // `output` is a writable bgra8Unorm canvas; a missing or non-BGRA bus draws black. Layers without a
    // picture, title or placeholder, or with an empty box, draw nothing.
    std::expected<void, platform::GfxError> compose(const platform::Texture* bus,
        const std::vector<LayerPicture>& layers, platform::Texture& output,
        const TransitionMix* mix = nullptr);

private:
    // A layer's box content and the inputs it was made from.
    struct BoxedPicture {
        std::uint64_t pictureKey = 0;
        std::optional<TitleOverlay> title;
        std::optional<QString> placeholderText;
        int width = 0;
        int height = 0;
        platform::SharedTexture boxed;
        // `boxed` is a canvas of our own (not a drawn text), so the next picture may be scaled into it.
        bool boxedIsCanvas = false;
        std::optional<PiPChromaKeySettings> keySettings;
        platform::SharedTexture keyed;
        // The layer's chain run on `keyed` (or `boxed`), kept until the next frame replaces it.
        platform::SharedTexture effected = nullptr;
    };

    // One layer as this frame draws it.
    struct LayerDraw {
        const CompositedLayer* layer = nullptr;
        // Null when the layer draws nothing.
        const platform::Texture* content = nullptr;
        // When set, `content` is this box of our own, and the pass that lays its rows on the canvas scales
        // `picture` into them first.
        platform::Texture* box = nullptr;
        const platform::Texture* picture = nullptr;
    };
    // What a pass over the canvas draws besides the layers.
    struct CanvasPass;

    // The layer's box content, made ready; or, when `mayScaleInPass` and the box needs its picture scaled
    // afresh without a key or a chain after it, left for the pass to scale.
    LayerDraw boxedContent(
        const LayerPicture& layer, int width, int height, int canvasHeight, bool mayScaleInPass);
    // The content through the layer's chain, waited for; the content itself when the chain does nothing
    // or cannot run.
    const platform::Texture* withEffects(
        const LayerPicture& layer, BoxedPicture& box, const platform::SharedTexture& content);
    // The incoming picture in the canvas's size, fitted there when it is not.
    const platform::Texture* incomingFor(const TransitionMix& mix, const platform::Texture& output);
    static std::size_t heldBytes(const BoxedPicture& box);
    // Draws `draws_` (and what `pass` asks besides) band by band, then empties it.
    void drawPass(const CanvasPass& pass, platform::Texture& output);

    RowRunner rows_;
    std::atomic<bool> abandoned_ = false;
    std::map<QUuid, BoxedPicture> boxes_;
    // Kept between frames, so that a frame allocates no list.
    std::vector<LayerDraw> draws_;
    // The layers `draws_` holds: one listed twice is found without walking tens of thousands of draws.
    QSet<QUuid> drawnIds_;
    // The incoming picture fitted into the canvas, when it is not of the canvas's size.
    platform::SharedTexture fittedIncoming_;
    const std::shared_ptr<platform::Device> device_ = platform::Device::systemDefault();
    const std::shared_ptr<platform::CommandQueue> commandQueue_
        = device_ ? device_->makeCommandQueue() : nullptr;
    platform::EffectTexturePool effectOutputs_ {device_};
};

} // namespace tessaroy::production
