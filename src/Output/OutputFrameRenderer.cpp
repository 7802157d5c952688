#include "Output/OutputFrameRenderer.h"

#include <QPainter>

#include <algorithm>

namespace tessaroy::output {

QTransform OutputFrameRenderer::placement(QSize outputSize, const OutputMapping& mapping)
{
    const double width = outputSize.width();
    const double height = outputSize.height();
    const QSizeF scaled = mapping.scaledSize();
    const QPointF centre = mapping.center();
    QTransform transform;
    transform.translate(centre.x() * width, centre.y() * height);
    // QTransform turns clockwise on a y-down surface, the mapping's own sense.
    transform.rotate(mapping.rotation);
    transform.scale(scaled.width(), scaled.height());
    transform.translate(-width / 2, -height / 2);
    return transform;
}

QRectF OutputFrameRenderer::fitted(QSize picture, QSize outputSize)
{
    if (picture.isEmpty() || outputSize.isEmpty())
        return QRectF(QPointF(0, 0), QSizeF(outputSize));
    const double factor = std::min(
        double(outputSize.width()) / picture.width(), double(outputSize.height()) / picture.height());
    const QSizeF size(picture.width() * factor, picture.height() * factor);
    return {
        QPointF((outputSize.width() - size.width()) / 2, (outputSize.height() - size.height()) / 2), size};
}

QImage OutputFrameRenderer::render(const QImage& picture, QSize outputSize, const OutputMapping& mapping)
{
    QImage output(outputSize, QImage::Format_RGB32);
    output.fill(Qt::black);
    if (picture.isNull() || outputSize.isEmpty())
        return output;
    QPainter painter(&output);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(placement(outputSize, mapping));
    painter.setOpacity(std::clamp(double(mapping.opacity), 0.0, 1.0));
    painter.drawImage(fitted(picture.size(), outputSize), picture);
    return output;
}

} // namespace tessaroy::output
