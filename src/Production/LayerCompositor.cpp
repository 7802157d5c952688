/*
 * Draws a bus picture and its layers into one BGRA canvas. compose sorts the layers, has
 * boxedContent bring each picture to its box size, with key and effects, and queues a draw;
 * drawPass then lays bus, mix and queued draws down in bands of rows. Boxes stay in boxes_ by
 * layer id from frame to frame, within a byte limit, so an unchanged picture need not be scaled
 * again. Queued draws hold bare pointers into those boxes, so a box may be replaced or erased only
 * after its draws have been laid down.
 */
#include "Production/LayerCompositor.h"

#include "Platform/Runtime/ReleaseInBackground.h"

#include "Production/PremultipliedBlend.h"
#include "Production/TitleRenderer.h"

#include "Effects/ChromaKeyUniforms.h"
#include "Platform/Gfx/BgraBilinearScale.h"
#include "Platform/Gfx/KernelArguments.h"
#include "Platform/Gfx/WorkerPool.h"

#include <libyuv/planar_functions.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

namespace tessaroy::production {

namespace {

using platform::PixelFormat;
using platform::Texture;

constexpr int rowGranule = 8;

bool isBgra(const Texture& texture)
{
    return texture.pixelFormat() == PixelFormat::bgra8Unorm
        || texture.pixelFormat() == PixelFormat::bgra8Unorm_srgb;
}

platform::SharedTexture newCanvas(int width, int height)
{
    // Null when the texture cannot be made; callers then go on without it.
    auto made = Texture::make({width, height, PixelFormat::bgra8Unorm,
        platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite, "layer box"});
    return made ? *made : nullptr;
}

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The part of `source` with the shape of a `width` x `height` box, centred: filling the box crops the
// longer side instead of stretching.
Rect fillCrop(const Texture& source, int width, int height)
{
    // Both sizes must be above zero. A 1920 x 1080 source for a 400 x 400 box is wider than the
    // box, so it keeps its 1080 rows and the middle 1080 columns, from x = 420.
    const double boxAspect = double(width) / height;
    const double sourceAspect = double(source.width()) / source.height();
    Rect crop {0, 0, source.width(), source.height()};
    if (sourceAspect > boxAspect) {
        crop.width = std::clamp(int(std::lround(source.height() * boxAspect)), 1, source.width());
        crop.x = (source.width() - crop.width) / 2;
    } else {
        crop.height = std::clamp(int(std::lround(source.width() / boxAspect)), 1, source.height());
        crop.y = (source.height() - crop.height) / 2;
    }
    return crop;
}

// The bus picture's place when it is fitted into the canvas with its shape kept.
Rect fitInto(const Texture& source, int width, int height)
{
    const QRect place = LayerCompositor::busPictureArea({source.width(), source.height()}, {width, height});
    return {place.x(), place.y(), place.width(), place.height()};
}

// Scales `crop` of `source` into all of `target`, rows [rowBegin, rowEnd) of the target only.
void scaleRows(const Texture& source, Rect crop, Texture& target, Rect place, int rowBegin, int rowEnd)
{
    // Both pointers start at the corner of their rectangle, so rowBegin and rowEnd count from the
    // top of `place` and not of the canvas.
    const std::uint8_t* from = source.row(crop.y) + std::size_t(crop.x) * 4;
    std::uint8_t* to = target.mutableRow(place.y) + std::size_t(place.x) * 4;
    // At equal size a target row is a source row, so the same row offset serves both sides and
    // nothing is resampled.
    if (crop.width == place.width && crop.height == place.height) {
        libyuv::CopyPlane(from + source.bytesPerRow() * std::size_t(rowBegin), int(source.bytesPerRow()),
            to + target.bytesPerRow() * std::size_t(rowBegin), int(target.bytesPerRow()), place.width * 4,
            rowEnd - rowBegin);
        return;
    }
    // The scaler gets the full sizes along with the row range, so a band is a slice of one scaling
    // and not a scaling of its own.
    platform::scaleBgraBilinearRows(from, int(source.bytesPerRow()), crop.width, crop.height, to,
        int(target.bytesPerRow()), place.width, place.height, rowBegin, rowEnd);
}

effects::ChromaKeyUniforms uniformsFor(const PiPChromaKeySettings& s, int width, int height)
{
    effects::ChromaKeyUniforms u;
    u.keyR = s.keyR;
    u.keyG = s.keyG;
    u.keyB = s.keyB;
    u.strength = s.strength;
    u.softness = s.softness;
    u.balance = s.balance;
    u.matteShift = s.matteShift;
    u.edgeSoftness = s.edgeSoftness;
    u.blackClip = s.blackClip;
    u.whiteClip = s.whiteClip;
    u.spillStrength = s.spillStrength;
    u.spillDesat = s.spillDesat;
    u.despillBias = s.despillBias;
    u.viewMatte = s.viewMatte ? 1.0f : 0.0f;
    // The size is that of the box, because the key runs on the scaled picture and not on the
    // source.
    u.width = float(width);
    u.height = float(height);
    u.bgEnabled = 0;
    u.lightWrap = s.lightWrap;
    u.outputMode = 1;
    return u;
}

// The premultiplied picture at a point in its own pixel space, bilinear, transparent outside.
std::uint32_t sample(const Texture& picture, double x, double y)
{
    // Pixel centres lie at halves: x = 2.5 gives fx = 2 and takes pixel 2 alone, while x = 3 gives
    // 2.5 and takes half each of pixels 2 and 3.
    const double fx = x - 0.5;
    const double fy = y - 0.5;
    const int x0 = int(std::floor(fx));
    const int y0 = int(std::floor(fy));
    const double tx = fx - x0;
    const double ty = fy - y0;
    const auto at = [&](int px, int py) -> std::uint32_t {
        // Neighbours outside count as transparent, which fades the edge of a turned box over about
        // a pixel instead of leaving steps.
        if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height())
            return 0;
        std::uint32_t value;
        std::memcpy(&value, picture.row(py) + std::size_t(px) * 4, 4);
        return value;
    };
    const std::uint32_t p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1),
                        p11 = at(x0 + 1, y0 + 1);
    const double w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
    std::uint32_t out = 0;
    // The four bytes are weighted alike, alpha included. That is right because the colours are
    // premultiplied; with straight alpha, transparent neighbours would darken the edges.
    for (int shift = 0; shift < 32; shift += 8) {
        const double c = ((p00 >> shift) & 0xff) * w00 + ((p10 >> shift) & 0xff) * w10
            + ((p01 >> shift) & 0xff) * w01 + ((p11 >> shift) & 0xff) * w11;
        out |= std::uint32_t(std::clamp(int(std::lround(c)), 0, 255)) << shift;
    }
    return out;
}

