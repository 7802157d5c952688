// Opens each camera once and fans its frames out to every consumer attached to it: V4L2 lets one
// opener stream, while the app runs a capture session per consumer. The first attachment opens
// and starts the device, each frame is decoded once to BGRA and sent to every attached channel
// (newest-only channels keep a slow consumer from piling frames up), a later attachment starts
// with the newest frame already delivered, and the device closes when the last attachment goes. A device that
// ends (unplugged, failed) finishes every channel.
//
// The hub may be used from any thread. Opening, configuring and closing one camera are serialised
// by that camera's own lifecycle lock, which alone is held across device I/O, so a camera that
// hangs in the driver stalls only its own callers. Lock order: a camera's lifecycle lock, the
// hub's table lock, a device's sink lock; reader threads take only the sink lock.
// The backend must outlive the hub and every attachment.
#pragma once

#include "Platform/Capture/CameraBackend.h"
#include "Platform/Capture/CameraSampleBuffer.h"
#include "Platform/Runtime/Channel.h"
#include "Platform/Time/HostClock.h"

#include <expected>
#include <memory>
#include <optional>
#include <string>

namespace tessaroy::platform {

class CameraCaptureHub {
public:
    using FrameChannel = Channel<CameraSampleBuffer>;

    // One consumer's hold on a camera; dropping it detaches. Move-only; any thread.
    class Attachment {
    public:
        Attachment() = default;
        Attachment(Attachment&& other) noexcept;
        Attachment& operator=(Attachment&& other) noexcept;
        Attachment(const Attachment&) = delete;
        Attachment& operator=(const Attachment&) = delete;
        ~Attachment();

        void detach();
        bool isAttached() const { return m_id != 0; }
        // Why the device ended this attachment's stream: none while it runs, after a detach, or
        // when the hub closed it.
        std::optional<CaptureError> endReason() const;

        // Shared by a device and its attachments; opaque outside the hub.
        struct EndRecord;

    private:
        friend class CameraCaptureHub;
        struct State;
        Attachment(std::weak_ptr<State> hub, std::string uniqueId, uint64_t id,
            std::shared_ptr<const EndRecord> end);
        std::weak_ptr<State> m_hub;
        std::string m_uniqueId;
        uint64_t m_id = 0;
        std::shared_ptr<const EndRecord> m_end;
    };

    // A consumer's way to attach that may outlive the hub: an attach while the hub is being
    // destroyed finishes first, a later one finds the camera gone. Copyable; any thread.
    class Access {
    public:
        std::expected<Attachment, CaptureError> attach(
            const std::string& uniqueId, std::shared_ptr<FrameChannel> channel) const;

    private:
        friend class CameraCaptureHub;
        explicit Access(std::weak_ptr<Attachment::State> state);
        std::weak_ptr<Attachment::State> m_state;
    };

    CameraCaptureHub(CameraBackend& backend, const HostClock& clock);
    // Closes the hub (below).
    ~CameraCaptureHub();
    CameraCaptureHub(const CameraCaptureHub&) = delete;
    CameraCaptureHub& operator=(const CameraCaptureHub&) = delete;

    // Sends the camera's frames to `channel`: when the camera already runs, the newest frame it
    // delivered at once, then every frame from the next one on. Opens the camera if nobody else has.
    // The channel is finished when the device ends; detaching does not finish it.
    std::expected<Attachment, CaptureError> attach(
        const std::string& uniqueId, std::shared_ptr<FrameChannel> channel);
    Access access() const;
    // Stops every open camera, its reader threads ended on return, and finishes its channels; an attach
    // after this finds the camera gone.
    void close();

    // Sets the format the camera delivers in and returns what its driver agreed to. A camera that
    // streams is stopped, set and started again, and its consumers keep their channels; should it
    // fail to start again, their channels finish with that error.
    std::expected<CameraActiveFormat, CaptureError> configure(
        const std::string& uniqueId, const CameraBackend::FormatRequest& request);

    // What a look at a camera found: held by consumers of this hub, or free and whether it could be
    // taken for a stream.
    struct Probe {
        // Consumers attached to the running camera; the device itself was left alone then.
        int attachments = 0;
        // Why the camera could not be opened and started; deviceBusy when another program streams it.
        std::optional<CaptureError> error;
    };
    // Opens and starts a camera nobody here holds, and stops it at once, under the camera's
    // lifecycle lock, so an attach waits for the look instead of racing it. Blocks on device I/O.
    Probe probe(const std::string& uniqueId);

    bool isOpen(const std::string& uniqueId) const;
    int attachmentCount(const std::string& uniqueId) const;
    // Frames of the camera that could not be decoded, since it was opened.
    uint64_t corruptFrameCount(const std::string& uniqueId) const;

private:
    static std::expected<Attachment, CaptureError> attachTo(const std::shared_ptr<Attachment::State>& state,
        const std::string& uniqueId, std::shared_ptr<FrameChannel> channel);
    // `read(ended, attachments, corruptFrames)` under the locks; its default for a closed camera.
    template<class Read>
    auto readDevice(const std::string& uniqueId, Read read) const;

    std::shared_ptr<Attachment::State> m_state;
};

} // namespace tessaroy::platform
