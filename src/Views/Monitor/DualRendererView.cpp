/*
 * Paints one of two things, settled at construction by whether a device was given: a plain fill,
 * or a message in the palette's colours that also serves as the accessible name.
 */
#include "Views/Monitor/DualRendererView.h"

#include <QPainter>

namespace tessaroy::views {

DualRendererView::DualRendererView(bool isPreview, QWidget* parent, std::shared_ptr<platform::Device> device)
    : QWidget(parent)
    , isPreview_(isPreview)
    , device_(std::move(device))
{
    setObjectName(QStringLiteral("dualRendererView"));
    // Qt no longer erases the background with this set, so both paths in paintEvent() must fill
    // the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!device_)
        setAccessibleName(unsupportedText);
}

void DualRendererView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (device_) {
        painter.fillRect(rect(), clearColor);
        return;
    }
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, unsupportedText);
}

} // namespace tessaroy::views
