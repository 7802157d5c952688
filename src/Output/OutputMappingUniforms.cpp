/*
 * Flattens an output mapping and the two picture sizes into the plain floats of the uniform block,
 * converting units and origin on the way.
 */
#include "Output/OutputMappingUniforms.h"

#include <numbers>

namespace tessaroy::output {

OutputMappingUniforms OutputMappingUniforms::make(
    const OutputMapping& mapping, QSizeF outputSize, QSize inputSize)
{
    OutputMappingUniforms uniforms;
    const QMatrix4x4 matrix = mapping.transformMatrix();
    // QMatrix4x4 hands out its 16 floats column by column, and they are copied in that order.
    std::copy(matrix.constData(), matrix.constData() + 16, uniforms.transformMatrix.begin());
    uniforms.outputSize = {float(outputSize.width()), float(outputSize.height())};
    uniforms.inputSize = {float(inputSize.width()), float(inputSize.height())};
    uniforms.opacity = mapping.opacity;
    // Degrees become radians: 90 gives about 1.571.
    uniforms.rotation = mapping.rotation * std::numbers::pi_v<float> / 180.0f;
    const QSizeF scaled = mapping.scaledSize();
    uniforms.scale = {float(scaled.width()), float(scaled.height())};
    const QPointF centre = mapping.center();
    // Measured from the canvas centre: a box centred at 0.75 gives 0.25, a centred one 0.
    uniforms.translation = {float(centre.x()) - 0.5f, float(centre.y()) - 0.5f};
    return uniforms;
}

} // namespace tessaroy::output
