// The refresh that the camera lists share: mark discovering, ask the device manager, publish the
// cameras in the list's own record form or the error's text, and clear the mark. Main thread.
#pragma once

#include "Devices/DeviceManager.h"
#include "Platform/Observe/Published.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace tessaroy::devices {

class DiscoveryRefresh {
public:
    // False when `owner` was destroyed during the discovery; nothing was published then.
    template<class Owner, class Record>
    static QCoro::Task<bool> run(Owner* owner, std::shared_ptr<DeviceManager> deviceManager,
        bool forceRefresh, platform::Published<std::vector<Record>> Owner::*list)
    {
        QPointer<Owner> self(owner);
        owner->isDiscovering = true;
        owner->lastDiscoveryError = std::nullopt;
        const auto result = co_await deviceManager->discoverDevices(forceRefresh);
        if (!self)
            co_return false;
        if (result) {
            std::vector<Record> records;
            for (const auto& camera : result->cameras)
                records.push_back(Record::from(camera));
            owner->*list = std::move(records);
        } else {
            owner->lastDiscoveryError = result.error().localizedDescription();
        }
        owner->isDiscovering = false;
        co_return true;
    }
};

} // namespace tessaroy::devices
