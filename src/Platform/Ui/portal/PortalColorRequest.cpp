/*
 * Asks the portal for a colour with an asynchronous D-Bus call and waits for two separate answers:
 * the method reply, which matters here only when it is an error, and the Response signal, which
 * carries the colour. The object lives on the heap with no parent and keeps itself alive between
 * the two. Both ways end in finish, which stops listening, schedules deletion and reports.
 */
#include "Platform/Ui/portal/PortalColorRequest.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUuid>

namespace tessaroy::platform {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

void PortalColorRequest::start(ScreenColorSampler::Completion completion)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        completion(std::unexpected(ScreenColorSamplerError::unavailable));
        return;
    }
    auto* request = new PortalColorRequest(std::move(completion));
    // The Id128 form is 32 hex digits without braces or hyphens, characters that a D-Bus object
    // path may not contain.
    const QString token = QStringLiteral("tessaroy") + QUuid::createUuid().toString(QUuid::Id128);
    // The portal derives the request's path from the caller's unique bus name and the token, so it
    // can be worked out before the call: ":1.42" becomes "1_42", and the path ends in
    // "/request/1_42/" and the token.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    request->requestPath_ = portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    bus.connect(portalService, request->requestPath_, requestInterface, QStringLiteral("Response"), request,
        SLOT(handleResponse(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath,
        QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("PickColor"));
    // The token must be the one used in requestPath_, or the Response would be sent on a path
    // nobody listens to.
    call << QString() << QVariantMap {{QStringLiteral("handle_token"), token}};
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request, [request](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *done;
        // Success only means that the request was accepted; the object must stay alive until
        // handleResponse gets the colour.
        if (!reply.isError())
            return;
        // No portal, or one without a screenshot interface, cannot pick at all.
        const QDBusError::ErrorType type = reply.error().type();
        const bool absent = type == QDBusError::ServiceUnknown || type == QDBusError::UnknownInterface
            || type == QDBusError::UnknownMethod || type == QDBusError::UnknownObject;
        request->finish(std::unexpected(
            absent ? ScreenColorSamplerError::unavailable : ScreenColorSamplerError::portalFailed));
    });
}

PortalColorRequest::PortalColorRequest(ScreenColorSampler::Completion completion)
    : completion_(std::move(completion))
{
}

void PortalColorRequest::handleResponse(uint response, const QVariantMap& results)
{
    // 0 is success, 1 cancelled by the user, 2 any other end.
    if (response == 1) {
        finish(std::optional<QColor>());
        return;
    }
    const QVariant color = results.value(QStringLiteral("color"));
    // A D-Bus structure inside a variant map arrives still packed as a QDBusArgument, so a missing
    // colour or one of a simple type fails here, before unpacking.
    if (response != 0 || !color.canConvert<QDBusArgument>()) {
        finish(std::unexpected(ScreenColorSamplerError::portalFailed));
        return;
    }
    double red = 0;
    double green = 0;
    double blue = 0;
    const QDBusArgument components = color.value<QDBusArgument>();
    components.beginStructure();
    components >> red >> green >> blue;
    components.endStructure();
    finish(std::optional<QColor>(QColor::fromRgbF(float(red), float(green), float(blue))));
}

void PortalColorRequest::finish(ScreenColorSampler::Result result)
{
    QDBusConnection::sessionBus().disconnect(portalService, requestPath_, requestInterface,
        QStringLiteral("Response"), this, SLOT(handleResponse(uint, QVariantMap)));
    auto completion = std::move(completion_);
    // Deferred, since finish runs inside this object's own slot or a handler of its child watcher.
    deleteLater();
    if (completion)
        completion(std::move(result));
}

} // namespace tessaroy::platform
