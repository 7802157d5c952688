// A machine whose video4linux nodes and hot-plug events come from a script: cameras are plugged
// in and out on command, each a ScriptedV4l2Camera behind a node path with its udev identity.
// Script on the test's thread; nodes() and open() from any thread, the monitor from one.
#pragma once

#include "Platform/Capture/v4l2/V4l2System.h"
#include "ScriptedV4l2Camera.h"

#include <map>

namespace tessaroy::test {

// The node map is the machine's present state, read by nodes() and open(); the event queue is what
// changed, read through the monitor. plug() and unplug() update both under one mutex, so an event
// never precedes the change it tells of. The eventfd counts the queued events.
class ScriptedV4l2System final : public platform::V4l2System {
public:
    // Set to make the monitor fail to start.
    std::optional<std::string> monitorFailure;

    ScriptedV4l2System()
        : m_pending(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK | EFD_SEMAPHORE))
    {
    }
    ~ScriptedV4l2System() override { close(m_pending); }

    // The udev identity of a USB camera on `port` ("1", "2"), with a serial number or without.
    static platform::UdevCameraIdentity::Input usbIdentity(
        const std::string& port, const std::string& video, std::optional<std::string> serial = std::nullopt)
    {
        platform::UdevCameraIdentity::Input identity;
        // Port "1" gives pci-0000:00:14.0-usb-0:1:1.0. The port is the only part that differs
        // between two cameras.
        const std::string path = "pci-0000:00:14.0-usb-0:" + port + ":1.0";
        identity.properties = {{"ID_PATH", path}, {"ID_VENDOR_ID", "1b3f"}, {"ID_MODEL_ID", "2247"},
            {"ID_VENDOR", "Generic"}, {"ID_V4L_CAPABILITIES", ":capture:"}};
        // Without a serial number two such cameras get the same by-id name, and only the by-path
        // link tells them apart.
        std::string byId = "usb-Generic_USB_Camera";
        if (serial) {
            identity.properties["ID_SERIAL_SHORT"] = *serial;
            byId += "_" + *serial;
        }
        identity.deviceLinks
            = {"/dev/v4l/by-id/" + byId + "-video-index0", "/dev/v4l/by-path/" + path + "-video-index0"};
        identity.systemName = video;
        return identity;
    }

    void plug(const std::string& devicePath, platform::UdevCameraIdentity::Input identity,
        std::shared_ptr<ScriptedV4l2Camera> camera, bool announce = true)
    {
        Node node {devicePath, std::move(identity)};
        std::lock_guard lock(m_mutex);
        // The map keeps a copy of the node because the original may move into the event. A camera
        // already at this path is replaced without a removed event.
        m_nodes[devicePath] = {node, std::move(camera)};
        // Without an announcement the camera is found only by listing the nodes, like one that was
        // there from the start.
        if (announce)
            queue({Event::Action::added, std::move(node)});
    }
    void unplug(const std::string& devicePath)
    {
        std::lock_guard lock(m_mutex);
        auto it = m_nodes.find(devicePath);
        if (it == m_nodes.end())
            return;
        // A reader that is streaming sees ENODEV from its next dequeue. The camera's lock is taken
        // inside this one; the camera does not call back into the system, so the order cannot
        // reverse.
        it->second.second->failNextDequeue(ENODEV);
        // Copied before the erase destroys the entry. Open handles keep the camera itself alive.
        Node node = it->second.first;
        m_nodes.erase(it);
        queue({Event::Action::removed, std::move(node)});
    }

    std::vector<Node> nodes() override
    {
        std::lock_guard lock(m_mutex);
        std::vector<Node> nodes;
        // Sorted by path as text, so /dev/video10 comes before /dev/video2.
        for (const auto& [path, entry] : m_nodes)
            nodes.push_back(entry.first);
        return nodes;
    }
    std::expected<std::unique_ptr<platform::V4l2Device>, platform::CaptureError> open(
        const std::string& devicePath) override
    {
        std::lock_guard lock(m_mutex);
        auto it = m_nodes.find(devicePath);
        if (it == m_nodes.end())
            return std::unexpected(platform::CaptureError::deviceNotFound);
        return it->second.second->open();
    }
    std::expected<int, std::string> startMonitor() override
    {
        if (monitorFailure)
            return std::unexpected(*monitorFailure);
        return m_pending;
    }
    std::optional<Event> nextEvent() override
    {
        std::lock_guard lock(m_mutex);
        if (m_events.empty())
            return std::nullopt;
        // Takes one count along with one event, so the descriptor stays readable exactly while
        // events are left. An empty queue returned above without reading.
        uint64_t value;
        [[maybe_unused]] auto read = ::read(m_pending, &value, sizeof value);
        Event event = std::move(m_events.front());
        m_events.pop_front();
        return event;
    }

private:
    // The caller holds m_mutex.
    void queue(Event event)
    {
        m_events.push_back(std::move(event));
        const uint64_t one = 1;
        [[maybe_unused]] auto written = write(m_pending, &one, sizeof one);
    }

    std::mutex m_mutex;
    const int m_pending;
    std::map<std::string, std::pair<Node, std::shared_ptr<ScriptedV4l2Camera>>> m_nodes;
    std::deque<Event> m_events;
};

} // namespace tessaroy::test
