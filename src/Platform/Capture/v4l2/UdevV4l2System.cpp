/*
 * Lists, opens and follows video4linux nodes through libudev. nodes() makes a one-off listing,
 * while startMonitor() opens a lasting netlink socket whose descriptor the caller watches and
 * whose events nextEvent() reads. Both routes build a Node with the same helper, which copies the
 * strings, so a Node outlives the udev device it came from. The monitor and its context are the
 * only state kept between calls.
 */
#include "Platform/Capture/v4l2/UdevV4l2System.h"

#include "Platform/Capture/v4l2/V4l2DeviceNode.h"

#include <cerrno>
#include <cstring>
#include <libudev.h>

namespace tessaroy::platform {

namespace {

std::optional<V4l2System::Node> nodeOf(udev_device* device)
{
    // A udev device without a node under /dev has nothing to open, so it gives no Node.
    const char* path = udev_device_get_devnode(device);
    if (!path)
        return std::nullopt;
    V4l2System::Node node;
    node.devicePath = path;
    // A property without a value is left out, because a std::string cannot be assigned from null.
    for (auto* entry = udev_device_get_properties_list_entry(device); entry;
         entry = udev_list_entry_get_next(entry))
        if (const char* value = udev_list_entry_get_value(entry))
            node.identity.properties[udev_list_entry_get_name(entry)] = value;
    for (auto* entry = udev_device_get_devlinks_list_entry(device); entry;
         entry = udev_list_entry_get_next(entry))
        node.identity.deviceLinks.emplace_back(udev_list_entry_get_name(entry));
    if (const char* name = udev_device_get_sysname(device))
        node.identity.systemName = name;
    return node;
}

} // namespace

UdevV4l2System::~UdevV4l2System()
{
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_monitorContext)
        udev_unref(m_monitorContext);
}

std::vector<V4l2System::Node> UdevV4l2System::nodes()
{
    // A context of its own: libudev objects are not shared between threads.
    std::vector<Node> found;
    udev* context = udev_new();
    if (!context)
        return found;
    udev_enumerate* enumerate = udev_enumerate_new(context);
    udev_enumerate_add_match_subsystem(enumerate, "video4linux");
    udev_enumerate_scan_devices(enumerate);
    for (auto* entry = udev_enumerate_get_list_entry(enumerate); entry;
         entry = udev_list_entry_get_next(entry)) {
        // A device unplugged between the scan and this call can no longer be looked up, and is
        // skipped.
        udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        if (!device)
            continue;
        if (auto node = nodeOf(device))
            found.push_back(std::move(*node));
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumerate);
    udev_unref(context);
    return found;
}

std::expected<std::unique_ptr<V4l2Device>, CaptureError> UdevV4l2System::open(const std::string& devicePath)
{
    auto node = V4l2DeviceNode::open(devicePath);
    if (!node)
        return std::unexpected(node.error());
    return std::unique_ptr<V4l2Device>(std::move(*node));
}

std::expected<int, std::string> UdevV4l2System::startMonitor()
{
    // Asking again returns the running monitor's descriptor, so there is one socket at most.
    if (m_monitor)
        return udev_monitor_get_fd(m_monitor);
    // The context outlasts a failed attempt and serves the next one.
    if (!m_monitorContext)
        m_monitorContext = udev_new();
    if (!m_monitorContext)
        return std::unexpected(std::string("no udev context: ") + std::strerror(errno));
    // The "udev" source sends an event after the udev rules have run, so the properties and links
    // that the identity is built from are already there. The "kernel" source would send it
    // earlier, without them.
    m_monitor = udev_monitor_new_from_netlink(m_monitorContext, "udev");
    if (!m_monitor)
        return std::unexpected(std::string("no udev netlink socket: ") + std::strerror(errno));
    // Set before receiving is turned on, so that events of other subsystems are filtered out from
    // the start.
    udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "video4linux", nullptr);
    if (int error = udev_monitor_enable_receiving(m_monitor); error < 0) {
        // Dropping the monitor and clearing the pointer lets a later startMonitor() try afresh and
        // keeps nextEvent() from reading a socket that does not receive.
        udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
        // libudev returns a negative errno here, hence the changed sign.
        return std::unexpected(std::string("udev monitor refused: ") + std::strerror(-error));
    }
    return udev_monitor_get_fd(m_monitor);
}

std::optional<V4l2System::Event> UdevV4l2System::nextEvent()
{
    if (!m_monitor)
        return std::nullopt;
    udev_device* device = udev_monitor_receive_device(m_monitor);
    if (!device)
        return std::nullopt;
    const char* actionText = udev_device_get_action(device);
    const std::string action = actionText ? actionText : "";
    auto node = nodeOf(device);
    udev_device_unref(device);
    // A "change" event, for example, is used up here and gives the same empty answer as no event,
    // so an empty result does not prove that the socket has been drained.
    if (!node || (action != "add" && action != "remove"))
        return std::nullopt;
    return Event {action == "add" ? Event::Action::added : Event::Action::removed, std::move(*node)};
}

} // namespace tessaroy::platform
