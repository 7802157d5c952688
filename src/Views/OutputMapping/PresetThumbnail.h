// A 60 by 45 picture of the output with the preset's mapped area on it: the box is the whole output,
// the area sits at its normalised position with its size times its scale, cut at the box's edges.
// Rotation is not drawn. Main thread only.
#pragma once

#include "Output/OutputMapping.h"

#include <QWidget>

namespace tessaroy::views {

class PresetThumbnail final : public QWidget {
    Q_OBJECT
public:
    explicit PresetThumbnail(const output::OutputMapping& mapping, QWidget* parent = nullptr);

    void setMapping(const output::OutputMapping& mapping);
    // The mapped area in the box's points; not clipped.
    QRectF mappedArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    output::OutputMapping mapping_;
};

} // namespace tessaroy::views
