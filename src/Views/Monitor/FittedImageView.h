// A picture fitted into the widget with its aspect ratio kept, on black; black without one. Repaints only
// when given a picture. Owned by its parent widget; main thread only.
#pragma once

#include <QImage>
#include <QWidget>

namespace tessaroy::views {

class FittedImageView : public QWidget {
    Q_OBJECT
public:
    explicit FittedImageView(QWidget* parent = nullptr);

    void setImage(QImage image);
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

} // namespace tessaroy::views
