// The recorder's entry for program pictures given as BGRA textures: behind an on/off gate, each
// texture is copied into a pooled pixel buffer by the texture-to-sample-buffer converter and handed
// to the recorder with the timestamp it came with; sound blocks go to the recorder as they are. Each
// conversion runs as a task of its own on the sink's executor, so the appends return at once; closing
// the gate or destroying the sink cancels the conversions still running. Without a converter (its
// creation failed) pictures are refused and sound still passes.
//
// Made by the recorder's frame tap for the production manager, one per recording connection, which
// opens the gate on the main thread. The appends may come from any thread. The recorder must outlive it.
#pragma once

#include "Recording/ProgramRecorder.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Production/TextureRecordingSink.h"
#include "Video/TextureToSampleBufferConverter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace tessaroy::recording {

class SimpleRecordingSink final : public production::TextureRecordingSink {
public:
    static constexpr int targetWidth = 1920;
    static constexpr int targetHeight = 1080;

    SimpleRecordingSink(ProgramRecorder& recorder, std::shared_ptr<platform::Device> device);
    ~SimpleRecordingSink() override;

    void setActive(bool active) override;
    void appendVideoTexture(platform::SharedTexture texture, platform::MediaTime timestamp) override;
    void appendAudio(audio::AudioSampleBuffer buffer) override;

    bool hasConverter() const { return bool(converter_); }
    std::size_t runningConversions() const;

private:
    // The conversions under way, each with the cancellation that stops it; shared with them so that a
    // conversion that ends after the sink finds it gone.
    struct Conversions {
        std::mutex mutex;
        std::uint64_t nextID = 0;
        std::map<std::uint64_t, platform::CancellationSource> running;
    };

    static QCoro::Task<void> convertAndAppend(
        std::shared_ptr<video::TextureToSampleBufferConverter> converter, ProgramRecorder& recorder,
        platform::SharedTexture texture, platform::MediaTime timestamp, platform::CancellationToken token,
        std::weak_ptr<Conversions> conversions, std::uint64_t id);
    void cancelConversions();

    ProgramRecorder& recorder_;
    std::shared_ptr<video::TextureToSampleBufferConverter> converter_;
    std::atomic<bool> isActive_ = false;
    const std::shared_ptr<Conversions> conversions_ = std::make_shared<Conversions>();
    // Last, so it goes first and nothing it runs outlives what it reads.
    platform::SerialExecutor executor_ {QStringLiteral("SimpleRecordingSink")};
};

} // namespace tessaroy::recording
