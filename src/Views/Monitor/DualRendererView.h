// A drawing surface standing for one bus that draws nothing of its own: it shows its clear colour (dark
// grey, 0.1 on every channel), whatever its bus and blur inputs say. Without a graphics device it shows
// "Video rendering is not supported on this device." in its place. Owned by its parent widget; main
// thread only.
#pragma once

#include "Platform/Gfx/Device.h"

#include <QWidget>

#include <memory>

namespace tessaroy::views {

class DualRendererView : public QWidget {
    Q_OBJECT
public:
    static inline const QString unsupportedText = QStringLiteral("Video rendering is not supported on this device.");
    static inline const QColor clearColor = QColor::fromRgbF(0.1f, 0.1f, 0.1f, 1.0f);

    explicit DualRendererView(bool isPreview, QWidget* parent = nullptr,
        std::shared_ptr<platform::Device> device = platform::Device::systemDefault());

    bool isPreview() const { return isPreview_; }
    bool hasDevice() const { return device_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const bool isPreview_;
    const std::shared_ptr<platform::Device> device_;
};

} // namespace tessaroy::views
