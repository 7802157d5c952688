// Hands the switcher's funnel events to the application's funnel telemetry. Made by the application,
// which passes it to the production; main thread only.
#pragma once

#include "Production/FunnelEventSink.h"

namespace tessaroy::app {

class AppFunnelTelemetry;

class AppFunnelEventSink final : public production::FunnelEventSink {
public:
    explicit AppFunnelEventSink(AppFunnelTelemetry& telemetry);

    // Names the telemetry does not know are dropped.
    QCoro::Task<void> track(QString eventName, QMap<QString, QString> metadata, bool once) override;

private:
    AppFunnelTelemetry& telemetry_;
};

} // namespace tessaroy::app
