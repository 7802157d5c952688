// Turns a stream of BGRA pixel buffers into a texture that always shows the newest frame: each pushed
// buffer is seen as a texture over its own memory (no copy) on the renderer's serial queue
// "app.tessaroy.programrenderer", in push order, so the producer never waits. A buffer that cannot be
// seen as a BGRA texture leaves the previous texture current.
//
// Shared by its holder; `push` and `currentTexture` from any thread (a reader gets the previous or the
// new texture, whole, and keeps what it read). Pushes still queued when the renderer goes are dropped.
#pragma once

#include "Platform/Gfx/Device.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Video/VideoRenderable.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace tessaroy::video {

class ProgramRenderer final : public VideoRenderable {
public:
    static std::shared_ptr<ProgramRenderer> make(std::shared_ptr<platform::Device> device);
    ~ProgramRenderer() override;

    void push(platform::SharedPixelBuffer pixelBuffer) override;
    platform::SharedTexture currentTexture() const override;
    // Pushes handled on the queue so far, converted or not.
    std::uint64_t processedPushCount() const;

private:
    // What the queued conversions touch: shared with them, so none of them keeps the renderer alive.
    struct State {
        std::mutex mutex;
        platform::SharedTexture currentTexture;
        std::uint64_t frameCounter = 0;
        bool released = false;
    };

    explicit ProgramRenderer(std::shared_ptr<platform::Device> device);
    static void convert(State& state, const platform::SharedPixelBuffer& pixelBuffer);

    std::shared_ptr<platform::Device> device_;
    std::shared_ptr<State> state_;
    std::unique_ptr<platform::SerialExecutor> textureQueue_;
};

} // namespace tessaroy::video
