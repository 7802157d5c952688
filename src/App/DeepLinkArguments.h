// The deep links among a start's command-line arguments (those of the "tessaroy" scheme,
// which the desktop's URL handler entry passes). Free function; any thread.
#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

namespace tessaroy::app {

QList<QUrl> deepLinksFromArguments(const QStringList& arguments);

} // namespace tessaroy::app
