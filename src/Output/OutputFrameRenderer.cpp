/*
 * Places a program picture on the output through a mapping, either as pixels drawn by the mapping
 * kernel or as a transform for painters.
 */
#include "Output/OutputFrameRenderer.h"

#include "Output/OutputMappingKernel.h"

namespace tessaroy::output {

QTransform OutputFrameRenderer::placement(QSize outputSize, const OutputMapping& mapping)
{
    const double width = outputSize.width();
    const double height = outputSize.height();
    const QSizeF scaled = mapping.scaledSize();
    const QPointF centre = mapping.center();
    QTransform transform;
    // A point meets these steps from last to first. On 1920x1080 with a half-size box at (0.5,
    // 0.5), the corner (0, 0) goes to (-960, -540), shrinks to (-480, -270) and moves by the
    // centre (1440, 810) to (960, 540).
    transform.translate(centre.x() * width, centre.y() * height);
    // QTransform turns clockwise on a y-down surface, the mapping's own sense.
    transform.rotate(mapping.rotation);
    transform.scale(scaled.width(), scaled.height());
    transform.translate(-width / 2, -height / 2);
    return transform;
}

QImage OutputFrameRenderer::render(const QImage& picture, QSize outputSize, const OutputMapping& mapping)
{
    QImage output(outputSize, QImage::Format_RGB32);
    renderInto(picture, mapping, output);
    return output;
}

void OutputFrameRenderer::renderInto(const QImage& picture, const OutputMapping& mapping, QImage& output)
{
    if (output.isNull())
        return;
    // Both are BGRA in memory; anything else is converted once.
    const QImage source
        = picture.format() == QImage::Format_ARGB32_Premultiplied || picture.format() == QImage::Format_RGB32
        ? picture
        : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A null picture arrives here with width 0, which the kernel draws as black.
    OutputMappingKernel::run(
        {source.constBits(), std::size_t(source.bytesPerLine()), source.width(), source.height()},
        {output.bits(), std::size_t(output.bytesPerLine()), output.width(), output.height()},
        OutputMappingUniforms::make(mapping, QSizeF(output.size()), source.size()),
        OutputMappingKernel::Filter::bilinear);
}

} // namespace tessaroy::output
