/*
 * Draws black frames through the same slot, encode and commit steps as a renderer with a picture,
 * and merely stores the blur values.
 */
#include "Video/MainRenderer.h"

#include "Video/LetterboxDraw.h"

namespace tessaroy::video {

std::unique_ptr<MainRenderer> MainRenderer::make(
    std::shared_ptr<platform::Device> device, bool blurEnabled, float blurAmount)
{
    auto commandQueue = device ? device->makeCommandQueue() : nullptr;
    if (!commandQueue)
        return nullptr;
    return std::unique_ptr<MainRenderer>(new MainRenderer(std::move(commandQueue), blurEnabled, blurAmount));
}

MainRenderer::MainRenderer(
    std::shared_ptr<platform::CommandQueue> commandQueue, bool blurEnabled, float blurAmount)
    : commandQueue_(std::move(commandQueue))
    , blurEnabled_(blurEnabled)
    , blurAmount_(blurAmount)
{
}

void MainRenderer::updateBlur(bool blurEnabled, float blurAmount)
{
    blurEnabled_ = blurEnabled;
    blurAmount_ = blurAmount;
}

void MainRenderer::draw(const std::shared_ptr<DrawableLayer>& layer)
{
    // A null layer ends like a skipped frame, but takes no slot and is not counted as skipped.
    auto frame = layer ? inFlight_->beginFrame(*layer, *commandQueue_, "MainRenderer") : std::nullopt;
    if (!frame)
        return;
    auto& commandBuffer = frame->commandBuffer;
    const platform::SharedTexture drawable = frame->drawable;
    // With a null source the empty box does not matter: the whole drawable is filled. The lambda
    // holds its own reference to the drawable, so the work may run after this call returns.
    commandBuffer->encode([drawable] { return drawLetterboxed(nullptr, *drawable, QRect()); });
    // A buffer made just now cannot have been committed before.
    (void)commandBuffer->commit();
}

} // namespace tessaroy::video
