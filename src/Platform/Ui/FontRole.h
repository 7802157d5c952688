// The text styles the views name, as fonts of the families installed here.
// Sizes are in pixels equal to the design's points, so layouts drawn in points keep their
// proportions. Free functions; main thread (fonts need the GUI application).
#pragma once

#include <QFont>

namespace tessaroy::platform {

enum class FontRole {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption,
    caption2,
    // Body text whose digits keep one width, for readouts that change while shown.
    monospacedDigits,
};

QFont font(FontRole role);
// The style's size in another weight.
QFont font(FontRole role, QFont::Weight weight);
// The same size and weight as `role`, in the monospaced family.
QFont monospacedFont(FontRole role);

} // namespace tessaroy::platform
