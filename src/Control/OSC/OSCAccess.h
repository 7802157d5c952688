// Who may drive the output over OSC: senders on this computer only (the default: the socket is bound
// to the IPv4 and IPv6 loopback addresses alone), every network, or every network but only the listed
// sender addresses. Stored in the user's settings; a stored value that cannot be read falls back to
// this computer only. A plain value; any thread.
#pragma once

#include "Platform/Settings/UserDefaults.h"

#include <QHostAddress>
#include <QList>
#include <QString>

#include <expected>

namespace tessaroy::control {

struct OSCAccess {
    enum class Scope { thisComputer, allNetworks, allowedSenders };

    Scope scope = Scope::thisComputer;
    // Read only for `allowedSenders`; an empty list there admits nobody.
    QList<QHostAddress> allowedSenders;

    // The local addresses the listener binds.
    QList<QHostAddress> bindAddresses() const;
    bool admits(const QHostAddress& sender) const;

    static OSCAccess load(const platform::UserDefaults& settings);
    void save(platform::UserDefaults& settings) const;

    // Addresses separated by commas, spaces or new lines; the first entry that is not an IP address
    // is named in the error.
    static std::expected<QList<QHostAddress>, QString> parseSenders(QStringView text);
    static QString sendersText(const QList<QHostAddress>& senders);

    friend bool operator==(const OSCAccess&, const OSCAccess&) = default;
};

} // namespace tessaroy::control
