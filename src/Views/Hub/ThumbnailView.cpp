#include "Views/Hub/ThumbnailView.h"

#include "Views/Hub/HubLabel.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tessaroy::views {

ThumbnailView::ThumbnailView(const std::optional<QString>& thumbnailPath, Form form, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("projectThumbnail"));
    // A missing or undecodable file leaves the placeholder, without a message.
    if (thumbnailPath)
        m_picture.load(*thumbnailPath);
    if (form == Form::row)
        setFixedSize(80, 45);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (!m_picture.isNull())
        return;
    auto* placeholder = new QVBoxLayout(this);
    placeholder->setSpacing(8);
    placeholder->addStretch();
    placeholder->addWidget(HubLabel::symbol("tv", form == Form::card ? 34 : 16), 0, Qt::AlignHCenter);
    if (form == Form::card) {
        QLabel* text
            = HubLabel::make(tr("No Preview"), platform::FontRole::caption, HubLabel::Colour::secondary);
        text->setObjectName(QStringLiteral("noPreviewLabel"));
        placeholder->addWidget(text, 0, Qt::AlignHCenter);
    }
    placeholder->addStretch();
}

QSize ThumbnailView::sizeHint() const
{
    return m_form == Form::row ? QSize(80, 45) : QSize(280, 158);
}

void ThumbnailView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_form == Form::card ? 8 : 6, m_form == Form::card ? 8 : 6);
    painter.setClipPath(clip);
    if (m_picture.isNull()) {
        painter.fillRect(rect(), QColor(128, 128, 128, 51));
        return;
    }
    // Fill: scaled to cover the area, centred, the overflow clipped.
    const QPixmap scaled = m_picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
}

} // namespace tessaroy::views
