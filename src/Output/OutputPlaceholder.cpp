#include "Output/OutputPlaceholder.h"

#include "Studio/VirtualCamera.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace tessaroy::output {

std::optional<OutputPlaceholder> OutputPlaceholder::of(const production::ContentSource& source)
{
    if (source.isNone())
        return OutputPlaceholder {QStringLiteral("No Program Source"), grey};
    // A virtual camera source whose camera pointer is null falls through to nullopt.
    if (const auto* virtualCamera = source.asVirtualCamera(); virtualCamera && virtualCamera->camera)
        return OutputPlaceholder {QStringLiteral("Virtual: ") + virtualCamera->camera->name.get(), teal};
    return std::nullopt;
}

QImage OutputPlaceholder::draw() const
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and the translucent tint would blend with it.
    image.fill(Qt::transparent);
    QColor tint = colour;
    tint.setAlphaF(0.3F);
    QPainter painter(&image);
    painter.fillRect(image.rect(), tint);
    QFont font;
    font.setPixelSize(72);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QSizeF measured = QFontMetricsF(font).size(Qt::TextSingleLine, text);
    // The measured box is centred by halving the leftover: text 720 wide starts at (1920 - 720) /
    // 2 = 600.
    painter.drawText(
        QRectF(QPointF((width - measured.width()) / 2, (height - measured.height()) / 2), measured),
        Qt::AlignCenter | Qt::TextSingleLine, text);
    return image;
}

} // namespace tessaroy::output
