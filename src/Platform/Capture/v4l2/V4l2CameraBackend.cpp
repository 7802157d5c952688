/*
 * Lists, opens and configures V4L2 cameras and announces those plugged in or out. cameras(),
 * open() and configure() probe the nodes afresh on each call, so they see what is plugged in now,
 * at the price of opening devices. Hot-plug events take another route: a socket notifier reads
 * them, the probing thread examines the node, and the signal is posted to the main thread. m_mutex
 * guards the two maps these threads share, the node paths with their camera ids and the formats
 * last configured.
 */
#include "Platform/Capture/v4l2/V4l2CameraBackend.h"

#include "Platform/Capture/CameraFormatChoice.h"
#include "Platform/Capture/v4l2/UdevV4l2System.h"
#include "Platform/Capture/v4l2/V4l2CameraStream.h"
#include "Platform/Capture/v4l2/V4l2DeviceProbe.h"
#include "Platform/Capture/v4l2/V4l2FormatNegotiation.h"
#include "Platform/Log/Logger.h"
#include "Platform/Runtime/MainThread.h"

#include <algorithm>

namespace tessaroy::platform {

namespace {

const Logger& logger()
{
    static const Logger logger("com.tessaroy", "CameraBackend");
    return logger;
}

} // namespace

V4l2CameraBackend::V4l2CameraBackend(QObject* parent)
    : V4l2CameraBackend(std::make_shared<UdevV4l2System>(), parent)
{
}

V4l2CameraBackend::V4l2CameraBackend(std::shared_ptr<V4l2System> system, QObject* parent)
    : CameraBackend(parent)
    , m_system(std::move(system))
    , m_probing(QStringLiteral("V4l2CameraProbing"))
{
    // Started before cameras() can be called, so a camera plugged in after the first listing
    // raises an event. Without a monitor, listing and opening still work.
    const auto monitor = m_system->startMonitor();
    if (!monitor) {
        logger().error("Cameras plugged in or out will not be noticed: {}", logPublic(monitor.error()));
        return;
    }
    m_notifier = new QSocketNotifier(*monitor, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &V4l2CameraBackend::receiveMonitorEvents);
}

V4l2CameraBackend::~V4l2CameraBackend()
{
    // The notifier watches a descriptor that belongs to m_system. Left to its QObject parent, it
    // would be deleted only after the members, when this object's hold on the system is already
    // gone.
    delete m_notifier;
}

// Takes the identity from the udev properties, which needs no access to the device, and the name
// and formats from the opened device.
std::optional<V4l2CameraBackend::Probed> V4l2CameraBackend::describe(const V4l2System::Node& node)
{
    const auto identity = UdevCameraIdentity::from(node.identity);
    Probed probed;
    auto& camera = probed.description;
    camera.uniqueId = identity.uniqueId;
    camera.modelId = identity.modelId;
    camera.manufacturer = identity.manufacturer;
    camera.isConnected = true;
    camera.location = node.devicePath;

    auto opened = m_system->open(node.devicePath);
    if (!opened) {
        // A camera we may not open is still listed, from what udev knows of it, so that opening
        // it reports the refused access instead of the camera silently missing.
        const auto property = [&](const char* key) {
            const auto it = node.identity.properties.find(key);
            return it == node.identity.properties.end() ? std::string() : it->second;
        };
        // Of the nodes that fail to open, only those with refused access that udev marks as
        // capturing go on. Both colons are part of the search, so a longer word that merely
        // contains "capture" does not match.
        if (opened.error() != CaptureError::accessDenied
            || property("ID_V4L_CAPABILITIES").find(":capture:") == std::string::npos)
            return std::nullopt;
        // The format list stays empty, as it can only be read from the open device.
        camera.name = property("ID_V4L_PRODUCT");
        return probed;
    }
    const auto caps = V4l2DeviceProbe::capabilities(**opened);
    // One camera may have several nodes, for instance one for metadata; those that cannot capture
    // are dropped here.
    if (!caps || !caps->canCapture)
        return std::nullopt;
    camera.name = caps->card;
    probed.multiplanar = caps->multiplanar;
    camera.formats = V4l2DeviceProbe::formats(**opened, caps->multiplanar);
    return probed;
}

std::vector<V4l2CameraBackend::Probed> V4l2CameraBackend::probeAll()
{
    std::vector<Probed> found;
    for (const auto& node : m_system->nodes()) {
        if (auto camera = describe(node))
            found.push_back(std::move(*camera));
    }
    // Nodes in kernel order, so /dev/video0 comes first.
    std::sort(found.begin(), found.end(), [](const Probed& a, const Probed& b) {
        const auto& x = a.description.location;
        const auto& y = b.description.location;
        // The shorter path comes first and equal lengths compare as text: /dev/video2 has 11
        // characters and precedes /dev/video10 with 12, which text order alone would reverse.
        return x.size() != y.size() ? x.size() < y.size() : x < y;
    });
    // The lock is taken only now, after the slow probing. Cameras plugged in before the monitor
    // started raise no added event, so this is where their removal gets an id to report.
    std::lock_guard lock(m_mutex);
    for (const auto& camera : found)
        m_uniqueIdByNode[camera.description.location] = camera.description.uniqueId;
    return found;
}

std::vector<CameraDeviceDescription> V4l2CameraBackend::cameras()
{
    std::vector<CameraDeviceDescription> cameras;
    for (auto& probed : probeAll())
        cameras.push_back(std::move(probed.description));
    return cameras;
}

// Probes every node for a single camera. If two nodes had the same id, the first in node order
// would win.
std::optional<V4l2CameraBackend::Probed> V4l2CameraBackend::find(const std::string& uniqueId)
{
    for (auto& camera : probeAll()) {
        if (camera.description.uniqueId == uniqueId)
            return std::move(camera);
    }
    return std::nullopt;
}

std::expected<std::unique_ptr<CameraStream>, CaptureError> V4l2CameraBackend::open(
    const std::string& uniqueId)
{
    const auto camera = find(uniqueId);
    if (!camera)
        return std::unexpected(CaptureError::deviceNotFound);
    // Opened before a format is looked for: a camera listed despite refused access has no formats,
    // and its caller should hear accessDenied and not unsupportedFormat.
    auto device = m_system->open(camera->description.location);
    if (!device)
        return std::unexpected(device.error());
    std::optional<CameraActiveFormat> format;
    {
        // A format set through configure() takes precedence. It is remembered by unique id and not
        // erased on removal, so it still holds when the camera is plugged in again under the same
        // id.
        std::lock_guard lock(m_mutex);
        if (auto it = m_activeFormats.find(uniqueId); it != m_activeFormats.end())
            format = it->second;
    }
    if (!format)
        format = CameraFormatChoice::preferred(camera->description.formats);
    if (!format)
        return std::unexpected(CaptureError::unsupportedFormat);
    return std::make_unique<V4l2CameraStream>(std::move(*device), *format, camera->multiplanar);
}

std::expected<CameraActiveFormat, CaptureError> V4l2CameraBackend::configure(
    const std::string& uniqueId, const FormatRequest& request)
{
    const auto camera = find(uniqueId);
    if (!camera)
        return std::unexpected(CaptureError::deviceNotFound);
    const auto& formats = camera->description.formats;
    // Stays empty until a configure() call with a size or an interval has succeeded for this
    // camera.
    std::optional<CameraActiveFormat> current;
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_activeFormats.find(uniqueId); it != m_activeFormats.end())
            current = it->second;
    }
    const auto chosen = CameraFormatChoice::apply(formats, current, request);
    if (!chosen)
        return std::unexpected(CaptureError::unsupportedFormat);
    // An empty request only asks what the camera is set to; the device, which may be streaming,
    // is left alone.
    if (!request.size && !request.frameInterval)
        return *chosen;
    // The driver has the last word: what it set is what the next stream delivers.
    auto device = m_system->open(camera->description.location);
    if (!device)
        return std::unexpected(device.error());
    // This handle is used for the negotiation only; a stream opened later sets the remembered
    // format again through its own.
    const auto negotiated = V4l2FormatNegotiation::apply(**device, camera->multiplanar, *chosen);
    if (!negotiated)
        return std::unexpected(negotiated.error());
    auto active = negotiated->active;
    // Looks up the driver's answer among the listed formats, so that the caller gets the full
    // entry with its rates. If the driver settled on a size that is not listed, the negotiated
    // description stays as it is.
    const auto offered = std::find_if(formats.begin(), formats.end(), [&](const CameraFormatDescription& f) {
        return f.pixelFormatCode == active.format.pixelFormatCode && f.width == active.format.width
            && f.height == active.format.height;
    });
    if (offered != formats.end())
        active.format = *offered;
    // Reached only after the driver has agreed, so a refused request leaves the earlier choice in
    // place.
    std::lock_guard lock(m_mutex);
    m_activeFormats[uniqueId] = active;
    return active;
}

