#include "App/DeepLinkArguments.h"

namespace tessaroy::app {

QList<QUrl> deepLinksFromArguments(const QStringList& arguments)
{
    QList<QUrl> links;
    for (const QString& argument : arguments) {
        const QUrl url(argument, QUrl::StrictMode);
        // Files and options are not links; the handler checks the scheme exactly later.
        if (url.isValid() && url.scheme().compare(QLatin1String("tessaroy"), Qt::CaseInsensitive) == 0)
            links << url;
    }
    return links;
}

} // namespace tessaroy::app
