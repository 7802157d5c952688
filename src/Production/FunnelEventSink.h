// Where the switcher sends its funnel events ("first_input_added", "first_switch_completed") with their
// metadata. The application's funnel telemetry implements it; the switcher never waits for a result.
// Main thread only.
#pragma once

#include "Platform/Runtime/Task.h"

#include <QMap>
#include <QString>

namespace tessaroy::production {

class FunnelEventSink {
public:
    virtual ~FunnelEventSink() = default;

    virtual QCoro::Task<void> track(QString eventName, QMap<QString, QString> metadata, bool once) = 0;
};

} // namespace tessaroy::production