void V4l2CameraBackend::receiveMonitorEvents()
{
    // Reading an event is quick; probing the camera it names is not, so that goes to its thread.
    while (auto event = m_system->nextEvent())
        m_probing.post([this, event = std::move(*event)] { handleEvent(event); });
}

// Both branches bring m_uniqueIdByNode up to date before they post their signal, and post it
// without holding the lock.
void V4l2CameraBackend::handleEvent(const V4l2System::Event& event)
{
    if (event.action == V4l2System::Event::Action::added) {
        auto camera = describe(event.node);
        // A node that is no camera gets no map entry either, so its removal later passes without a
        // signal.
        if (!camera)
            return;
        {
            std::lock_guard lock(m_mutex);
            m_uniqueIdByNode[camera->description.location] = camera->description.uniqueId;
        }
        MainThread::post(this,
            [this, description = std::move(camera->description)] { Q_EMIT cameraConnected(description); });
        return;
    }
    std::optional<std::string> uniqueId;
    {
        std::lock_guard lock(m_mutex);
        // Found and erased under one lock, so a second removal of the same path stays silent and
        // the next device on that path does not inherit the old id.
        if (auto it = m_uniqueIdByNode.find(event.node.devicePath); it != m_uniqueIdByNode.end()) {
            uniqueId = it->second;
            m_uniqueIdByNode.erase(it);
        }
    }
    if (uniqueId)
        MainThread::post(
            this, [this, uniqueId = std::move(*uniqueId)] { Q_EMIT cameraDisconnected(uniqueId); });
}

} // namespace tessaroy::platform
