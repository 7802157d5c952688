#include "Production/LayerCompositor.h"

#include "Production/PremultipliedBlend.h"
#include "Production/TitleRenderer.h"

#include "Effects/ChromaKeyUniforms.h"
#include "Platform/Gfx/KernelArguments.h"
#include "Platform/Gfx/WorkerPool.h"

#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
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
    const double scale = std::min(double(width) / source.width(), double(height) / source.height());
    const int fittedWidth = std::clamp(int(std::lround(source.width() * scale)), 1, width);
    const int fittedHeight = std::clamp(int(std::lround(source.height() * scale)), 1, height);
    return {(width - fittedWidth) / 2, (height - fittedHeight) / 2, fittedWidth, fittedHeight};
}

// Scales `crop` of `source` into all of `target`, rows [rowBegin, rowEnd) of the target only.
void scaleRows(const Texture& source, Rect crop, Texture& target, Rect place, int rowBegin, int rowEnd)
{
    const std::uint8_t* from = source.row(crop.y) + std::size_t(crop.x) * 4;
    std::uint8_t* to = target.mutableRow(place.y) + std::size_t(place.x) * 4;
    if (crop.width == place.width && crop.height == place.height) {
        libyuv::CopyPlane(from + source.bytesPerRow() * std::size_t(rowBegin), int(source.bytesPerRow()),
            to + target.bytesPerRow() * std::size_t(rowBegin), int(target.bytesPerRow()), place.width * 4,
            rowEnd - rowBegin);
        return;
    }
    libyuv::ARGBScaleClip(from, int(source.bytesPerRow()), crop.width, crop.height, to,
        int(target.bytesPerRow()), place.width, place.height, 0, rowBegin, place.width, rowEnd - rowBegin,
        libyuv::kFilterBilinear);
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
    const double fx = x - 0.5;
    const double fy = y - 0.5;
    const int x0 = int(std::floor(fx));
    const int y0 = int(std::floor(fy));
    const double tx = fx - x0;
    const double ty = fy - y0;
    const auto at = [&](int px, int py) -> std::uint32_t {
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
    for (int shift = 0; shift < 32; shift += 8) {
        const double c = ((p00 >> shift) & 0xff) * w00 + ((p10 >> shift) & 0xff) * w10
            + ((p01 >> shift) & 0xff) * w01 + ((p11 >> shift) & 0xff) * w11;
        out |= std::uint32_t(std::clamp(int(std::lround(c)), 0, 255)) << shift;
    }
    return out;
}

} // namespace

LayerCompositor::RowRunner LayerCompositor::oneCore()
{
    return [](int height, const std::function<void(int, int)>& body) { body(0, height); };
}

LayerCompositor::RowRunner LayerCompositor::allCores()
{
    return [](int height, const std::function<void(int, int)>& body) {
        platform::parallelRows(height, body, rowGranule);
    };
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
    drawBus(bus, output);
    if (mix && mix->layersStayOnAir)
        mixIn(*mix, output);
    drawLayers(layers, output);
    if (mix && !mix->layersStayOnAir)
        mixIn(*mix, output);
    return {};
}

void LayerCompositor::mixIn(const TransitionMix& mix, Texture& output)
{
    // The interpolation counts the incoming share in 256ths; 256 itself is a plain copy.
    const int share = mix.amount > 0 ? int(std::lround(std::min(mix.amount, 1.0) * 256)) : 0;
    if (share == 0)
        return;
    const int width = output.width();
    const int height = output.height();
    const Texture* incoming = mix.incoming.get();
    if (!incoming || !isBgra(*incoming) || incoming->width() != width || incoming->height() != height) {
        if (!fittedIncoming_ || fittedIncoming_->width() != width || fittedIncoming_->height() != height)
            fittedIncoming_ = newCanvas(width, height);
        if (!fittedIncoming_)
            return;
        drawBus(incoming, *fittedIncoming_);
        incoming = fittedIncoming_.get();
    } else {
        fittedIncoming_.reset();
    }
    const int from = int(incoming->bytesPerRow());
    const int to = int(output.bytesPerRow());
    rows_(height, [&](int begin, int end) {
        if (share >= 256)
            libyuv::CopyPlane(
                incoming->row(begin), from, output.mutableRow(begin), to, width * 4, end - begin);
        else
            libyuv::ARGBInterpolate(output.mutableRow(begin), to, incoming->row(begin), from,
                output.mutableRow(begin), to, width, end - begin, share);
    });
}