// Rows [rowBegin, rowEnd) of the canvas: black, and the bus fitted into it when there is one to show.
void drawBusRows(const Texture* bus, Texture& output, int rowBegin, int rowEnd)
{
    const int width = output.width();
    const bool shown = bus && isBgra(*bus) && bus->width() > 0 && bus->height() > 0;
    // With no bus to show the place is empty, so no row counts as inside and the loop paints them
    // all black.
    const Rect place = shown ? fitInto(*bus, width, output.height()) : Rect {};
    for (int y = rowBegin; y < rowEnd; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(output.mutableRow(y));
        const bool inside = y >= place.y && y < place.y + place.height;
        if (!inside) {
            std::fill(row, row + width, 0xff000000u);
            continue;
        }
        // Only the bars beside the picture are filled; the pixels between them are left for
        // scaleRows to write.
        std::fill(row, row + place.x, 0xff000000u);
        std::fill(row + place.x + place.width, row + width, 0xff000000u);
    }
    if (!shown)
        return;
    // Canvas rows become rows of the placed picture. With the picture at y = 140 and 800 rows
    // high, band 128 to 144 gives rows 0 to 4.
    const int first = std::max(rowBegin, place.y) - place.y;
    const int last = std::min(rowEnd, place.y + place.height) - place.y;
    if (first < last)
        scaleRows(*bus, {0, 0, bus->width(), bus->height()}, output, place, first, last);
}

