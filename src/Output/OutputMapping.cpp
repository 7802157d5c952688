/*
 * Computes the box of an output mapping, edits it in place and turns it into JSON and back.
 * Snapping, centring and the matrix work with the scaled size, while setSize works on the size
 * before scaling. The edits leave opacity, lock and resolution alone. Decoding fills a mapping
 * only after all seven keys have been read.
 */
#include "Output/OutputMapping.h"

#include <cmath>

namespace tessaroy::output {

OutputMapping::OutputMapping(QPointF position, QSizeF size, float rotation, double scale)
    : position(position)
    , size(size)
    , rotation(rotation)
    , scale(scale)
{
}

QPointF OutputMapping::center() const
{
    const QSizeF scaled = scaledSize();
    return {position.x() + scaled.width() / 2, position.y() + scaled.height() / 2};
}

QMatrix4x4 OutputMapping::transformMatrix() const
{
    const QSizeF scaled = scaledSize();
    const QPointF middle = center();
    QMatrix4x4 matrix;
    // A point meets these steps from last to first: the corner (0, 0) goes to (-0.5, -0.5), is
    // stretched to the box, turned about the origin and only then moved to the centre. Moving it
    // before the turn would swing the box about the canvas corner.
    matrix.translate(float(middle.x()), float(middle.y()));
    // y points down, so the usual counter-clockwise matrix turns the box clockwise on screen.
    matrix.rotate(rotation, 0, 0, 1);
    matrix.scale(float(scaled.width()), float(scaled.height()));
    matrix.translate(-0.5f, -0.5f);
    return matrix;
}

void OutputMapping::snapToEdges(QSizeF canvas, double threshold)
{
    // The box is measured once, before any move, and without its rotation.
    const QRectF box = bounds().normalized();
    const double width = box.width();
    const double height = box.height();
    if (std::abs(box.left()) < threshold)
        position.setX(0);
    if (std::abs(canvas.width() - box.right()) < threshold)
        position.setX(canvas.width() - width);
    if (std::abs(box.top()) < threshold)
        position.setY(0);
    if (std::abs(canvas.height() - box.bottom()) < threshold)
        position.setY(canvas.height() - height);
    // Reads the position that the edge tests may have moved. On a canvas 1 wide with a threshold
    // of 0.02, a box 0.99 wide at 0.005 goes to 0, then to 0.01, and ends centred at 0.005.
    if (std::abs(position.x() + width / 2 - canvas.width() / 2) < threshold)
        position.setX(canvas.width() / 2 - width / 2);
    if (std::abs(position.y() + height / 2 - canvas.height() / 2) < threshold)
        position.setY(canvas.height() / 2 - height / 2);
}

void OutputMapping::setSize(QSizeF requested, bool maintainAspectRatio)
{
    const bool usableRatio
        = size.width() > 0 && size.height() > 0 && std::isfinite(size.width() / size.height());
    if (!maintainAspectRatio || !aspectRatioLocked || !usableRatio) {
        size = requested;
        return;
    }
    const double ratio = size.width() / size.height();
    // The side that runs out first decides. With a ratio of 2, a request of 0.6 by 0.6 gives 0.6
    // by 0.3, and 0.8 by 0.2 gives 0.4 by 0.2.
    if (requested.width() / ratio > requested.height())
        size = QSizeF(requested.height() * ratio, requested.height());
    else
        size = QSizeF(requested.width(), requested.width() / ratio);
}

void OutputMapping::fitToScreen()
{
    position = {0, 0};
    size = {1, 1};
    scale = 1;
    rotation = 0;
}

void OutputMapping::centerOutput(QSizeF canvas)
{
    const QSizeF scaled = scaledSize();
    // The canvas is in the units of the size: 1 by 1 puts a box of 0.5 at 0.25. A turned box stays
    // centred, since it turns about its own centre.
    position = {(canvas.width() - scaled.width()) / 2, (canvas.height() - scaled.height()) / 2};
}

} // namespace tessaroy::output

namespace tessaroy::platform {

namespace {

nlohmann::json pair(double first, double second)
{
    return nlohmann::json::array({first, second});
}

std::expected<std::pair<double, double>, JsonDecodeError> pairField(
    const nlohmann::json& object, std::string_view key, const JsonKeyPath& path)
{
    auto values = requireField<QList<double>>(object, key, path);
    if (!values)
        return std::unexpected(values.error());
    // Numbers after the second are ignored; a shorter array is reported at the path of its key.
    if (values->size() < 2)
        return std::unexpected(corruptDataError(path.child(key), "fewer than two numbers"));
    return std::pair {values->at(0), values->at(1)};
}

} // namespace

nlohmann::json JsonCodec<output::OutputMapping>::encode(const output::OutputMapping& mapping)
{
    // The keys have to match those in decode, which refuses an object that lacks one of them.
    return nlohmann::json {
        {"position", pair(mapping.position.x(), mapping.position.y())},
        {"size", pair(mapping.size.width(), mapping.size.height())},
        {"rotation", mapping.rotation},
        {"scale", mapping.scale},
        {"aspectRatioLocked", mapping.aspectRatioLocked},
        {"opacity", mapping.opacity},
        {"outputResolution", pair(mapping.outputResolution.width(), mapping.outputResolution.height())},
    };
}

std::expected<output::OutputMapping, JsonDecodeError> JsonCodec<output::OutputMapping>::decode(
    const nlohmann::json& json, const JsonKeyPath& path)
{
    // The first field that fails ends the decoding, so the error names the earliest bad key in
    // this order.
    auto position = pairField(json, "position", path);
    if (!position)
        return std::unexpected(position.error());
    auto size = pairField(json, "size", path);
    if (!size)
        return std::unexpected(size.error());
    auto rotation = requireField<double>(json, "rotation", path);
    if (!rotation)
        return std::unexpected(rotation.error());
    auto scale = requireField<double>(json, "scale", path);
    if (!scale)
        return std::unexpected(scale.error());
    auto locked = requireField<bool>(json, "aspectRatioLocked", path);
    if (!locked)
        return std::unexpected(locked.error());
    auto opacity = requireField<double>(json, "opacity", path);
    if (!opacity)
        return std::unexpected(opacity.error());
    auto resolution = pairField(json, "outputResolution", path);
    if (!resolution)
        return std::unexpected(resolution.error());
    output::OutputMapping mapping;
    mapping.position = {position->first, position->second};
    mapping.size = {size->first, size->second};
    // Read as a double and narrowed; a finite float written by encode comes back unchanged.
    mapping.rotation = float(*rotation);
    mapping.scale = *scale;
    mapping.aspectRatioLocked = *locked;
    mapping.opacity = float(*opacity);
    mapping.outputResolution = {resolution->first, resolution->second};
    return mapping;
}

} // namespace tessaroy::platform
