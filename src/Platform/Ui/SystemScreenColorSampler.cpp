/*
 * Picks the backend from the name of the running Qt platform plugin on each call and hands it a
 * wrapper around the caller's completion. Both backends and the unavailable case answer through
 * that one wrapper.
 */
#include "Platform/Ui/SystemScreenColorSampler.h"

#include "Platform/Ui/portal/PortalColorRequest.h"
#include "Platform/Ui/x11/ScreenGrabColorPicker.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>

namespace tessaroy::platform {

namespace {

bool isX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool isWayland()
{
    // A prefix test, because Qt also has Wayland plugins with longer names, such as "wayland-egl".
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

SystemScreenColorSampler& SystemScreenColorSampler::shared()
{
    static SystemScreenColorSampler sampler;
    return sampler;
}

bool SystemScreenColorSampler::isAvailable() const
{
    return isX11() || isWayland();
}

void SystemScreenColorSampler::pickColor(QObject* context, Completion completion)
{
    // Every answer goes through the context's event queue, so it arrives on the main thread and never
    // after the context is gone.
    QPointer<QObject> guard(context);
    auto deliver = [guard, completion = std::move(completion)](Result result) {
        if (!guard)
            return;
        // Queued, so the completion never runs inside pickColor, even when a backend fails at
        // once. With the context as receiver, Qt drops the call if the context dies while it
        // waits.
        QMetaObject::invokeMethod(
            guard, [guard, completion, result] { completion(result); }, Qt::QueuedConnection);
    };
    if (isX11())
        ScreenGrabColorPicker::start(std::move(deliver));
    else if (isWayland())
        PortalColorRequest::start(std::move(deliver));
    else
        deliver(std::unexpected(ScreenColorSamplerError::unavailable));
}

} // namespace tessaroy::platform
