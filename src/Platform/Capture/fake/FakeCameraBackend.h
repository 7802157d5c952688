// Synthetic cameras for tests and demos, standing in for hardware the machine lacks. Cameras
// appear and vanish on command; an open camera produces the moving test pattern with its frame
// counter, frame by frame on command or by itself at its frame rate. Not offered to users.
// Commands and signals on the owning (main) thread; cameras(), open() and configure() from any.
#pragma once

#include "Platform/Capture/CameraBackend.h"
#include "Platform/Capture/fake/FakeCameraPattern.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace tessaroy::platform {

class FakeCameraStream;

class FakeCameraBackend final : public CameraBackend {
    Q_OBJECT
public:
    explicit FakeCameraBackend(QObject* parent = nullptr);
    ~FakeCameraBackend() override;

    // A camera with one YUYV 640x480 format at 30 and 15 fps and one MJPEG 1280x720 at 30 fps.
    static CameraDeviceDescription camera(const std::string& uniqueId, const std::string& name);

    // Ends the camera's stream with this error, as a failing device does; the camera stays.
    void failStream(const std::string& uniqueId, CaptureError error);
    // Plugs a camera in; `announce` false makes it appear without a connect event.
    void addCamera(CameraDeviceDescription camera, bool announce = true);
    // Unplugs it: a stream on it ends with deviceGone; `announce` false skips the disconnect event.
    void removeCamera(const std::string& uniqueId, bool announce = true);
    // The next open() of the camera fails with this error (EACCES, EBUSY stand-ins); none clears.
    void setOpenFailure(const std::string& uniqueId, std::optional<CaptureError> error);
    // Streams of the camera opened from now on show this one colour under the frame number (none:
    // the pattern again).
    void paintSolid(const std::string& uniqueId, std::optional<FakeCameraPattern::SolidColour> colour);
    // Frames deliver on their own thread at the active frame interval instead of on command.
    void setFreeRunning(bool freeRunning);

    // Delivers `count` pattern frames of an open camera on the calling thread; returns how many
    // went out (0 when the camera is not streaming).
    int deliverFrames(const std::string& uniqueId, int count = 1);
    // Delivers bytes that are not a picture of the active format.
    void deliverCorruptFrame(const std::string& uniqueId);

    // While held, cameras() waits, so a test can act during a discovery.
    void holdEnumeration();
    void releaseEnumeration();
    int enumerationCount() const;
    // Whether a cameras() call is under way.
    bool isEnumerating() const;

    bool isStreaming(const std::string& uniqueId) const;
    int openCount(const std::string& uniqueId) const;

    std::vector<CameraDeviceDescription> cameras() override;
    std::expected<std::unique_ptr<CameraStream>, CaptureError> open(const std::string& uniqueId) override;
    std::expected<CameraActiveFormat, CaptureError> configure(
        const std::string& uniqueId, const FormatRequest& request) override;

private:
    friend class FakeCameraStream;
    struct Device {
        CameraDeviceDescription description;
        std::optional<CameraActiveFormat> activeFormat;
        std::optional<CaptureError> openFailure;
        int openCount = 0;
        uint64_t nextFrameNumber = 0;
        std::optional<FakeCameraPattern::SolidColour> solid;
        FakeCameraStream* stream = nullptr;
    };
    void streamStopped(const std::string& uniqueId, FakeCameraStream* stream);

    mutable std::mutex m_mutex;
    std::condition_variable m_enumerationGate;
    bool m_enumerationHeld = false;
    int m_enumerationCount = 0;
    int m_enumerationsUnderWay = 0;
    bool m_freeRunning = false;
    std::vector<std::string> m_order;
    std::map<std::string, Device> m_devices;
};

} // namespace tessaroy::platform
