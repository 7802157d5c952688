/*
 * Derives a subject's centre, area and freshness from its box and last sighting.
 */
#include "Director/Model/Subject.h"

#include <cmath>

namespace tessaroy::director {

QPointF Subject::center() const
{
    return {boundingBox.x() + boundingBox.width() / 2, boundingBox.y() + boundingBox.height() / 2};
}

double Subject::area() const
{
    return std::abs(boundingBox.width()) * std::abs(boundingBox.height());
}

bool Subject::isValid(double timeoutSeconds, const platform::WallClock& clock) const
{
    // An age equal to the timeout is already too old; a sighting ahead of the clock has a negative
    // age.
    const double elapsedSeconds = double(lastSeen.msecsTo(clock.now())) / 1000.0;
    return elapsedSeconds < timeoutSeconds;
}

} // namespace tessaroy::director