// The incoming share in 256ths (256 a plain copy), 0 when nothing of it shows.
int mixShare(const TransitionMix& mix)
{
    // An amount of 0.5 gives 128, and anything above 1 counts as 1. An amount below about 0.002
    // rounds to 0 and is treated as no mix.
    return mix.amount > 0 ? int(std::lround(std::min(mix.amount, 1.0) * 256)) : 0;
}

void mixRows(const Texture& incoming, int share, Texture& output, int rowBegin, int rowEnd)
{
    const int from = int(incoming.bytesPerRow());
    const int to = int(output.bytesPerRow());
    // ARGBInterpolate takes shares from 0 to 255, so a full 256 has to be a copy. Below that the
    // output is both an input and the target. The incoming picture must have the output's size,
    // which incomingFor sees to.
    if (share >= 256)
        libyuv::CopyPlane(incoming.row(rowBegin), from, output.mutableRow(rowBegin), to, output.width() * 4,
            rowEnd - rowBegin);
    else
        libyuv::ARGBInterpolate(output.mutableRow(rowBegin), to, incoming.row(rowBegin), from,
            output.mutableRow(rowBegin), to, output.width(), rowEnd - rowBegin, share);
}

unsigned opacityOf(const CompositedLayer& layer)
{
    return unsigned(std::lround(std::clamp(double(layer.opacity), 0.0, 1.0) * 256));
}

double turnDegrees(const CompositedLayer& layer)
{
    // Whole turns come out as 0 and take the unturned path: 360 gives 0, 450 gives 90. An infinite
    // or undefined angle also counts as unturned.
    return std::isfinite(layer.rotationDegrees) ? std::fmod(double(layer.rotationDegrees), 360.0) : 0;
}

// Where an unturned box of `content`'s size lies on the canvas, and the part of it on the canvas.
struct UnturnedBox {
    int left = 0, top = 0;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;

    bool shows() const { return x0 < x1 && y0 < y1; }
};

UnturnedBox unturnedBox(
    int contentWidth, int contentHeight, const CompositedLayer& layer, const Texture& output)
{
    UnturnedBox box;
    // A 480 wide box centred at 0.1 of a 1920 canvas starts at 192 - 240 = -48, so x0 is 0 and x1
    // is 432. left may be negative, while the x and y ranges are clipped to the canvas.
    box.left = int(std::lround(output.width() * layer.centerNorm.x - contentWidth / 2.0));
    box.top = int(std::lround(output.height() * layer.centerNorm.y - contentHeight / 2.0));
    box.x0 = std::max(0, box.left);
    box.x1 = std::min(output.width(), box.left + contentWidth);
    box.y0 = std::max(0, box.top);
    box.y1 = std::min(output.height(), box.top + contentHeight);
    return box;
}

