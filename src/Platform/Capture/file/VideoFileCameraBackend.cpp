/*
 * Opens each given path once at construction and turns the readable ones into camera descriptions,
 * in a list that no later call changes. A lookup by unique id finds the description, and its
 * location is the path a new stream is built on. The reader opened here only supplies size and
 * rate and is gone before the constructor returns.
 */
#include "Platform/Capture/file/VideoFileCameraBackend.h"

#include "Platform/Capture/CameraPixelFormat.h"
#include "Platform/Capture/file/LoopingVideoReader.h"
#include "Platform/Capture/file/VideoFileCameraStream.h"
#include "Platform/Log/Logger.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tessaroy::platform {

namespace {

const Logger& fileCameraLog()
{
    static const Logger logger("com.tessaroy", "VideoFileCameraBackend");
    return logger;
}

// Milliseconds per thousand frames, so 29.97 fps stays 29.97.
CameraFormatDescription::FrameInterval intervalOf(double framesPerSecond)
{
    // The rate is kept to three decimals: 29.97 gives 29970, so the pair is 1000 over 29970, about
    // 0.0334 seconds a frame.
    return {1000, uint32_t(std::lround(framesPerSecond * 1000))};
}

} // namespace

VideoFileCameraBackend::VideoFileCameraBackend(const std::vector<std::string>& paths, QObject* parent)
    : CameraBackend(parent)
{
    for (const std::string& path : paths) {
        const auto reader = LoopingVideoReader::open(path);
        if (!reader) {
            fileCameraLog().error("Test camera \"{}\" left out: {}",
                logPublic(std::filesystem::path(path).filename().string()),
                logPublic(mediaErrorText(reader.error())));
            continue;
        }
        const double rate = (*reader)->framesPerSecond();
        CameraDeviceDescription camera;
        // The whole path goes into the id, so two files of the same name in different folders stay
        // two cameras, even though both show the same name.
        camera.uniqueId = "file:" + path;
        camera.name = std::filesystem::path(path).stem().string();
        camera.modelId = "file";
        camera.manufacturer = "Tessaroy Test Cameras";
        camera.location = path;
        // configure() takes the front of the format list and of its interval list without a check,
        // so neither may be left empty here.
        camera.formats = {{CameraPixelFormat::nv12VideoRange, (*reader)->width(), (*reader)->height(),
            {{rate, rate}}, {intervalOf(rate)}}};
        m_cameras.push_back(std::move(camera));
    }
}

const CameraDeviceDescription* VideoFileCameraBackend::find(const std::string& uniqueId) const
{
    const auto found = std::ranges::find(m_cameras, uniqueId, &CameraDeviceDescription::uniqueId);
    // The pointer goes into m_cameras, which only the constructor fills, so it stays valid as long
    // as the backend lives.
    return found == m_cameras.end() ? nullptr : &*found;
}

std::vector<CameraDeviceDescription> VideoFileCameraBackend::cameras()
{
    return m_cameras;
}

std::expected<std::unique_ptr<CameraStream>, CaptureError> VideoFileCameraBackend::open(
    const std::string& uniqueId)
{
    const CameraDeviceDescription* camera = find(uniqueId);
    if (!camera)
        return std::unexpected(CaptureError::deviceNotFound);
    // Only the path is handed over. The stream opens the file when it plays, so a file deleted
    // since the listing is reported through its end handler and not here.
    return std::make_unique<VideoFileCameraStream>(camera->location);
}

std::expected<CameraActiveFormat, CaptureError> VideoFileCameraBackend::configure(
    const std::string& uniqueId, const FormatRequest&)
{
    const CameraDeviceDescription* camera = find(uniqueId);
    if (!camera)
        return std::unexpected(CaptureError::deviceNotFound);
    const CameraFormatDescription& format = camera->formats.front();
    return CameraActiveFormat {format, format.frameIntervals.front()};
}

} // namespace tessaroy::platform