void LayerCompositor::drawLayers(const std::vector<LayerPicture>& layers, Texture& output)
{
    std::vector<const LayerPicture*> ordered;
    for (const LayerPicture& layer : layers)
        ordered.push_back(&layer);
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const LayerPicture* a, const LayerPicture* b) { return a->layer.zIndex < b->layer.zIndex; });
    std::map<QUuid, BoxedPicture> previous = std::move(boxes_);
    boxes_.clear();
    effectOutputs_.tick();
    for (const LayerPicture* each : ordered) {
        const LayerPicture& layer = *each;
        const int width = int(std::lround(output.width() * layer.layer.sizeNorm.width));
        const int height = int(std::lround(output.height() * layer.layer.sizeNorm.height));
        if (!layer.layer.isEnabled || width <= 0 || height <= 0 || !std::isfinite(layer.layer.centerNorm.x)
            || !std::isfinite(layer.layer.centerNorm.y))
            continue;
        if (auto kept = previous.extract(layer.layer.id))
            boxes_.insert(std::move(kept));
        if (const Texture* content = boxedContent(layer, width, height, output.height()))
            drawBox(*content, layer.layer, output);
    }
}

const Texture* LayerCompositor::boxedContent(
    const LayerPicture& layer, int width, int height, int canvasHeight)
{
    BoxedPicture& box = boxes_[layer.layer.id];
    const TitleOverlay* title = layer.layer.source.titleOverlay();
    const bool drawsText = layer.placeholderText || (title && !layer.picture);
    const bool same = box.boxed && box.width == width && box.height == height
        && box.placeholderText == layer.placeholderText
        && (drawsText ? box.title == (title ? std::optional(*title) : std::nullopt)
                      : layer.pictureKey != 0 && box.pictureKey == layer.pictureKey);
    if (!same) {
        // Pictures of the same size are drawn again into the textures of the last frame: only this
        // cache holds them.
        const bool sameSize = box.width == width && box.height == height;
        const bool reusable = sameSize && box.boxedIsCanvas && !drawsText;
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
            if (box.boxed) {
                const Rect crop = fillCrop(*layer.picture, width, height);
                rows_(height, [&](int begin, int end) {
                    scaleRows(*layer.picture, crop, *box.boxed, {0, 0, width, height}, begin, end);
                });
            }
        } else {
            box.boxed = nullptr;
        }
    }
    if (!box.boxed)
        return nullptr;
    // Titles and placeholders are never keyed.
    if (drawsText)
        return box.boxed.get();
    if (!layer.layer.chromaKey.enabled)
        return withEffects(layer, box, box.boxed);
    if (!box.keyed || box.keySettings != layer.layer.chromaKey) {
        box.keySettings = layer.layer.chromaKey;
        box.keyed = box.keyed ? box.keyed : newCanvas(width, height);
        platform::KernelArguments arguments;
        arguments.setTexture(box.boxed, 0);
        arguments.setTexture(box.keyed, 1);
        arguments.setBytes(uniformsFor(layer.layer.chromaKey, width, height));
        // A picture that cannot be keyed is shown as it is.
        if (!box.keyed || !effects::ChromaKeyKernel::run(arguments, rows_)) {
            box.keyed = nullptr;
            box.keySettings = std::nullopt;
            return withEffects(layer, box, box.boxed);
        }
    }
    return withEffects(layer, box, box.keyed);
}

const Texture* LayerCompositor::withEffects(
    const LayerPicture& layer, BoxedPicture& box, const platform::SharedTexture& content)
{
    box.effected = nullptr;
    const effects::SharedEffectChainSnapshot chain = layer.effects ? layer.effects->snapshot() : nullptr;
    if (!chain || !chain->isEnabled || chain->effects.empty() || !commandQueue_)
        return content.get();
    const platform::SharedCommandBuffer commandBuffer = commandQueue_->makeCommandBuffer();
    if (!commandBuffer)
        return content.get();
    commandBuffer->setLabel("LayerCompositor.layerEffects");
    platform::SharedTexture result = chain->apply(content, *commandBuffer, *device_, &effectOutputs_);
    if (!commandBuffer->commit())
        return content.get();
    commandBuffer->waitUntilCompleted();
    if (!result || commandBuffer->status() != platform::CommandBufferStatus::completed)
        return content.get();
    box.effected = std::move(result);
    return box.effected.get();
}

