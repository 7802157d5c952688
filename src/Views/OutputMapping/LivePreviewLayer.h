// What the output mapping canvas draws of the program inside the mapping's box: a camera's newest
// preview picture (at most 1280 pixels on its long side) fitted with its aspect kept, or "Loading
// Camera..." on grey until it has one; an image file itself, read off the GUI thread each time it comes
// on, with a turning spinner while it loads or when it cannot be read; a purple card with the name of any
// other file and a teal one with the stage camera's name; "No Source" on faint grey. The program source is
// read from the switcher at each paint, so a change shows at the canvas's next repaint.
// Owned by the canvas; the switcher must outlive it. Main thread only.
#pragma once

#include "Production/PreviewProgramManager.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QUrl>

#include <cstdint>

class QPainter;

namespace tessaroy::views {

class LivePreviewLayer final : public QObject {
    Q_OBJECT
public:
    enum class Content { cameraPicture, loadingCamera, image, loadingImage, file, stageCamera, noSource };

    static constexpr int imageLongSide = 1280;

    explicit LivePreviewLayer(const production::PreviewProgramManager& switcher, QObject* parent = nullptr);

    // What the next paint draws for the program on air now.
    Content content() const;
    // Fills `frame`, in the painter's coordinates; starts reading an image file that has just come on.
    void paint(QPainter& painter, const QRectF& frame);

Q_SIGNALS:
    // An image file has been read: the canvas paints again.
    void imageLoaded();

private:
    void followImage(const production::ContentSource& source);
    void loadImage(QUrl url);
    void paintCard(QPainter& painter, const QRectF& frame, const QColor& fill, const char* symbol,
        const QString& text) const;
    void paintSpinner(QPainter& painter, const QRectF& frame) const;

    const production::PreviewProgramManager& switcher_;
    // The image file on program, and its picture once read (null while it loads or when unreadable).
    QUrl imageURL_;
    QImage image_;
    // Moves on with every image that comes on; a read for an older one is dropped.
    std::uint64_t imageGeneration_ = 0;
    QElapsedTimer spinnerClock_;
};

} // namespace tessaroy::views
