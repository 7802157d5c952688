// Where and how the program picture is placed on the external output: a box given by its top-left
// corner and size in canvas units (0 the left or top edge, 1 the right or bottom edge, y down), a
// uniform scale on that size, a rotation in degrees clockwise on screen about the box's centre, an
// opacity, an aspect-lock flag and the output resolution the mapping was made for.
// A plain value with exact ==; any thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QMatrix4x4>
#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace tessaroy::output {

struct OutputMapping {
    QPointF position {0, 0};
    QSizeF size {1, 1};
    float rotation = 0;
    double scale = 1;
    bool aspectRatioLocked = true;
    float opacity = 1;
    QSizeF outputResolution {1920, 1080};

    OutputMapping() = default;
    OutputMapping(QPointF position, QSizeF size, float rotation, double scale);

    QSizeF scaledSize() const { return size * scale; }
    QRectF bounds() const { return {position, scaledSize()}; }
    QPointF center() const;
    // Maps the unit square (x and y from 0 to 1, column vectors) onto the box, turned about its centre.
    QMatrix4x4 transformMatrix() const;

    // Moves the box onto canvas edges and centre lines closer than `threshold`: the right edge wins
    // over the left, the bottom over the top, and a centre line over both. Strict comparisons.
    void snapToEdges(QSizeF canvas, double threshold);
    // With `maintainAspectRatio` and the lock on, the largest box of the current ratio inside `requested`;
    // a current size without a usable ratio takes `requested` as it is.
    void setSize(QSizeF requested, bool maintainAspectRatio);
    void fitToScreen();
    void centerOutput(QSizeF canvas);

    friend bool operator==(const OutputMapping&, const OutputMapping&) = default;
};

} // namespace tessaroy::output

Q_DECLARE_METATYPE(tessaroy::output::OutputMapping)

namespace tessaroy::platform {

// Seven required keys; points and sizes as arrays of two numbers.
template<>
struct JsonCodec<output::OutputMapping> {
    static nlohmann::json encode(const output::OutputMapping& mapping);
    static std::expected<output::OutputMapping, JsonDecodeError> decode(
        const nlohmann::json& json, const JsonKeyPath& path);
};

} // namespace tessaroy::platform