// Canvas rows [rowBegin, rowEnd) of a layer's box content laid over the canvas.
void drawBoxRows(
    const Texture& content, const CompositedLayer& layer, Texture& output, int rowBegin, int rowEnd)
{
    const unsigned opacity = opacityOf(layer);
    if (opacity == 0)
        return;
    const double degrees = turnDegrees(layer);
    if (degrees == 0) {
        const UnturnedBox box = unturnedBox(content.width(), content.height(), layer, output);
        if (!box.shows())
            return;
        for (int y = std::max(box.y0, rowBegin); y < std::min(box.y1, rowEnd); ++y) {
            // The clipped part is skipped in the box as well: with left = -48 and x0 = 0, reading
            // starts at box column 48.
            const auto* from
                = reinterpret_cast<const std::uint32_t*>(content.row(y - box.top)) + (box.x0 - box.left);
            auto* to = reinterpret_cast<std::uint32_t*>(output.mutableRow(y)) + box.x0;
            blendPremultipliedOver(from, to, box.x1 - box.x0, opacity);
        }
        return;
    }

    // Clockwise on screen (y down) about the box centre; each canvas pixel samples the box backwards.
    const int width = output.width();
    const int height = output.height();
    const double centreX = width * layer.centerNorm.x;
    const double centreY = height * layer.centerNorm.y;
    const double halfW = content.width() / 2.0;
    const double halfH = content.height() / 2.0;
    const double radians = degrees * std::numbers::pi / 180.0;
    const double cosA = std::cos(radians);
    const double sinA = std::sin(radians);
    // Half the extent of the turned box, plus one pixel for the soft edge. A 200 x 100 box turned
    // by 90 degrees reaches 51 sideways and 101 up and down.
    const double reachX = std::abs(halfW * cosA) + std::abs(halfH * sinA) + 1;
    const double reachY = std::abs(halfW * sinA) + std::abs(halfH * cosA) + 1;
    const int x0 = std::max(0, int(std::floor(centreX - reachX)));
    const int x1 = std::min(width, int(std::ceil(centreX + reachX)));
    // Rows are cut to the band as well as to the box, so bands drawn at the same time do not write
    // each other's rows.
    const int y0 = std::max(rowBegin, int(std::floor(centreY - reachY)));
    const int y1 = std::min(rowEnd, int(std::ceil(centreY + reachY)));
    if (x0 >= x1 || y0 >= y1)
        return;
    // Kept per thread, so that a frame allocates nothing here.
    thread_local std::vector<std::uint32_t> span;
    span.resize(std::size_t(x1 - x0));
    for (int y = y0; y < y1; ++y) {
        const double dy = y + 0.5 - centreY;
        for (int x = x0; x < x1; ++x) {
            const double dx = x + 0.5 - centreX;
            // Turns the canvas offset back by the angle and moves the origin to the box's corner.
            // At 90 degrees a point 10 to the right of the centre reads the box 10 above its
            // centre, so the top of the picture ends up on the right.
            span[std::size_t(x - x0)]
                = sample(content, dx * cosA + dy * sinA + halfW, -dx * sinA + dy * cosA + halfH);
        }
        blendPremultipliedOver(
            span.data(), reinterpret_cast<std::uint32_t*>(output.mutableRow(y)) + x0, x1 - x0, opacity);
    }
}

// Box rows [rowBegin, rowEnd) of a picture filling its box.
void scaleBoxRows(const Texture& picture, Texture& box, int rowBegin, int rowEnd)
{
    // The callers may pass an empty or reversed range for a band that does not touch the box; such
    // a range draws nothing.
    if (rowBegin < rowEnd)
        scaleRows(picture, fillCrop(picture, box.width(), box.height()), box,
            {0, 0, box.width(), box.height()}, rowBegin, rowEnd);
}

// The chain a layer's picture goes through, null when there is none that acts.
effects::SharedEffectChainSnapshot actingChain(const LayerPicture& layer)
{
    // A chain that is switched off or empty gives null like a missing one, so callers need just
    // one test.
    effects::SharedEffectChainSnapshot chain = layer.effects ? layer.effects->snapshot() : nullptr;
    return chain && chain->isEnabled && !chain->effects.empty() ? chain : nullptr;
}

// Canvas rows per step of a pass: a band of the canvas that stays in cache while every layer is laid on it.
constexpr int passRows = 16;

} // namespace

// One sweep over the canvas. compose keeps a single one for all its batches and clears the bus and
// the under mix after the first, as the canvas then already holds them.
struct LayerCompositor::CanvasPass {
    // The bus (null draws black) when `drawsBus`; the incoming picture mixed in by `share` under the layers,
    // over them, or not at all.
    bool drawsBus = true;
    const Texture* bus = nullptr;
    const Texture* mixUnder = nullptr;
    const Texture* mixOver = nullptr;
    // In 256ths, for whichever of mixUnder and mixOver is set.
    int share = 0;
};

