// One camera of the multiview grid: its picture (filled into a 16:9 box, cropped evenly, scaled without
// smoothing) or a placeholder with its name, a name badge in the top-left corner, and a ring while the
// camera is on program (red, 3 wide, winning over preview) or on preview (yellow, 2 wide). A click, a
// double click and an option-click (an alt- or ctrl-click, or "Load to Program" in the tile's context
// menu) are reported; the grid decides what they do. This still tile shows the picture it is handed, or the
// "video" symbol; the live tile
// (`MultiviewTileLive`) follows a camera feed. Owned by its grid; main thread only.
#pragma once

#include "Views/Controls/PaintedPicture.h"
#include "Views/Switcher/MultiviewViewModel.h"

#include <QPixmap>
#include <QWidget>

namespace tessaroy::views {

class MultiviewTile : public QWidget {
    Q_OBJECT
public:
    enum class Ring { none, preview, program };
    static constexpr double cornerRadius = 6;
    // The secondary colour over the tile's dark backdrop, whatever the desktop's theme.
    static QColor secondaryColour() { return QColor(255, 255, 255, 153); }

    MultiviewTile(MultiviewViewModel::Tile tile, QPixmap image, bool isProgram, bool isPreview,
        QWidget* parent = nullptr);

    const MultiviewViewModel::Tile& tile() const { return tile_; }
    void setMarks(bool isProgram, bool isPreview);
    Ring ring() const;
    static Ring ringFor(bool isProgram, bool isPreview);
    bool showsPicture() const { return !image_.isNull(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return {320, 180}; }

Q_SIGNALS:
    void clicked();
    void doubleClicked();
    void optionClicked();

protected:
    void setImage(QPixmap image);
    // What stands in for a missing picture, over the backdrop; the name caption is drawn below it.
    virtual void paintPlaceholderSymbol(QPainter& painter, const QRectF& symbolBox);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The backdrop and the picture or the placeholder: what changes with each picture.
    void paintPicture(QPainter& painter, const QRectF& bounds);
    void paintPlaceholder(QPainter& painter, const QRectF& bounds);
    void paintBadge(QPainter& painter, const QRectF& bounds);
    void paintRing(QPainter& painter, const QRectF& bounds);

    const MultiviewViewModel::Tile tile_;
    QPixmap image_;
    bool isProgram_;
    bool isPreview_;
    // The release of a double click's second press is not a click of its own.
    bool pressIsDoubleClick_ = false;
    // The badge, the ring and the edge, which change only with the size and the marks.
    PaintedPicture decoration_;
};

} // namespace tessaroy::views
