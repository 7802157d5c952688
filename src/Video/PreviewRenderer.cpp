/*
 * Builds a renderer in two stages and then draws one frame per call. The factory secures a device
 * and command queue first, then looks up both kernels; a failed lookup still yields a renderer,
 * but one whose draw calls return at once. Each drawn frame clears the drawable and runs the
 * fragment kernel on one command buffer, committed at the end.
 */
#include "Video/PreviewRenderer.h"

#include "Platform/Log/Console.h"
#include "Video/LetterboxDraw.h"
#include "Video/PreviewRendererKernels.h"

#include <string_view>

namespace tessaroy::video {

std::unique_ptr<PreviewRenderer> PreviewRenderer::make(
    std::shared_ptr<platform::Device> device, bool blurEnabled, float blurAmount)
{
    // A null device is not yet a failure: the system default is tried first.
    if (!device)
        device = platform::Device::systemDefault();
    auto commandQueue = device ? device->makeCommandQueue() : nullptr;
    if (!commandQueue) {
        platform::console(std::string_view("❌ Failed to create the graphics device or command queue"));
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<PreviewRenderer> renderer(
        new PreviewRenderer(std::move(device), std::move(commandQueue), blurEnabled, blurAmount));
    renderer->setupPipeline();
    return renderer;
}

PreviewRenderer::PreviewRenderer(std::shared_ptr<platform::Device> device,
    std::shared_ptr<platform::CommandQueue> commandQueue, bool blurEnabled, float blurAmount)
    : device_(std::move(device))
    , commandQueue_(std::move(commandQueue))
    , blurEnabled_(blurEnabled)
    , blurAmount_(blurAmount)
{
}

void PreviewRenderer::setupPipeline()
{
    auto vertex = device_->makeComputePipeline(PreviewRendererKernels::vertexKernelName);
    auto fragment = device_->makeComputePipeline(PreviewRendererKernels::fragmentKernelName);
    // Both kernels must resolve, though only the fragment pipeline is kept; otherwise
    // pipelineState_ stays empty, and nothing here retries the lookup.
    if (!vertex || !fragment) {
        platform::console(std::string_view("❌ Failed to load shaders"));
        return;
    }
    // The vertex stage places the triangle from the vertex index alone; the fragment kernel draws it whole.
    pipelineState_ = std::move(*fragment);
}

void PreviewRenderer::updateBlur(bool blurEnabled, float blurAmount)
{
    blurEnabled_ = blurEnabled;
    blurAmount_ = blurAmount;
}

void PreviewRenderer::draw(const std::shared_ptr<DrawableLayer>& layer)
{
    // Checked before beginFrame, so no frame is begun that could not be drawn.
    if (!pipelineState_)
        return;
    auto frame = layer ? inFlight_->beginFrame(*layer, *commandQueue_, "PreviewRenderer") : std::nullopt;
    if (!frame)
        return;
    auto& commandBuffer = frame->commandBuffer;
    const platform::SharedTexture drawable = frame->drawable;
    // Encoded ahead of the kernel, which writes only the triangle's own pixels and leaves the rest
    // as it finds them. The lambda's copy of the pointer keeps the texture alive.
    commandBuffer->encode([drawable] { return drawLetterboxed(nullptr, *drawable, QRect()); });
    platform::KernelArguments arguments;
    arguments.setTexture(drawable, 0);
    commandBuffer->encode(*pipelineState_, std::move(arguments));
    // A buffer made just now cannot have been committed before.
    (void)commandBuffer->commit();
}

} // namespace tessaroy::video
