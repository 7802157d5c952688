/*
 * Builds camera control settings from typed text or stored JSON, and both ways end in `fromInput`,
 * which checks the protocol, then the address, then the port, and reports the first that fails.
 * `fromJson` tests the shape of the entry before that and turns every failure into none. `toJson`
 * writes the keys and types that `fromJson` asks for.
 */
#include "Project/CameraPTZSettings.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace tessaroy::project {

namespace {

// An address that reaches every host, none in particular, or a group, steers no single camera.
bool reachesManyOrNone(const QHostAddress& address)
{
    bool isMappedIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isMappedIPv4);
    const QHostAddress plain = isMappedIPv4 ? QHostAddress(ipv4) : address;
    return plain.isBroadcast() || plain.isMulticast() || plain == QHostAddress(QHostAddress::AnyIPv4)
        || plain == QHostAddress(QHostAddress::AnyIPv6);
}

// Dot-separated labels of letters, digits and inner hyphens, as a resolver takes them. Labels that
// all read as numbers ("192.168.0.300", "0x7f.1") are an address a resolver would still parse, not
// a name.
bool isHostName(const QString& text)
{
    // One outer character, up to 61 inner ones and a last one make the limit of 63 per label. An
    // empty label does not match, so `cam..local` and `cam.local.` are both refused.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression number(
        QStringLiteral("^(0x[0-9a-f]*|[0-9]+)$"), QRegularExpression::CaseInsensitiveOption);
    const QStringList labels = text.split(QLatin1Char('.'));
    const auto matches = [](const QRegularExpression& pattern) {
        return [&pattern](const QString& part) { return pattern.match(part).hasMatch(); };
    };
    // A single label that is not a number is enough for a name: `10.cam` passes, `10.20` does not.
    return text.size() <= 253 && std::ranges::all_of(labels, matches(label))
        && !std::ranges::all_of(labels, matches(number));
}

std::optional<std::uint16_t> portOf(const QString& text)
{
    bool isNumber = false;
    const int port = text.trimmed().toInt(&isNumber);
    // The range is tested on the int, so the cast below cannot wrap. Text too large for an int
    // already fails in `toInt`.
    if (!isNumber || port < 1 || port > 65535)
        return std::nullopt;
    return std::uint16_t(port);
}

} // namespace

std::expected<CameraPTZSettings, QString> CameraPTZSettings::fromInput(
    const QString& cameraID, const QString& protocol, const QString& address, const QString& port)
{
    if (protocol != QLatin1String(viscaOverIP))
        return std::unexpected(QStringLiteral("The protocol %1 is not supported.").arg(protocol));
    const QString host = address.trimmed();
    if (host.isEmpty())
        return std::unexpected(QStringLiteral("Enter the camera's IP address or host name."));
    QHostAddress literal;
    // Literal addresses are tried first, and only text that fails to parse as one has to pass as a
    // host name.
    if (literal.setAddress(host)) {
        if (reachesManyOrNone(literal))
            return std::unexpected(
                QStringLiteral("\"%1\" is a broadcast, multicast or unspecified address, not one camera's.")
                    .arg(host));
    } else if (!isHostName(host)) {
        return std::unexpected(QStringLiteral("\"%1\" is not an IP address or host name.").arg(host));
    }
    const auto portNumber = portOf(port);
    if (!portNumber)
        return std::unexpected(QStringLiteral("The port must be a number from 1 to 65535."));
    // The address is stored trimmed, as it was checked. `cameraID` is taken as given; only
    // `fromJson` refuses an empty one.
    return CameraPTZSettings {cameraID, protocol, host, *portNumber};
}

std::optional<CameraPTZSettings> CameraPTZSettings::fromJson(const nlohmann::json& entry)
{
    if (!entry.is_object())
        return std::nullopt;
    // Gives none for a missing key as well as for a value of another type, so `get` runs only on a
    // string.
    const auto text = [&](const char* key) -> std::optional<QString> {
        const auto found = entry.find(key);
        if (found == entry.end() || !found->is_string())
            return std::nullopt;
        return QString::fromStdString(found->get<std::string>());
    };
    const auto cameraID = text("cameraID");
    const auto protocol = text("protocol");
    const auto address = text("address");
    const auto port = entry.find("port");
    // The port must be a JSON integer, so `"5678"` in quotes and `5678.0` are refused. It is then
    // read as 64 bits and passed on as text: 70000 reaches the range check whole and fails there,
    // where a 16-bit read would have made it 4464.
    if (!cameraID || cameraID->isEmpty() || !protocol || !address || port == entry.end()
        || !port->is_number_integer())
        return std::nullopt;
    // Stored entries pass the same checks as typed ones.
    auto settings = fromInput(*cameraID, *protocol, *address, QString::number(port->get<std::int64_t>()));
    if (!settings)
        return std::nullopt;
    // The reason for a refusal is dropped above, so a caller cannot tell a malformed entry from an
    // unsupported one.
    return *settings;
}

nlohmann::json CameraPTZSettings::toJson() const
{
    // The port is written as a number, not as text, since `fromJson` accepts nothing else.
    return nlohmann::json {{"cameraID", cameraID.toStdString()}, {"protocol", protocol.toStdString()},
        {"address", address.toStdString()}, {"port", port}};
}

} // namespace tessaroy::project
