// One source's sound as the director hears it: a meter of ten segments lit below its loudness,
// with a "SPEAKING" badge under it while the analysis reports speech; "No audio" on a plate for a
// source whose sound is not measured. A value; main thread.
#pragma once

#include "Director/Model/AudioState.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace tessaroy::views {

class AudioLevelOverlay {
public:
    // `heard`: what was measured of the source, nothing when it has no sound.
    explicit AudioLevelOverlay(std::optional<director::AudioState> heard);

    // "No audio" without a measured sound, otherwise empty.
    QString caption() const;
    QSizeF size() const;
    void paint(QPainter& painter, QPointF topLeft) const;

private:
    static QColor levelColor(int index, float level);
    QSizeF badgeSize() const;

    std::optional<director::AudioState> state_;
};

} // namespace tessaroy::views
