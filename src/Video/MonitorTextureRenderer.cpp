/*
 * Fits a supplied texture into a drawable and queues the drawing, or queues only another present
 * when neither the texture nor the drawable's size has changed. `draw` chooses between the two
 * paths; the drawing path records what it showed in `lastTexture_` and `lastDrawable_`, and the
 * next call compares against that pair. Both paths use the one command queue, which keeps a
 * repeated present behind the drawing it repeats.
 */
#include "Video/MonitorTextureRenderer.h"

#include "Video/LetterboxDraw.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::video {

using platform::ScaleUniforms;
using platform::SharedTexture;

std::shared_ptr<MonitorTextureRenderer> MonitorTextureRenderer::make(
    std::shared_ptr<platform::Device> device, TextureSupplier textureSupplier)
{
    if (!device)
        return nullptr;
    auto commandQueue = device->makeCommandQueue();
    if (!commandQueue)
        return nullptr;
    commandQueue->setLabel("MonitorTextureRenderer");
    return std::shared_ptr<MonitorTextureRenderer>(
        new MonitorTextureRenderer(std::move(device), std::move(commandQueue), std::move(textureSupplier)));
}

MonitorTextureRenderer::MonitorTextureRenderer(std::shared_ptr<platform::Device> device,
    std::shared_ptr<platform::CommandQueue> commandQueue, TextureSupplier textureSupplier)
    : device_(std::move(device))
    , commandQueue_(std::move(commandQueue))
    , textureSupplier_(std::move(textureSupplier))
    , inFlight_(std::make_shared<FramesInFlight>(maximumFramesInFlight))
{
}

void MonitorTextureRenderer::setTextureSupplier(TextureSupplier textureSupplier)
{
    textureSupplier_ = std::move(textureSupplier);
}

ScaleUniforms MonitorTextureRenderer::scaleFor(
    int drawableWidth, int drawableHeight, int textureWidth, int textureHeight)
{
    // Sides are raised to 1 first, so neither ratio divides by zero. A 1920x1080 drawable and a
    // 1440x1080 texture have aspects 1.778 and 1.333: the view is the wider one, so the texture
    // gets 0.75 of the width and the full height.
    const double viewAspect = double(std::max(1, drawableWidth)) / double(std::max(1, drawableHeight));
    const double textureAspect = double(std::max(1, textureWidth)) / double(std::max(1, textureHeight));
    if (viewAspect > textureAspect)
        return {float(textureAspect / viewAspect), 1.0f};
    return {1.0f, float(viewAspect / textureAspect)};
}

QRect MonitorTextureRenderer::boxFor(ScaleUniforms scale, int drawableWidth, int drawableHeight)
{
    // A fraction that is not finite counts as the full side. 0.75 of 1920 gives 1440 pixels, which
    // the centring below places at x = 240.
    auto side = [](float fraction, int full) {
        const float f = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 1.0f;
        return std::clamp(int(std::lround(f * float(full))), 0, full);
    };
    const int width = side(scale.x, drawableWidth);
    const int height = side(scale.y, drawableHeight);
    return QRect((drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height);
}

void MonitorTextureRenderer::draw(const std::shared_ptr<DrawableLayer>& layer)
{
    if (layer && lastDrawable_
        && layer->drawableSize() == QSize(lastDrawable_->width(), lastDrawable_->height())) {
        // Two nulls in a row also compare equal, so an idle view repeats its last drawable too.
        SharedTexture texture = textureSupplier_ ? textureSupplier_() : nullptr;
        if (texture == lastTexture_) {
            presentAgain(layer);
            return;
        }
        drawFrame(layer, std::move(texture));
        return;
    }
    // An empty optional means the supplier has not been asked yet; `drawFrame` then asks it only
    // once a frame has begun. A null texture inside the optional is an answer and is not asked for
    // again.
    drawFrame(layer, std::nullopt);
}

void MonitorTextureRenderer::presentAgain(const std::shared_ptr<DrawableLayer>& layer)
{
    // Behind the frames in flight, so the drawable is shown only once drawn, and only if it was.
    const SharedTexture drawable = lastDrawable_;
    const platform::SharedCommandBuffer buffer = commandQueue_->makeCommandBuffer();
    if (!buffer)
        return;
    buffer->setLabel("MonitorTextureRenderer unchanged");
    // If the layer has moved on to another drawable by now, the old picture must not replace it.
    buffer->addCompletedHandler([target = std::weak_ptr<DrawableLayer>(layer), drawable](const auto&) {
        if (auto shown = target.lock(); shown && shown->presentedDrawable() == drawable)
            shown->present(drawable);
    });
    (void)buffer->commit();
}

void MonitorTextureRenderer::drawFrame(
    const std::shared_ptr<DrawableLayer>& layer, std::optional<SharedTexture> supplied)
{
    auto frame = layer ? inFlight_->beginFrame(*layer, *commandQueue_, "MonitorTextureRenderer") : std::nullopt;
    if (!frame)
        return;
    const SharedTexture drawable = frame->drawable;
    SharedTexture texture = supplied ? std::move(*supplied) : textureSupplier_ ? textureSupplier_() : nullptr;
    QRect box;
    if (texture) {
        const ScaleUniforms scale
            = scaleFor(drawable->width(), drawable->height(), texture->width(), texture->height());
        box = boxFor(scale, drawable->width(), drawable->height());
    }
    frame->commandBuffer->encode(
        [texture, drawable, box]() { return drawLetterboxed(texture.get(), *drawable, box); });
    // Set as a pair and only for a frame that began, so a skipped frame leaves the last comparison
    // valid.
    lastTexture_ = std::move(texture);
    lastDrawable_ = drawable;
    // A buffer made just now cannot have been committed before.
    (void)frame->commandBuffer->commit();
}

} // namespace tessaroy::video
