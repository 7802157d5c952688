/*
 * Decides where the OSC socket listens and which senders count, and converts that choice to and
 * from settings and editable text. Binding and filtering work together: bindAddresses limits the
 * loopback scope, while admits does the filtering for the sender list.
 */
#include "Control/OSC/OSCAccess.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace tessaroy::control {

namespace {

const QString scopeKey = QStringLiteral("oscListenScope");
const QString sendersKey = QStringLiteral("oscAllowedSenders");

struct ScopeName {
    OSCAccess::Scope scope;
    const char* name;
};

// These names are what the settings store. Renaming one makes load fall back to the default scope
// for users who saved it.
constexpr ScopeName scopeNames[] = {
    {OSCAccess::Scope::thisComputer, "thisComputer"},
    {OSCAccess::Scope::allNetworks, "allNetworks"},
    {OSCAccess::Scope::allowedSenders, "allowedSenders"},
};

QStringList addressTexts(const QList<QHostAddress>& addresses)
{
    QStringList texts;
    for (const QHostAddress& address : addresses)
        texts.append(address.toString());
    return texts;
}

} // namespace

QList<QHostAddress> OSCAccess::bindAddresses() const
{
    if (scope == Scope::thisComputer)
        return {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)};
    // The sender list needs the any-address too, because its senders may be on other machines.
    return {QHostAddress(QHostAddress::Any)};
}

bool OSCAccess::admits(const QHostAddress& sender) const
{
    if (scope != Scope::allowedSenders)
        return true;
    return std::ranges::any_of(allowedSenders, [&sender](const QHostAddress& allowed) {
        return allowed.isEqual(sender, QHostAddress::TolerantConversion);
    });
}

OSCAccess OSCAccess::load(const platform::UserDefaults& settings)
{
    OSCAccess access;
    const QString stored = settings.string(scopeKey);
    const auto named = std::ranges::find_if(
        scopeNames, [&stored](const ScopeName& entry) { return stored == QLatin1String(entry.name); });
    // An unknown scope returns before the senders are read, leaving the whole value at its
    // defaults.
    if (named == std::end(scopeNames))
        return access;
    access.scope = named->scope;
    for (const QString& text : settings.value<QStringList>(sendersKey)) {
        const QHostAddress address(text);
        // Unreadable entries are skipped and the rest kept. If none can be read, the list is empty
        // and its scope admits nobody.
        if (!address.isNull())
            access.allowedSenders.append(address);
    }
    return access;
}

void OSCAccess::save(platform::UserDefaults& settings) const
{
    // The result is dereferenced unchecked, so every Scope needs a row in scopeNames. The senders
    // are saved under any scope and so survive a switch to another one.
    const auto named = std::ranges::find(scopeNames, scope, &ScopeName::scope);
    settings.setValue(scopeKey, QString::fromLatin1(named->name));
    settings.setValue(sendersKey, addressTexts(allowedSenders));
}

std::expected<QList<QHostAddress>, QString> OSCAccess::parseSenders(QStringView text)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    QList<QHostAddress> senders;
    for (const QString& entry : text.toString().split(separators, Qt::SkipEmptyParts)) {
        const QHostAddress address(entry);
        if (address.isNull())
            return std::unexpected(entry);
        if (!senders.contains(address))
            senders.append(address);
    }
    return senders;
}

QString OSCAccess::sendersText(const QList<QHostAddress>& senders)
{
    return addressTexts(senders).join(QStringLiteral(", "));
}

} // namespace tessaroy::control
