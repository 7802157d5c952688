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
    platform::SharedTexture drawable = layer ? layer->nextDrawable() : nullptr;
    if (!drawable)
        return;
    auto commandBuffer = commandQueue_->makeCommandBuffer();
    commandBuffer->setLabel("MainRenderer");
    commandBuffer->encode([drawable] { return drawLetterboxed(nullptr, *drawable, QRect()); });
    layer->present(*commandBuffer, drawable);
    (void)commandBuffer->commit();
}

} // namespace tessaroy::video
