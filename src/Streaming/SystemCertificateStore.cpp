#include "Streaming/SystemCertificateStore.h"

#include <QFileInfo>

#include <array>

namespace tessaroy::streaming {

std::optional<QString> SystemCertificateStore::bundlePath()
{
    const auto readable = [](const QString& path) {
        const QFileInfo file(path);
        return file.isFile() && file.isReadable();
    };
    // The variable OpenSSL and GnuTLS users set to name another store; it wins when it names a file.
    const QString chosen = qEnvironmentVariable("SSL_CERT_FILE");
    if (!chosen.isEmpty())
        return readable(chosen) ? std::optional(chosen) : std::nullopt;
    static constexpr std::array known {
        "/etc/ssl/certs/ca-certificates.crt", // Debian, Ubuntu, Arch, Gentoo
        "/etc/pki/tls/certs/ca-bundle.crt", // Fedora, RHEL
        "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem", // newer Fedora, RHEL
        "/etc/ssl/ca-bundle.pem", // openSUSE
        "/etc/ssl/cert.pem", // Alpine, and a common link elsewhere
    };
    for (const char* path : known) {
        if (readable(QString::fromLatin1(path)))
            return QString::fromLatin1(path);
    }
    return std::nullopt;
}

} // namespace tessaroy::streaming
