/*
 * Translates an event's text name into its enumerator and passes it on; the task ends once the
 * telemetry's own task has ended.
 */
#include "App/AppFunnelEventSink.h"

#include "App/AppFunnelEventName.h"
#include "App/AppFunnelTelemetry.h"

namespace tessaroy::app {

AppFunnelEventSink::AppFunnelEventSink(AppFunnelTelemetry& telemetry)
    : telemetry_(telemetry)
{
}

QCoro::Task<void> AppFunnelEventSink::track(QString eventName, QMap<QString, QString> metadata, bool once)
{
    const auto event = appFunnelEventName(eventName);
    if (!event)
        co_return;
    co_await telemetry_.track(*event, std::move(metadata), once);
}

} // namespace tessaroy::app
