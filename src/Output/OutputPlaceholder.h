// What the output shows when the program has no picture of its own to give it: a 1920 by 1080
// picture tinted in a colour at 30 % over transparent, with a centred white bold text. "No Program
// Source" in grey for an empty program, "Virtual: " and the camera's name in teal for a camera of the
// virtual stage. It goes through the output mapping like any program picture, letterboxed on black.
// A plain value; any thread.
#pragma once

#include "Production/ContentSource.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

namespace tessaroy::output {

struct OutputPlaceholder {
    static constexpr int width = 1920;
    static constexpr int height = 1080;
    static inline const QColor grey {142, 142, 147};
    static inline const QColor teal {48, 176, 199};

    QString text;
    QColor colour;

    // The placeholder of a program source; none for one that has its own picture.
    static std::optional<OutputPlaceholder> of(const production::ContentSource& source);
    QImage draw() const;

    bool operator==(const OutputPlaceholder&) const = default;
};

} // namespace tessaroy::output
