/*
 * Keeps confirmations as one string list in the user's settings; lookup and confirmation build the
 * same text from a camera, so an exact string match decides.
 */
#include "Project/ConfirmedPTZAddresses.h"

#include <QStringList>

namespace tessaroy::project {

namespace {

const QString confirmedKey = QStringLiteral("ptzConfirmedAddresses");

// "host:port", an IPv6 host in brackets, so no two addresses read alike.
QString entryOf(const CameraPTZSettings& camera)
{
    const QString host = camera.address.trimmed().toLower();
    // Host FE80::1 with port 52381 becomes "[fe80::1]:52381"; without the brackets the port would
    // read as one more group of the address.
    const QString shownHost
        = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return shownHost + QLatin1Char(':') + QString::number(camera.port);
}

} // namespace

ConfirmedPTZAddresses::ConfirmedPTZAddresses(platform::UserDefaults& settings)
    : settings_(settings)
{
}

bool ConfirmedPTZAddresses::contains(const CameraPTZSettings& camera) const
{
    return settings_.value<QStringList>(confirmedKey).contains(entryOf(camera));
}

void ConfirmedPTZAddresses::confirm(const CameraPTZSettings& camera)
{
    QStringList confirmed = settings_.value<QStringList>(confirmedKey);
    // A repeated confirmation leaves before any write, so it adds no second entry.
    if (confirmed.contains(entryOf(camera)))
        return;
    confirmed.append(entryOf(camera));
    settings_.setValue(confirmedKey, confirmed);
    settings_.sync();
}

} // namespace tessaroy::project