QRect LayerCompositor::busPictureArea(QSize picture, QSize canvas)
{
    if (picture.isEmpty() || canvas.isEmpty())
        return {};
    // The smaller ratio fits both sides. 640 x 480 into 1920 x 1080 gives min(3, 2.25) = 2.25, so
    // 1440 x 1080 placed at x = 240.
    const double scale
        = std::min(double(canvas.width()) / picture.width(), double(canvas.height()) / picture.height());
    const int fittedWidth = std::clamp(int(std::lround(picture.width() * scale)), 1, canvas.width());
    const int fittedHeight = std::clamp(int(std::lround(picture.height() * scale)), 1, canvas.height());
    return {
        (canvas.width() - fittedWidth) / 2, (canvas.height() - fittedHeight) / 2, fittedWidth, fittedHeight};
}

LayerCompositor::RowRunner LayerCompositor::oneCore()
{
    // Runs the whole height as one range on the calling thread.
    return [](int height, const std::function<void(int, int)>& body) { body(0, height); };
}

LayerCompositor::RowRunner LayerCompositor::allCores()
{
    return [](int height, const std::function<void(int, int)>& body) {
        platform::parallelRows(height, body, rowGranule);
    };
}

void LayerCompositor::releaseKeptBoxes()
{
    // The exchange leaves an empty map at once, so the next compose makes its boxes anew while the
    // old textures are let go elsewhere.
    platform::releaseInBackground(std::exchange(boxes_, {}));
}

LayerCompositor::LayerCompositor(RowRunner rows)
    : rows_(std::move(rows))
{
}

