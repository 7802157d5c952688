/*
 * Shows a placeholder child first and swaps it for a picture if one can be read. The constructor
 * starts the load, a thread-pool task decodes the file, and the result is posted back to the main
 * thread, where showPicture stores it and asks for a repaint. paintEvent draws the picture or the
 * placeholder's tinted background, both clipped to the same rounded shape.
 */
#include "Views/Hub/ThumbnailView.h"

#include "Platform/Media/StillImageReader.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/QueuedPost.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace tessaroy::views {

ThumbnailView::ThumbnailView(const std::optional<QString>& thumbnailPath, Form form, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("projectThumbnail"));
    if (form == Form::row)
        setFixedSize(80, 45);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_placeholder = new QWidget(this);
    auto* column = new QVBoxLayout(m_placeholder);
    column->setSpacing(8);
    column->addStretch();
    column->addWidget(HubLabel::symbol("tv", form == Form::card ? 34 : 16), 0, Qt::AlignHCenter);
    if (form == Form::card) {
        QLabel* text
            = HubLabel::make(tr("No Preview"), platform::FontRole::caption, HubLabel::Colour::secondary);
        text->setObjectName(QStringLiteral("noPreviewLabel"));
        column->addWidget(text, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_placeholder);

    if (thumbnailPath)
        startLoading(*thumbnailPath);
}

void ThumbnailView::startLoading(const QString& path)
{
    // The task owns a copy of the path and only a QPointer to the view, since it may outlive both
    // the caller's string and the widget.
    platform::postToThreadPool([path, view = QPointer(this)] {
        // A missing or undecodable file keeps the placeholder, without a message.
        auto picture = platform::StillImageReader::readWhole(path.toStdString());
        if (!picture)
            return;
        // Widgets belong to the main thread, so the view is tested and used only there, where it
        // cannot be destroyed between the test and the call.
        platform::MainThread::post([picture = std::move(picture->image), view] {
            if (view)
                view->showPicture(picture);
        });
    });
}

void ThumbnailView::showPicture(const QImage& picture)
{
    m_picture = QPixmap::fromImage(picture);
    // A default QSize is invalid and equals no widget size, so the next paint must rescale and
    // cannot reuse an earlier picture's pixmap.
    m_scaledFor = {};
    m_placeholder->hide();
    update();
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
        painter.fillRect(rect(), TahoeDesign::withOpacity(HubLabel::secondaryColour(), 0.2));
        return;
    }
    // Fill: scaled to cover the area, centred, the overflow clipped.
    if (m_scaledFor != size()) {
        // A 400 by 300 picture in an 80 by 45 row scales to 80 by 60; it is then drawn at y = (45
        // - 60) / 2 = -7, cutting the excess at top and bottom.
        m_scaled = m_picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        m_scaledFor = size();
    }
    painter.drawPixmap((width() - m_scaled.width()) / 2, (height() - m_scaled.height()) / 2, m_scaled);
}

} // namespace tessaroy::views
