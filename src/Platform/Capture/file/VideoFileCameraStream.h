// The open stream of one file camera (see VideoFileCameraBackend): a thread of its own decodes the
// file and hands each picture to the hub as an NV12 camera frame at the file's own rate, from the
// start again after its end, until stopped. A file that stops decoding ends the stream.
#pragma once

#include "Platform/Capture/CameraStream.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace tessaroy::platform {

class VideoFileCameraStream final : public CameraStream {
public:
    explicit VideoFileCameraStream(std::string path);
    ~VideoFileCameraStream() override;

    std::expected<void, CaptureError> start(FrameHandler onFrame, EndHandler onEnd) override;
    void stop() override;

private:
    void play(FrameHandler onFrame, EndHandler onEnd);

    std::string m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace tessaroy::platform
