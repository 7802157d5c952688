/*
 * Wraps each pushed pixel buffer as a texture on a serial queue and publishes the newest one under
 * a lock. push only posts a job; convert does the work there and stores the result in State, which
 * currentTexture and processedPushCount read under the same mutex. Jobs hold State and not the
 * renderer, so a late one still has valid memory to lock.
 */
#include "Video/ProgramRenderer.h"

namespace tessaroy::video {

std::shared_ptr<ProgramRenderer> ProgramRenderer::make(std::shared_ptr<platform::Device> device)
{
    return std::shared_ptr<ProgramRenderer>(new ProgramRenderer(std::move(device)));
}

ProgramRenderer::ProgramRenderer(std::shared_ptr<platform::Device> device)
    : device_(std::move(device))
    , state_(std::make_shared<State>())
    , textureQueue_(std::make_unique<platform::SerialExecutor>("app.tessaroy.programrenderer"))
{
}

ProgramRenderer::~ProgramRenderer()
{
    {
        // The flag is set before the queue goes, so a conversion that gets the lock later returns
        // without storing a texture.
        std::lock_guard lock(state_->mutex);
        state_->released = true;
        state_->currentTexture.reset();
    }
    textureQueue_.reset();
}

void ProgramRenderer::push(platform::SharedPixelBuffer pixelBuffer)
{
    textureQueue_->post([state = state_, buffer = std::move(pixelBuffer)]() { convert(*state, buffer); });
}

void ProgramRenderer::convert(State& state, const platform::SharedPixelBuffer& pixelBuffer)
{
    platform::SharedTexture texture;
    if (pixelBuffer && pixelBuffer->format() == platform::PixelBufferFormat::bgra8)
        texture = platform::Texture::wrapPlane(pixelBuffer, 0, platform::PixelFormat::bgra8Unorm)
                      .value_or(nullptr);
    // Wrapping is done before the lock is taken, so readers wait only for the pointer swap.
    std::lock_guard lock(state.mutex);
    if (state.released)
        return;
    if (texture)
        state.currentTexture = std::move(texture);
    ++state.frameCounter;
}

platform::SharedTexture ProgramRenderer::currentTexture() const
{
    std::lock_guard lock(state_->mutex);
    return state_->currentTexture;
}

std::uint64_t ProgramRenderer::processedPushCount() const
{
    std::lock_guard lock(state_->mutex);
    return state_->frameCounter;
}

} // namespace tessaroy::video
