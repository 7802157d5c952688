/*
 * Words a switch decision for people to read, with the confidence as a whole percentage, so 0.87
 * reads 87%.
 */
#include "Director/Model/DirectorDecision.h"

#include <cstdio>

namespace tessaroy::director {

QString rawValue(DirectorDecision::Reason reason)
{
    const std::string_view text = platform::rawValue(reason);
    // The length goes along with the pointer because a string view need not end in a zero.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString DirectorDecision::description() const
{
    // printf rounds an exact half to the even neighbour.
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.0f%%", double(confidence * 100.0f));
    return QStringLiteral("Switch to %1: %2 (confidence: %3)").arg(toSourceID, rawValue(reason), QLatin1String(percent));
}

} // namespace tessaroy::director