std::expected<void, platform::GfxError> LayerCompositor::compose(
    const Texture* bus, const std::vector<LayerPicture>& layers, Texture& output, const TransitionMix* mix)
{
    if (!isBgra(output))
        return std::unexpected(platform::GfxError::unsupportedFormat);
    if (!output.mutableBytes())
        return std::unexpected(platform::GfxError::readOnlyTexture);
    const Texture* incoming = mix ? incomingFor(*mix, output) : nullptr;
    // The over mix starts out null here, since it must wait for the last batch of layers.
    CanvasPass pass {true, bus, incoming && mix->layersStayOnAir ? incoming : nullptr, nullptr,
        incoming ? mixShare(*mix) : 0};

    std::vector<const LayerPicture*> ordered;
    for (const LayerPicture& layer : layers)
        ordered.push_back(&layer);
    // The sort is stable, so layers with equal zIndex keep their list order and do not swap places
    // between frames.
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const LayerPicture* a, const LayerPicture* b) { return a->layer.zIndex < b->layer.zIndex; });
    // Each layer drawn takes its box back out of `previous`; the boxes of removed or disabled
    // layers stay behind and are released on return.
    std::map<QUuid, BoxedPicture> previous = std::move(boxes_);
    boxes_.clear();
    effectOutputs_.tick();
    // A frame abandoned in the loop below leaves its queued draws behind, and their pointers
    // belong to that frame.
    draws_.clear();
    drawnIds_.clear();
    // Boxes past what the cache keeps are drawn and let go in batches, so memory stays bounded
    // however many layers there are; those are made afresh each frame.
    std::size_t keptBytes = 0;
    std::size_t passingBytes = 0;
    std::vector<QUuid> passing;
    const auto drawAndLetGo = [&] {
        drawPass(pass, output);
        // Later batches go on top of what is drawn: drawing the bus again would wipe the layers,
        // and mixing again would apply the share twice.
        pass.drawsBus = false;
        pass.mixUnder = nullptr;
        // Erased after the pass, because the queued draws point at the textures of these boxes.
        for (const QUuid& id : passing)
            boxes_.erase(id);
        passing.clear();
        passingBytes = 0;
    };
    for (const LayerPicture* each : ordered) {
        // An abandoned frame is no error, and the canvas may be left undrawn or partly drawn.
        if (isAbandoned())
            return {};
        const LayerPicture& layer = *each;
        const int width = int(std::lround(output.width() * layer.layer.sizeNorm.width));
        const int height = int(std::lround(output.height() * layer.layer.sizeNorm.height));
        // Sizes are rounded to pixels, 0.25 of 1920 giving 480. A layer that rounds to nothing is
        // left out, and its kept box goes with `previous`.
        if (!layer.layer.isEnabled || width <= 0 || height <= 0 || !std::isfinite(layer.layer.centerNorm.x)
            || !std::isfinite(layer.layer.centerNorm.y))
            continue;
        // A layer listed twice shares its box: what is planned so far is drawn before the box is made again.
        if (drawnIds_.contains(layer.layer.id)) {
            drawPass(pass, output);
            pass.drawsBus = false;
            pass.mixUnder = nullptr;
        }
        // Moves the map node itself, so no texture is copied. For a layer listed a second time
        // there is nothing left to extract, and its box is already in boxes_.
        if (auto kept = previous.extract(layer.layer.id))
            boxes_.insert(std::move(kept));
        // Scaling during the pass is allowed for unturned layers alone: a turned one samples box
        // rows from outside the band, which might not be scaled yet.
        const LayerDraw draw
            = boxedContent(layer, width, height, output.height(), turnDegrees(layer.layer) == 0);
        if (draw.content) {
            draws_.push_back(draw);
            drawnIds_.insert(layer.layer.id);
        }
        const std::size_t bytes = heldBytes(boxes_[layer.layer.id]);
        // Space is given out in stacking order, but a smaller box can still fit after a larger one
        // did not. With a limit of 100, sizes 60, 50 and 40 keep the first and third, and the
        // second passes through.
        if (keptBytes + bytes <= maximumKeptBoxBytes) {
            keptBytes += bytes;
        } else {
            passing.push_back(layer.layer.id);
            passingBytes += bytes;
            if (passingBytes > maximumPassingBoxBytes)
                drawAndLetGo();
        }
    }
    // Set just before the last pass, so that the incoming picture covers the layers of the earlier
    // batches too.
    pass.mixOver = incoming && !mix->layersStayOnAir ? incoming : nullptr;
    // Runs even with no layer queued, since the bus and the mix still have to be drawn.
    drawAndLetGo();
    return {};
}

std::size_t LayerCompositor::heldBytes(const BoxedPicture& box)
{
    std::size_t bytes = 0;
    for (const platform::SharedTexture& texture : {box.boxed, box.keyed, box.effected})
        if (texture)
            bytes += std::size_t(texture->width()) * std::size_t(texture->height()) * 4;
    return bytes;
}

std::size_t LayerCompositor::keptBoxBytes() const
{
    std::size_t bytes = 0;
    for (const auto& [id, box] : boxes_)
        bytes += heldBytes(box);
    return bytes;
}

const Texture* LayerCompositor::incomingFor(const TransitionMix& mix, const Texture& output)
{
    if (mixShare(mix) == 0)
        return nullptr;
    const int width = output.width();
    const int height = output.height();
    const Texture* incoming = mix.incoming.get();
    // A picture that already has the canvas format and size is used directly, and the fitted copy
    // of an earlier one is given back.
    if (incoming && isBgra(*incoming) && incoming->width() == width && incoming->height() == height) {
        fittedIncoming_.reset();
        return incoming;
    }
    if (!fittedIncoming_ || fittedIncoming_->width() != width || fittedIncoming_->height() != height)
        fittedIncoming_ = newCanvas(width, height);
    if (!fittedIncoming_)
        return nullptr;
    // A missing or non-BGRA incoming picture comes out black here, so the mix then fades to black.
    rows_(height, [&](int begin, int end) { drawBusRows(incoming, *fittedIncoming_, begin, end); });
    return fittedIncoming_.get();
}

