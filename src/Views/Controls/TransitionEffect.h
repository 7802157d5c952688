// Paints a widget part of the way into or out of view: at progress 1 as it is, at 0 gone, and in
// between faded to the progress and, by its kind, shifted in from the leading edge, shifted out towards
// the trailing edge, shrunk about its centre, scaled from 95 % about its top-leading corner or shifted
// down from the top edge. The widget's
// layout is left alone, so a row can move while its neighbours stay put. Owned by its widget (as its graphics
// effect); main thread only.
#pragma once

#include <QGraphicsEffect>

namespace tessaroy::views {

class TransitionEffect final : public QGraphicsEffect {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress)
public:
    enum class Kind { fromLeadingEdge, towardTrailingEdge, shrinking, scaledFromTopLeading, fromTopEdge };

    TransitionEffect(Kind kind, double progress, QObject* parent = nullptr);

    Kind kind() const { return kind_; }
    double progress() const { return progress_; }
    void setProgress(double progress);

protected:
    void draw(QPainter* painter) override;

private:
    const Kind kind_;
    double progress_;
};

} // namespace tessaroy::views
