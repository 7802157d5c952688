#include "Platform/Capture/v4l2/V4l2CameraBackend.h"

#include "Platform/Capture/CameraFormatChoice.h"
#include "Platform/Capture/v4l2/UdevCameraIdentity.h"
#include "Platform/Capture/v4l2/V4l2CameraStream.h"
#include "Platform/Capture/v4l2/V4l2DeviceNode.h"
#include "Platform/Capture/v4l2/V4l2DeviceProbe.h"

#include <libudev.h>

namespace tessaroy::platform {

namespace {

UdevCameraIdentity::Input identityInput(udev_device* device)
{
    UdevCameraIdentity::Input input;
    for (auto* entry = udev_device_get_properties_list_entry(device); entry;
         entry = udev_list_entry_get_next(entry))
        if (const char* value = udev_list_entry_get_value(entry))
            input.properties[udev_list_entry_get_name(entry)] = value;
    for (auto* entry = udev_device_get_devlinks_list_entry(device); entry;
         entry = udev_list_entry_get_next(entry))
        input.deviceLinks.emplace_back(udev_list_entry_get_name(entry));
    if (const char* name = udev_device_get_sysname(device))
        input.systemName = name;
    return input;
}

} // namespace

V4l2CameraBackend::V4l2CameraBackend(QObject* parent)
    : CameraBackend(parent)
    , m_monitorContext(udev_new())
{
    if (!m_monitorContext)
        return;
    m_monitor = udev_monitor_new_from_netlink(m_monitorContext, "udev");
    if (!m_monitor)
        return;
    udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "video4linux", nullptr);
    if (udev_monitor_enable_receiving(m_monitor) < 0)
        return;
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &V4l2CameraBackend::receiveMonitorEvent);
}

V4l2CameraBackend::~V4l2CameraBackend()
{
    delete m_notifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_monitorContext)
        udev_unref(m_monitorContext);
}

std::optional<CameraDeviceDescription> V4l2CameraBackend::describe(udev_device* device)
{
    const char* node = udev_device_get_devnode(device);
    if (!node)
        return std::nullopt;
    const auto input = identityInput(device);
    const auto identity = UdevCameraIdentity::from(input);
    CameraDeviceDescription camera;
    camera.uniqueId = identity.uniqueId;
    camera.modelId = identity.modelId;
    camera.manufacturer = identity.manufacturer;
    camera.isConnected = true;
    camera.location = node;

    auto opened = V4l2DeviceNode::open(node);
    if (!opened) {
        // A camera we may not open is still listed, from what udev knows of it, so that opening
        // it reports the refused access instead of the camera silently missing.
        const auto property = [&](const char* key) {
            const auto it = input.properties.find(key);
            return it == input.properties.end() ? std::string() : it->second;
        };
        if (opened.error() != CaptureError::accessDenied
            || property("ID_V4L_CAPABILITIES").find(":capture:") == std::string::npos)
            return std::nullopt;
        camera.name = property("ID_V4L_PRODUCT");
        return camera;
    }
    const auto caps = V4l2DeviceProbe::capabilities(**opened);
    if (!caps || !caps->canCapture)
        return std::nullopt;
    camera.name = caps->card;
    camera.formats = V4l2DeviceProbe::formats(**opened);
    return camera;
}

std::vector<CameraDeviceDescription> V4l2CameraBackend::cameras()
{
    // A context of its own: libudev objects are not shared between threads.
    std::vector<CameraDeviceDescription> found;
    udev* context = udev_new();
    if (!context)
        return found;
    udev_enumerate* enumerate = udev_enumerate_new(context);
    udev_enumerate_add_match_subsystem(enumerate, "video4linux");
    udev_enumerate_scan_devices(enumerate);
    for (auto* entry = udev_enumerate_get_list_entry(enumerate); entry;
         entry = udev_list_entry_get_next(entry)) {
        udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        if (!device)
            continue;
        if (auto camera = describe(device))
            found.push_back(std::move(*camera));
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumerate);
    udev_unref(context);
    // Nodes in kernel order, so /dev/video0 comes first.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.location.size() != b.location.size() ? a.location.size() < b.location.size()
                                                      : a.location < b.location;
    });
    std::lock_guard lock(m_mutex);
    for (const auto& camera : found)
        m_uniqueIdByNode[camera.location] = camera.uniqueId;
    return found;
}

std::optional<CameraDeviceDescription> V4l2CameraBackend::find(const std::string& uniqueId)
{
    for (auto& camera : cameras()) {
        if (camera.uniqueId == uniqueId)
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
    auto node = V4l2DeviceNode::open(camera->location);
    if (!node)
        return std::unexpected(node.error());
    std::optional<CameraActiveFormat> format;
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_activeFormats.find(uniqueId); it != m_activeFormats.end())
            format = it->second;
    }
    if (!format)
        format = CameraFormatChoice::preferred(camera->formats);
    if (!format)
        return std::unexpected(CaptureError::unsupportedFormat);
    return std::make_unique<V4l2CameraStream>(std::move(*node), *format);
}

std::expected<CameraActiveFormat, CaptureError> V4l2CameraBackend::configure(
    const std::string& uniqueId, const FormatRequest& request)
{
    const auto camera = find(uniqueId);
    if (!camera)
        return std::unexpected(CaptureError::deviceNotFound);
    std::lock_guard lock(m_mutex);
    std::optional<CameraActiveFormat> current;
    if (auto it = m_activeFormats.find(uniqueId); it != m_activeFormats.end())
        current = it->second;
    const auto chosen = CameraFormatChoice::apply(camera->formats, current, request);
    if (!chosen)
        return std::unexpected(CaptureError::unsupportedFormat);
    m_activeFormats[uniqueId] = *chosen;
    return *chosen;
}

void V4l2CameraBackend::receiveMonitorEvent()
{
    udev_device* device = udev_monitor_receive_device(m_monitor);
    if (!device)
        return;
    const char* actionText = udev_device_get_action(device);
    const std::string action = actionText ? actionText : "";
    const char* node = udev_device_get_devnode(device);
    if (action == "add" && node) {
        if (auto camera = describe(device)) {
            {
                std::lock_guard lock(m_mutex);
                m_uniqueIdByNode[camera->location] = camera->uniqueId;
            }
            Q_EMIT cameraConnected(*camera);
        }
    } else if (action == "remove" && node) {
        std::optional<std::string> uniqueId;
        {
            std::lock_guard lock(m_mutex);
            if (auto it = m_uniqueIdByNode.find(node); it != m_uniqueIdByNode.end()) {
                uniqueId = it->second;
                m_uniqueIdByNode.erase(it);
            }
        }
        if (uniqueId)
            Q_EMIT cameraDisconnected(*uniqueId);
    }
    udev_device_unref(device);
}

} // namespace tessaroy::platform
