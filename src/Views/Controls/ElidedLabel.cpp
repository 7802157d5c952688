#include "Views/Controls/ElidedLabel.h"

#include <QFontMetrics>

namespace tessaroy::views {

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent)
    : QLabel(parent)
    , mode_(mode)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text)
{
    if (text == fullText_ && !this->text().isEmpty())
        return;
    fullText_ = text;
    setToolTip(text);
    setAccessibleName(text);
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    const int room = std::max(0, contentsRect().width());
    setText(room > 0 ? fontMetrics().elidedText(fullText_, mode_, room) : fullText_);
}

} // namespace tessaroy::views
