// Why an HTTP exchange produced no response, as a value. A response with any status code
// is not an error; these are failures of the transport, of the address, or of a body that
// was expected to be JSON. Each kind has a fixed English text; none carries a URL, a
// header or a body, so errors may be logged as they are.
#pragma once

#include <QString>

namespace tessaroy::platform {

struct NetError {
    enum class Kind {
        TimedOut,
        CannotConnectToHost,
        HostNotFound,
        NotConnectedToInternet,
        ConnectionLost,
        SecureConnectionFailed,
        BadServerResponse,
        Cancelled,
        BadUrl,
        // The response arrived but its body is not the JSON the caller asked for.
        UndecodableBody,
        Other,
    };

    Kind kind = Kind::Other;
    // The QNetworkReply::NetworkError behind it; 0 when Qt reported none.
    int qtCode = 0;
    QString message;

    static NetError of(Kind kind, int qtCode = 0);

    bool operator==(const NetError&) const = default;
};

} // namespace tessaroy::platform
