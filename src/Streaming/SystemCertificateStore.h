// Where this computer keeps the certificates it trusts, for checking an rtmps:// server: the file
// named by SSL_CERT_FILE when it is set, else the first bundle found in the places the common
// distributions put theirs. Any thread.
#pragma once

#include <QString>

#include <optional>

namespace tessaroy::streaming {

class SystemCertificateStore {
public:
    // The bundle of trusted certificates (PEM), or nothing when the computer has none.
    static std::optional<QString> bundlePath();
};

} // namespace tessaroy::streaming
