// The two ways the director's views write a fraction as a whole percentage, and the fraction a
// progress bar shows. Free functions; any thread.
#pragma once

#include <QString>

namespace tessaroy::views {

// The fraction times 100 in single precision, truncated toward zero, then "%" (0.876 reads "87%").
// A value that is not finite or does not fit a 64-bit integer reads "--%" and is never converted.
QString truncatedPercentText(float fraction);
// The fraction times 100 in single precision, rounded as "%.0f%%" formats it (0.876 reads "88%").
QString roundedPercentText(float fraction);
// A progress bar's value out of `steps` for a fraction from 0 to 1: clamped, and 0 when not a number.
int progressSteps(float fraction, int steps);

} // namespace tessaroy::views
