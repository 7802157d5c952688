// The caption of one subject's box: a small star for the primary subject, the label and the
// confidence as a truncated whole percentage, each only when given, in white on the box colour.
// A value painted by its subject's box; main thread.
#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace tessaroy::views {

class LabelView {
public:
    LabelView(std::optional<QString> label, std::optional<float> confidence, QColor color, bool isPrimary);

    // The caption's text after the star: the label and the percentage, one space apart.
    QString text() const;
    QSizeF size() const;
    void paint(QPainter& painter, QPointF centre) const;

private:
    std::optional<QString> label_;
    std::optional<float> confidence_;
    QColor color_;
    bool isPrimary_;
};

} // namespace tessaroy::views
