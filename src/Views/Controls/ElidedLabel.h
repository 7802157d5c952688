// A one-line label that cuts a text too long for its width with an ellipsis, at the end or in the
// middle, and keeps the whole text as its tooltip and accessible name. Main thread only.
#pragma once

#include <QLabel>

namespace tessaroy::views {

class ElidedLabel final : public QLabel {
    Q_OBJECT
public:
    ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return fullText_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    const Qt::TextElideMode mode_;
    QString fullText_;
};

} // namespace tessaroy::views