void LayerCompositor::drawPass(const CanvasPass& pass, Texture& output)
{
    // The row runner must not return before all rows are done: the body refers to locals, and the
    // code after it relies on finished rows. Within a band the order is bus, under mix, layers,
    // over mix, the same as for a whole canvas.
    rows_(output.height(), [&](int begin, int end) {
        for (int from = begin; from < end && !isAbandoned(); from += passRows) {
            const int to = std::min(end, from + passRows);
            if (pass.drawsBus)
                drawBusRows(pass.bus, output, from, to);
            if (pass.mixUnder)
                mixRows(*pass.mixUnder, pass.share, output, from, to);
            for (const LayerDraw& draw : draws_) {
                // `box` is set when the picture was not scaled beforehand. Its rows for this band
                // are made here, just before they are laid down.
                if (draw.box) {
                    const UnturnedBox box
                        = unturnedBox(draw.box->width(), draw.box->height(), *draw.layer, output);
                    // With the box's top at 100, band 96 to 112 needs box rows 0 to 12. A band
                    // above the box gives an end below its begin, which scaleBoxRows ignores.
                    if (box.shows())
                        scaleBoxRows(*draw.picture, *draw.box, std::max(box.y0, from) - box.top,
                            std::min(box.y1, to) - box.top);
                }
                drawBoxRows(*draw.content, *draw.layer, output, from, to);
            }
            if (pass.mixOver)
                mixRows(*pass.mixOver, pass.share, output, from, to);
        }
    });
    // The rows of a box off the canvas, so that the box is whole when the next frame draws it again.
    for (const LayerDraw& draw : draws_) {
        if (!draw.box)
            continue;
        const UnturnedBox box = unturnedBox(draw.box->width(), draw.box->height(), *draw.layer, output);
        // A box of 100 rows with its top at -20 has shown rows 20 to 100, so rows 0 to 20 are
        // still to be made. For a box wholly off the canvas both limits are its height, so the
        // first call scales all of it and the second nothing.
        const int shownBegin = box.shows() ? box.y0 - box.top : draw.box->height();
        const int shownEnd = box.shows() ? box.y1 - box.top : draw.box->height();
        scaleBoxRows(*draw.picture, *draw.box, 0, shownBegin);
        scaleBoxRows(*draw.picture, *draw.box, shownEnd, draw.box->height());
    }
    draws_.clear();
    drawnIds_.clear();
}

