// The interactive frame of one layer on a monitor: its upright outline (orange while selected) and,
// while selected, eight round handles. A press and drag inside moves the layer (its centre stays on the
// canvas), a drag on a handle resizes it from that edge or corner (each side at least 5 % of the
// canvas), a pinch on a touchpad or a touch screen scales it about its centre, and a click selects it;
// on a title a click also opens an editor, sized to its text as it changes, whose text is written back
// as typed, refitting the layer to it when the title asks. Titles are drawn in the composited frame's
// pixels, so their text is measured there and scaled to the monitor; the margins are monitor points.
// Every edit hands a complete new layer value to `onUpdate`; the view never changes the stack itself,
// except to mark the start and end of a title edit.
//
// Owned by the interactive layer overlay, which positions it over the canvas and rebuilds it from
// the stack. Main thread only.
#pragma once

#include "Production/CompositedLayer.h"

#include <QLineEdit>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace tessaroy::production {
class LayerStackManager;
}

namespace tessaroy::views {

class LayerHandleView : public QWidget {
    Q_OBJECT
public:
    enum class Handle { topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left };
    static constexpr std::array allHandles {Handle::topLeft, Handle::top, Handle::topRight, Handle::right,
        Handle::bottomRight, Handle::bottom, Handle::bottomLeft, Handle::left};
    static constexpr double minimumSide = 0.05;
    static constexpr double handleDiameter = 10;
    static constexpr double titleMargin = 22;

    using SelectAction = std::function<void()>;
    using UpdateAction = std::function<void(const production::CompositedLayer&)>;

    // `canvasSize` is the picture on the monitor in points, `frameSize` the composited frame in pixels.
    LayerHandleView(production::CompositedLayer layer, QSizeF canvasSize, QSizeF frameSize, bool isSelected,
        bool isPreview, SelectAction onSelect, UpdateAction onUpdate,
        production::LayerStackManager* layerManager, QWidget* canvas);
    ~LayerHandleView() override;

    // The stack's newest value of this layer, the canvas and frame sizes and the selection.
    void setLayer(production::CompositedLayer layer, QSizeF canvasSize, QSizeF frameSize, bool isSelected);
    const production::CompositedLayer& layer() const { return layer_; }

    // The frame in canvas points (upright; rotation is not shown) and where a handle sits on it.
    QRectF frameRect() const;
    static QRectF frameRectOf(const production::CompositedLayer& layer, QSizeF canvasSize);
    QPointF handlePosition(Handle handle) const;
    bool isEditingTitle() const { return editor_ != nullptr; }

    // The edits, from a translation or a scale since the gesture began (canvas points).
    static production::CompositedLayer moved(const production::CompositedLayer& layer,
        production::CompositedLayer::Point startCenter, QPointF translation, QSizeF canvas);
    static production::CompositedLayer resized(const production::CompositedLayer& layer, Handle handle,
        production::CompositedLayer::Point startCenter, production::CompositedLayer::Size startSize,
        QPointF translation, QSizeF canvas);
    static production::CompositedLayer pinched(
        const production::CompositedLayer& layer, production::CompositedLayer::Size startSize, double scale);
    // The title's new text, and with auto-fit the layer's size fitted to it; none for other layers.
    static std::optional<production::CompositedLayer> retitled(
        const production::CompositedLayer& layer, const QString& text, QSizeF canvas, QSizeF frame);
    static QSizeF measuredTextSize(const QString& text, double fontSize, double maxWidth);
    // The text as the frame draws it (`fontSize` pixels, wrapping at 0.95 of its width), in canvas points.
    static QSizeF measuredOnCanvas(
        const QString& text, double fontSize, double canvasWidth, double frameWidth);
    // The title editor's box for its text: the text's measure and the margin, at least 60 wide and one
    // line high.
    static QSizeF titleEditorSize(
        const QString& text, double fontSize, double canvasWidth, double frameWidth);
    QLineEdit* titleEditor() const { return editor_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    std::optional<Handle> handleAt(QPointF canvasPoint) const;
    QPointF toCanvas(QPointF local) const;
    void beginPinch();
    void pinchTo(double scale);
    void fitTitleEditor();
    void openTitleEditor();
    void closeTitleEditor();

    production::CompositedLayer layer_;
    QSizeF canvas_;
    QSizeF frame_;
    bool isSelected_ = false;
    const bool isPreview_;
    SelectAction onSelect_;
    UpdateAction onUpdate_;
    production::LayerStackManager* layerManager_;

    // The gesture under way.
    enum class Gesture { none, pressed, moving, resizing };
    Gesture gesture_ = Gesture::none;
    QPointF pressPoint_;
    production::CompositedLayer::Point dragStartCenter_;
    production::CompositedLayer::Size dragStartSize_;
    std::optional<Handle> activeHandle_;
    std::optional<production::CompositedLayer::Size> magStartSize_;
    double magScale_ = 1;
    // On the canvas, centred on the layer whatever the layer's size.
    QPointer<QLineEdit> editor_;
};

} // namespace tessaroy::views