void LayerCompositor::drawBus(const Texture* bus, Texture& output) const
{
    const int width = output.width();
    const int height = output.height();
    const bool shown = bus && isBgra(*bus) && bus->width() > 0 && bus->height() > 0;
    const Rect place = shown ? fitInto(*bus, width, height) : Rect {};
    rows_(height, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(output.mutableRow(y));
            const bool inside = y >= place.y && y < place.y + place.height;
            if (!inside) {
                std::fill(row, row + width, 0xff000000u);
                continue;
            }
            std::fill(row, row + place.x, 0xff000000u);
            std::fill(row + place.x + place.width, row + width, 0xff000000u);
        }
        if (!shown)
            return;
        const int first = std::max(begin, place.y) - place.y;
        const int last = std::min(end, place.y + place.height) - place.y;
        if (first < last)
            scaleRows(*bus, {0, 0, bus->width(), bus->height()}, output, place, first, last);
    });
}

void LayerCompositor::drawBox(const Texture& content, const CompositedLayer& layer, Texture& output) const
{
    const unsigned opacity = unsigned(std::lround(std::clamp(double(layer.opacity), 0.0, 1.0) * 256));
    if (opacity == 0)
        return;
    const int width = output.width();
    const int height = output.height();
    const double centreX = width * layer.centerNorm.x;
    const double centreY = height * layer.centerNorm.y;
    const double halfW = content.width() / 2.0;
    const double halfH = content.height() / 2.0;
    const double degrees
        = std::isfinite(layer.rotationDegrees) ? std::fmod(double(layer.rotationDegrees), 360.0) : 0;

    if (degrees == 0) {
        const int left = int(std::lround(centreX - halfW));
        const int top = int(std::lround(centreY - halfH));
        const int x0 = std::max(0, left);
        const int x1 = std::min(width, left + content.width());
        const int y0 = std::max(0, top);
        const int y1 = std::min(height, top + content.height());
        if (x0 >= x1 || y0 >= y1)
            return;
        rows_(y1 - y0, [&](int begin, int end) {
            for (int y = y0 + begin; y < y0 + end; ++y) {
                const auto* from = reinterpret_cast<const std::uint32_t*>(content.row(y - top)) + (x0 - left);
                auto* to = reinterpret_cast<std::uint32_t*>(output.mutableRow(y)) + x0;
                blendPremultipliedOver(from, to, x1 - x0, opacity);
            }
        });
        return;
    }

    // Clockwise on screen (y down) about the box centre; each canvas pixel samples the box backwards.
    const double radians = degrees * std::numbers::pi / 180.0;
    const double cosA = std::cos(radians);
    const double sinA = std::sin(radians);
    const double reachX = std::abs(halfW * cosA) + std::abs(halfH * sinA) + 1;
    const double reachY = std::abs(halfW * sinA) + std::abs(halfH * cosA) + 1;
    const int x0 = std::max(0, int(std::floor(centreX - reachX)));
    const int x1 = std::min(width, int(std::ceil(centreX + reachX)));
    const int y0 = std::max(0, int(std::floor(centreY - reachY)));
    const int y1 = std::min(height, int(std::ceil(centreY + reachY)));
    if (x0 >= x1 || y0 >= y1)
        return;
    rows_(y1 - y0, [&](int begin, int end) {
        std::vector<std::uint32_t> span(std::size_t(x1 - x0));
        for (int y = y0 + begin; y < y0 + end; ++y) {
            const double dy = y + 0.5 - centreY;
            for (int x = x0; x < x1; ++x) {
                const double dx = x + 0.5 - centreX;
                span[std::size_t(x - x0)]
                    = sample(content, dx * cosA + dy * sinA + halfW, -dx * sinA + dy * cosA + halfH);
            }
            blendPremultipliedOver(
                span.data(), reinterpret_cast<std::uint32_t*>(output.mutableRow(y)) + x0, x1 - x0, opacity);
        }
    });
}

} // namespace tessaroy::production