// Brings the layer's box up to date in three steps, each kept in its BoxedPicture: the scaled
// picture or text, the keyed copy, the effects. An empty result means there is nothing to draw.
LayerCompositor::LayerDraw LayerCompositor::boxedContent(
    const LayerPicture& layer, int width, int height, int canvasHeight, bool mayScaleInPass)
{
    // A std::map keeps its elements in place, so this reference and the pointers handed out hold
    // while other layers are added.
    BoxedPicture& box = boxes_[layer.layer.id];
    const TitleOverlay* title = layer.layer.source.titleOverlay();
    // A placeholder goes before everything else, and a title that comes with a picture is treated
    // as a picture. Text gets neither key nor effects.
    const bool drawsText = layer.placeholderText || (title && !layer.picture);
    // Text is compared by content and pictures by key. A key of 0 never matches, so such a picture
    // is scaled again each frame.
    const bool same = box.boxed && box.width == width && box.height == height
        && box.placeholderText == layer.placeholderText
        && (drawsText ? box.title == (title ? std::optional(*title) : std::nullopt)
                      : layer.pictureKey != 0 && box.pictureKey == layer.pictureKey);
    if (!same) {
        // Pictures of the same size are drawn again into the textures of the last frame: only this
        // cache holds them.
        const bool sameSize = box.width == width && box.height == height;
        // Only a texture made by newCanvas is drawn over; one that came from TitleRenderer is
        // replaced.
        const bool reusable = sameSize && box.boxedIsCanvas && !drawsText;
        // The keyed texture is kept as a target for the next key, while the key settings are
        // cleared, so the key runs again on the new picture.
        box = BoxedPicture {layer.pictureKey, title ? std::optional(*title) : std::nullopt,
            layer.placeholderText, width, height, reusable ? box.boxed : nullptr, reusable, std::nullopt,
            sameSize ? box.keyed : nullptr};
        if (layer.placeholderText) {
            box.boxed = TitleRenderer::renderPlaceholder(*layer.placeholderText, width, height, canvasHeight);
        } else if (drawsText) {
            box.boxed = TitleRenderer::renderTitle(*title, width, height);
        } else if (layer.picture && isBgra(*layer.picture) && layer.picture->width() > 0
            && layer.picture->height() > 0) {
            box.boxed = box.boxed ? box.boxed : newCanvas(width, height);
            box.boxedIsCanvas = box.boxed != nullptr;
            // Nothing else reads the box before the canvas does: the pass scales its rows as it lays them.
            if (box.boxed && mayScaleInPass && !layer.layer.chromaKey.enabled && !actingChain(layer))
                return {&layer.layer, box.boxed.get(), box.boxed.get(), layer.picture.get()};
            if (box.boxed)
                rows_(height,
                    [&](int begin, int end) { scaleBoxRows(*layer.picture, *box.boxed, begin, end); });
        } else {
            // Without a box the comparison above fails next time as well, so the layer is tried
            // again on the next frame.
            box.boxed = nullptr;
        }
    }
    if (!box.boxed)
        return {};
    // Titles and placeholders are never keyed.
    if (drawsText)
        return {&layer.layer, box.boxed.get()};
    if (!layer.layer.chromaKey.enabled)
        return {&layer.layer, withEffects(layer, box, box.boxed)};
    // The key runs again when its settings change or the box was made anew; otherwise the keyed
    // copy of an earlier frame serves.
    if (!box.keyed || box.keySettings != layer.layer.chromaKey) {
        box.keySettings = layer.layer.chromaKey;
        box.keyed = box.keyed ? box.keyed : newCanvas(width, height);
        platform::KernelArguments arguments;
        arguments.setTexture(box.boxed, 0);
        arguments.setTexture(box.keyed, 1);
        arguments.setBytes(uniformsFor(layer.layer.chromaKey, width, height));
        // A picture that cannot be keyed is shown as it is.
        if (!box.keyed || !effects::ChromaKeyKernel::run(arguments, rows_)) {
            // Clearing both makes the next frame try the key again.
            box.keyed = nullptr;
            box.keySettings = std::nullopt;
            return {&layer.layer, withEffects(layer, box, box.boxed)};
        }
    }
    return {&layer.layer, withEffects(layer, box, box.keyed)};
}

const Texture* LayerCompositor::withEffects(
    const LayerPicture& layer, BoxedPicture& box, const platform::SharedTexture& content)
{
    // The chain runs anew on each call, even for an unchanged box, so the former result is dropped
    // first.
    box.effected = nullptr;
    const effects::SharedEffectChainSnapshot chain = actingChain(layer);
    if (!chain || !commandQueue_)
        return content.get();
    const platform::SharedCommandBuffer commandBuffer = commandQueue_->makeCommandBuffer();
    if (!commandBuffer)
        return content.get();
    commandBuffer->setLabel("LayerCompositor.layerEffects");
    platform::SharedTexture result = chain->apply(content, *commandBuffer, *device_, &effectOutputs_);
    if (!commandBuffer->commit())
        return content.get();
    // The canvas pass reads the pixels directly afterwards, so the work must have finished. If a
    // step fails, the layer is shown without effects.
    commandBuffer->waitUntilCompleted();
    if (!result || commandBuffer->status() != platform::CommandBufferStatus::completed)
        return content.get();
    // The box takes ownership, which keeps the returned bare pointer valid until the layer has
    // been drawn.
    box.effected = std::move(result);
    return box.effected.get();
}

} // namespace tessaroy::production
