// A frame 9/16 as high as it is wide and as wide as it is offered: the 16:9 picture area of a
// card. Owned by its card; main thread only.
#pragma once

#include <QFrame>

namespace tessaroy::views {

class WidescreenFrame final : public QFrame {
    Q_OBJECT
public:
    explicit WidescreenFrame(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return {280, heightForWidth(280)}; }
    QSize minimumSizeHint() const override { return {0, 0}; }
};

} // namespace tessaroy::views
